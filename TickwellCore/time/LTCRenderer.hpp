#pragma once

#include <array>
#include <cstdint>

#include "time/FrameRate.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// One LTC word: 80 bits in transmission order, each 0 or 1.
using LTCWord = std::array<std::uint8_t, 80>;

namespace LTCRenderer {

// The one builder of the LTC word: every LTC the program emits takes its bits from here.
// Fields least significant bit first; the polarity bit (27, or 59 at 25 fps) makes the count of
// ones even so every word starts with the same polarity. Pure, allocation-free, any thread.
LTCWord frameBits(const Timecode& tc, FrameRate rate);

// Writes the time fields, the drop flag and the sync word into `word`, with no polarity
// correction; shared with the free-running encoder.
void writeFields(LTCWord& word, const Timecode& tc, FrameRate rate);

}  // namespace LTCRenderer

}  // namespace tickwell
