#pragma once

#include <vector>

#include "time/LTCRenderer.hpp"

namespace tickwell::testkit {

// Hand-made LTC for engine tests: any sequence of words (broken, jumping, changing rate),
// rendered as biphase mark at an exact, fractional bit rate. Its words carry the polarity bit,
// as the LTC output's do, unless made without it.
class LTCSignal {
public:
    explicit LTCSignal(double sampleRate, bool polarityBit = true) : sampleRate_(sampleRate), polarityBit_(polarityBit) {}

    // The bits of the word `word(tc, rate)` sends.
    LTCWord bits(const Timecode& tc, FrameRate rate) const;

    // `count` words in sequence from `start`.
    LTCSignal& words(Timecode start, int count, FrameRate rate);
    // One word as given, even when its fields are invalid.
    LTCSignal& word(const Timecode& tc, FrameRate rate);
    LTCSignal& word(const LTCWord& bits, double fps);
    LTCSignal& silence(double seconds);

    const std::vector<float>& samples() const { return samples_; }

private:
    double sampleRate_;
    bool polarityBit_;
    std::vector<float> samples_;
    float level_ = 0.5f;
    double phase_ = 0;
};

}  // namespace tickwell::testkit
