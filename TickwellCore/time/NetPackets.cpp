/*
 * Builds the byte layouts of two network time messages, a fixed-size Art-Net array and an OSC
 * vector of padded strings; sending is left to the caller.
 */
#include "time/NetPackets.hpp"

namespace tickwell::NetPackets {

namespace {

constexpr std::string_view oscStringTypeTag = ",s";

// Adding 1 after the division leaves room for at least one zero: 3 characters take 4 bytes, but 4
// take 8.
constexpr std::size_t oscStringSize(std::string_view text) { return (text.size() / 4 + 1) * 4; }

void appendOSCString(std::vector<std::uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
    // The text is already in `out`, so only the padding is added, and resize fills it with zeros.
    out.resize(out.size() + oscStringSize(text) - text.size(), 0);
}

}  // namespace

ArtTimeCode artNet(const Timecode& tc, FrameRate rate) {
    return {'A', 'r', 't', '-', 'N', 'e', 't', 0,
            0x00, 0x97,  // OpTimeCode, low byte first
            0, 14,       // protocol version, high byte first
            0,           // filler
            0,           // stream
            static_cast<std::uint8_t>(tc.f),
            static_cast<std::uint8_t>(tc.s),
            static_cast<std::uint8_t>(tc.m),
            static_cast<std::uint8_t>(tc.h),
            static_cast<std::uint8_t>(rate.mtcCode())};
}

std::vector<std::uint8_t> osc(std::string_view addressPattern, std::string_view argument) {
    std::vector<std::uint8_t> out;
    // Reserves the exact total, so the three appends never reallocate.
    out.reserve(oscStringSize(addressPattern) + oscStringSize(oscStringTypeTag) + oscStringSize(argument));
    appendOSCString(out, addressPattern);
    appendOSCString(out, oscStringTypeTag);
    appendOSCString(out, argument);
    return out;
}

}  // namespace tickwell::NetPackets
