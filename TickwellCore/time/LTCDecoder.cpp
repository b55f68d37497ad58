#include "time/LTCDecoder.hpp"

#include <algorithm>
#include <bit>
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
      bitLen_(initialBit_),
      resetAfter_(static_cast<std::int64_t>(std::floor(3.0 * initialBit_))) {
    float r = 1;
    for (float& power : dcRPowers_) power = r *= dcR_;
}

void LTCDecoder::process(std::span<const float> samples, FunctionRef<void(const LTCEvent&)> onEvent) {
    // Hot state in locals; members are written back before anything that reads them.
    float xPrev = xPrev_;
    float yPrev = yPrev_;
    float env = env_;
    std::int64_t sinceEdge = sinceEdge_;
    const std::int64_t start = position_;

    auto sample = [&](std::size_t i, float y, float envelope) {
        ++sinceEdge;
        // A sample on the side of the current polarity can never be an edge. Between edges that
        // is nearly every sample, so the threshold is only worked out for the others.
        const bool sameSide = level_ > 0 ? y > 0 : level_ < 0 && y < 0;
        if (!sameSide) {
            const float threshold = std::max(gate_, 0.25f * envelope);
            if ((level_ <= 0 && y > threshold) || (level_ >= 0 && y < -threshold)) {
                const int old = level_;
                level_ = y > 0 ? 1 : -1;
                if (old != 0) {
                    position_ = start + static_cast<std::int64_t>(i) + 1;
                    edge(sinceEdge, onEvent);
                }
                sinceEdge = 0;
                return;
            }
        }
        if (sinceEdge > resetAfter_ && (pendingHalf_ || bitsSinceSync_)) resetBitState();
    };

    const auto [r1, r2, r3, r4] = dcRPowers_;
    std::size_t i = 0;
    // The one-pole high-pass is a recursion; unrolled by four, each output depends on the previous
    // group's last value through a single multiply, not a chain of four.
    for (; i + 4 <= samples.size(); i += 4) {
        const float x0 = samples[i], x1 = samples[i + 1], x2 = samples[i + 2], x3 = samples[i + 3];
        const float e0 = x0 - xPrev, e1 = x1 - x0, e2 = x2 - x1, e3 = x3 - x2;
        const float y0 = r1 * yPrev + e0;
        const float y1 = r2 * yPrev + (r1 * e0 + e1);
        const float y2 = r3 * yPrev + ((r2 * e0 + r1 * e1) + e2);
        const float y3 = r4 * yPrev + ((r3 * e0 + r2 * e1) + (r1 * e2 + e3));
        // The envelope jumps to a larger magnitude and otherwise decays.
        const float env0 = std::fabs(y0) > env ? std::fabs(y0) : env * envDecay_;
        const float env1 = std::fabs(y1) > env0 ? std::fabs(y1) : env0 * envDecay_;
        const float env2 = std::fabs(y2) > env1 ? std::fabs(y2) : env1 * envDecay_;
        const float env3 = std::fabs(y3) > env2 ? std::fabs(y3) : env2 * envDecay_;
        sample(i, y0, env0);
        sample(i + 1, y1, env1);
        sample(i + 2, y2, env2);
        sample(i + 3, y3, env3);
        xPrev = x3;
        yPrev = y3;
        env = env3;
    }
    for (; i < samples.size(); ++i) {
        const float x = samples[i];
        const float y = dcR_ * yPrev + (x - xPrev);
        xPrev = x;
        yPrev = y;
        env = std::fabs(y) > env ? std::fabs(y) : env * envDecay_;
        sample(i, y, env);
    }
    // A sample that is no number, or an infinite one, would stay in the filter's recursion and the
    // envelope for good and silence the decoder: the rest of its block is lost, not the code after.
    if (!std::isfinite(yPrev) || !std::isfinite(env)) {
        xPrev = 0;
        yPrev = 0;
        env = 0;
    }
    xPrev_ = xPrev;
    yPrev_ = yPrev;
    env_ = env;
    sinceEdge_ = sinceEdge;
    position_ = start + static_cast<std::int64_t>(samples.size());
}

void LTCDecoder::skip(std::int64_t samples) {
    position_ += samples;
    // No edge may be measured across the gap.
    // The bit length is kept: the code runs on at the same speed.
    level_ = 0;
    sinceEdge_ = 0;
    pendingHalf_ = false;
    bitsSinceSync_.reset();
}

void LTCDecoder::resetBitState() {
    pendingHalf_ = false;
    bitsSinceSync_.reset();
    setBitLen(initialBit_);
}

void LTCDecoder::setBitLen(double bitLen) {
    bitLen_ = bitLen;
    resetAfter_ = static_cast<std::int64_t>(std::floor(3.0 * bitLen));
}

void LTCDecoder::edge(std::int64_t interval, FunctionRef<void(const LTCEvent&)>& onEvent) {
    const auto n = static_cast<double>(interval);
    if (n > 3.0 * bitLen_) {
        resetBitState();
        return;
    }
    const bool half = n < 0.75 * bitLen_;
    const double measured = half ? 2.0 * n : n;
    setBitLen(std::clamp(bitLen_ + 0.05 * (measured - bitLen_), minBit_, maxBit_));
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
    // The register holds the whole word and its sync, either way round.
    frame.parity = (std::popcount(lo_) + std::popcount(hi_)) % 2 == 0;
    frame.endSample = position_;
    return LTCEvent::makeFrame(frame);
}

}  // namespace tickwell
