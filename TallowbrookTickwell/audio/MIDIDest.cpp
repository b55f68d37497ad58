/*
 * Derives a destination's id by hashing its port name, and pairs a destination with its reply port
 * by comparing names stripped of their direction words.
 */
#include "audio/MIDIDest.hpp"

#include <array>
#include <bit>
#include <limits>

namespace tickwell {

namespace {

// The name without its direction words.
std::string withoutDirection(std::string_view name) {
    constexpr std::array<std::string_view, 2> words{"playback", "capture"};
    std::string rest(name);
    for (const std::string_view word : words) {
        // system:midi_playback_1 and system:midi_capture_1 both become system:midi__1. The search
        // resumes at the erased spot, where the rest of the name has moved up.
        for (auto at = rest.find(word); at != std::string::npos; at = rest.find(word, at)) rest.erase(at, word.size());
    }
    return rest;
}

}  // namespace

std::int32_t MIDIDest::idOf(std::string_view portName) {
    // 32-bit FNV-1a: stable across runs and builds, unlike std::hash.
    std::uint32_t hash = 2166136261u;
    for (const char c : portName) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    const auto id = std::bit_cast<std::int32_t>(hash);
    // The two reserved values move up by one: 0 becomes 1.
    if (id == 0 || id == std::numeric_limits<std::int32_t>::min()) return id + 1;
    return id;
}

bool MIDIDest::isReplySource(std::string_view source, std::string_view destination) {
    return withoutDirection(source) == withoutDirection(destination);
}

}  // namespace tickwell
