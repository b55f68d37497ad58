#include "time/LTCDecoder.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tickwell {

namespace {

constexpr std::uint16_t forwardSync = 0x3FFD;
constexpr std::uint16_t reverseSync = 0xBFFC;

}  // namespace

LTCDecoder::LTCDecoder(double sampleRate)
    : sampleRate_(sampleRate),
      initialBit_(sampleRate / 2160.0),
      minBit_(sampleRate / 2880.0),
      maxBit_(sampleRate / 1600.0),
      dcR_(static_cast<float>(1.0 - 16.0 * std::numbers::pi / sampleRate)),
      envDecay_(static_cast<float>(std::exp(-1.0 / (0.03 * sampleRate)))),
      bitLen_(initialBit_) {}

void LTCDecoder::process(std::span<const float> samples, FunctionRef<void(const LTCEvent&)> onEvent) {
    for (const float x : samples) {
        const float y = dcR_ * yPrev_ + (x - xPrev_);
        xPrev_ = x;
        yPrev_ = y;
        const float magnitude = std::fabs(y);
        env_ = magnitude > env_ ? magnitude : env_ * envDecay_;
        ++position_;
        ++sinceEdge_;
        const float threshold = std::max(gate_, 0.25f * env_);
        if ((level_ <= 0 && y > threshold) || (level_ >= 0 && y < -threshold)) {
            const int old = level_;
            level_ = y > 0 ? 1 : -1;
            if (old != 0) edge(sinceEdge_, onEvent);
            sinceEdge_ = 0;
        } else if (static_cast<double>(sinceEdge_) > 3.0 * bitLen_ && (pendingHalf_ || bitsSinceSync_)) {
            resetBitState();
        }
    }
}

void LTCDecoder::resetBitState() {
    pendingHalf_ = false;
    bitsSinceSync_.reset();
    bitLen_ = initialBit_;
}

void LTCDecoder::edge(std::int64_t interval, FunctionRef<void(const LTCEvent&)>& onEvent) {
    const auto n = static_cast<double>(interval);
    if (n > 3.0 * bitLen_) {
        resetBitState();
        return;
    }
    const bool half = n < 0.75 * bitLen_;
    const double measured = half ? 2.0 * n : n;
    bitLen_ = std::clamp(bitLen_ + 0.05 * (measured - bitLen_), minBit_, maxBit_);
    if (half) {
        if (!pendingHalf_) {
            pendingHalf_ = true;
            return;
        }
        pendingHalf_ = false;
        push(1, onEvent);
    } else {
        pendingHalf_ = false;
        push(0, onEvent);
    }
}

void LTCDecoder::push(unsigned bit, FunctionRef<void(const LTCEvent&)>& onEvent) {
    hi_ = ((hi_ << 1) | (lo_ >> 63)) & 0xFFFF;
    lo_ = (lo_ << 1) | bit;
    if (bitsSinceSync_) ++*bitsSinceSync_;

    const auto word = static_cast<std::uint16_t>(lo_ & 0xFFFF);
    if (word == forwardSync || word == reverseSync) {
        if (bitsSinceSync_) {
            onEvent(*bitsSinceSync_ == 80 ? decodeWord(word == reverseSync) : LTCEvent::makeBad());
        }
        bitsSinceSync_ = 0;
    } else if (bitsSinceSync_ && *bitsSinceSync_ >= 160) {
        onEvent(LTCEvent::makeBad());
        *bitsSinceSync_ -= 80;
    }
}

LTCEvent LTCDecoder::decodeWord(bool reverse) const {
    // Frame bit k sits at register position 79 - k forward; in reverse the sync word just received
    // opens the next word, and the 64 data bits before it belong to the finished one.
    auto registerBit = [&](int position) -> unsigned {
        return position < 64 ? static_cast<unsigned>((lo_ >> position) & 1u)
                             : static_cast<unsigned>((hi_ >> (position - 64)) & 1u);
    };
    auto frameBit = [&](int k) { return registerBit(reverse ? k + 16 : 79 - k); };
    auto field = [&](int first, int count) {
        int value = 0;
        for (int i = 0; i < count; ++i) value |= static_cast<int>(frameBit(first + i)) << i;
        return value;
    };
    const int frameUnits = field(0, 4);
    const int frameTens = field(8, 2);
    const int secondUnits = field(16, 4);
    const int secondTens = field(24, 3);
    const int minuteUnits = field(32, 4);
    const int minuteTens = field(40, 3);
    const int hourUnits = field(48, 4);
    const int hourTens = field(56, 2);
    const int frames = frameTens * 10 + frameUnits;
    const int hours = hourTens * 10 + hourUnits;
    if (frameUnits > 9 || frames > 29 || secondUnits > 9 || secondTens > 5 || minuteUnits > 9 || minuteTens > 5 ||
        hourUnits > 9 || hours > 23) {
        return LTCEvent::makeBad();
    }
    LTCFrame frame;
    frame.tc = Timecode{hours, minuteTens * 10 + minuteUnits, secondTens * 10 + secondUnits, frames};
    frame.drop = frameBit(10) != 0;
    frame.reverse = reverse;
    frame.endSample = position_;
    return LTCEvent::makeFrame(frame);
}

}  // namespace tickwell
