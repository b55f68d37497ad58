#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "support/FunctionRef.hpp"
#include "time/FrameRate.hpp"
#include "time/FrameTick.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// Turns output ticks into MIDI Time Code messages, each with the sample position at which it
// is due: a full frame when the clock (re)starts or runs backwards, four quarter frames per
// forward frame otherwise. A value type; allocation-free.
class MTCEncoder {
public:
    using FullFrame = std::array<std::uint8_t, 10>;
    using Emit = FunctionRef<void(std::span<const std::uint8_t> message, double samplePosition)>;

    // F0 7F 7F 01 01 hh mm ss ff F7, the rate code in bits 5–6 of hh.
    static FullFrame fullFrame(const Timecode& tc, FrameRate rate);
    // The data byte of quarter-frame `piece` (0–7): piece × 16 + its nibble.
    static std::uint8_t quarterFrame(int piece, const Timecode& tc, FrameRate rate);

    // Emits every message of one tick synchronously, in order.
    void handle(const FrameTick& tick, Emit emit);

private:
    // Four quarter frames of `base_` from `firstPiece`, spread evenly over the tick's frame.
    void sendPieces(int firstPiece, const FrameTick& tick, Emit& emit) const;

    int phase_ = 0;                 // 0: the next forward frame sends pieces 0–3; 1: pieces 4–7
    std::optional<Timecode> base_;  // the time the current eight quarter frames carry
    std::int64_t reverseCount_ = 0;
};

}  // namespace tickwell
