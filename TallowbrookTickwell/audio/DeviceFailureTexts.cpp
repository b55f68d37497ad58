/*
 * Builds the user's message for a device error from paired English and Estonian texts, adding the
 * status number where the failure carries one.
 */
#include "audio/DeviceFailureTexts.hpp"

#include <array>
#include <charconv>

#include "platform/LanguageFlag.hpp"

namespace tickwell {

std::string DeviceFailureTexts::text(const DeviceChannel::Error& error) const {
    const char* head = nullptr;
    switch (error.failure) {
        case DeviceChannel::Failure::noResponse: return localized(noResponse, noResponseEt);
        case DeviceChannel::Failure::cannotOpen: head = localized(cannotOpen, cannotOpenEt); break;
        case DeviceChannel::Failure::cannotStart: head = localized(cannotStart, cannotStartEt); break;
    }
    // The head ends inside an open bracket, closed here: status -3 gives "Cannot open the audio
    // interface (error -3)."
    std::array<char, 16> status{};
    const auto end = std::to_chars(status.data(), status.data() + status.size(), error.status).ptr;
    return std::string(head) + std::string(status.data(), end) + ").";
}

}  // namespace tickwell
