#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "time/FrameRate.hpp"
#include "time/Timecode.hpp"

namespace tickwell::NetPackets {

using ArtTimeCode = std::array<std::uint8_t, 19>;

// The Art-Net ArtTimeCode packet (protocol version 14, stream 0); the type byte is the rate's
// MTC code. Each time field must be 0–255. Allocation-free.
ArtTimeCode artNet(const Timecode& tc, FrameRate rate);

// An OSC message with one string argument: the address pattern, ",s" and the argument, each
// zero-terminated and zero-padded to a multiple of 4 bytes. No bundle, no time tag.
std::vector<std::uint8_t> osc(std::string_view addressPattern, std::string_view argument);

}  // namespace tickwell::NetPackets
