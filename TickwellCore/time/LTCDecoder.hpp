#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "support/FunctionRef.hpp"
#include "time/LTCEvent.hpp"

namespace tickwell {

// Biphase-mark LTC from mono samples to decoded words, in either direction. Knows nothing of
// rates or locking. Not thread-safe; real-time safe (no allocation, no locks).
class LTCDecoder {
public:
    explicit LTCDecoder(double sampleRate);

    // Events are delivered synchronously and in order; state carries across calls.
    void process(std::span<const float> samples, FunctionRef<void(const LTCEvent&)> onEvent);

    // `samples` that never arrived: positions move on over them and the word in progress is lost.
    void skip(std::int64_t samples);

    double sampleRate() const { return sampleRate_; }
    std::int64_t position() const { return position_; }

private:
    void edge(std::int64_t interval, FunctionRef<void(const LTCEvent&)>& onEvent);
    void push(unsigned bit, FunctionRef<void(const LTCEvent&)>& onEvent);
    void resetBitState();
    void setBitLen(double bitLen);
    LTCEvent decodeWord(bool reverse) const;

    double sampleRate_;
    double initialBit_;
    double minBit_;
    double maxBit_;
    float dcR_;
    float envDecay_;
    // Powers of the filter pole, so four samples are filtered with one step of the recursion.
    std::array<float, 4> dcRPowers_;
    float gate_ = 0.001f;
    float xPrev_ = 0;
    float yPrev_ = 0;
    float env_ = 0;
    int level_ = 0;
    std::int64_t sinceEdge_ = 0;
    double bitLen_;
    std::int64_t resetAfter_;  // whole samples past 3 bit lengths: an interval longer is a break
    bool pendingHalf_ = false;
    std::uint64_t lo_ = 0;  // newest 64 bits, newest in bit 0
    std::uint64_t hi_ = 0;  // the 16 bits before those
    std::optional<int> bitsSinceSync_;
    std::int64_t position_ = 0;
};

}  // namespace tickwell
