#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "time/LTCRenderer.hpp"

namespace tickwell {

// A free-running biphase-mark LTC generator (the built-in test signal). Like many generators it
// makes no polarity correction: bits 27 and 59 stay 0, so about half its words have an odd count
// of ones. Not thread-safe; render(span) allocates nothing.
class LTCEncoder {
public:
    LTCEncoder(double sampleRate, FrameRate rate, const Timecode& start, float amplitude);

    // The next word built carries `tc`; the word being sent is finished first.
    void jump(const Timecode& tc) { tc_ = tc; }

    void render(std::span<float> out);
    std::vector<float> render(double seconds);

    const Timecode& tc() const { return tc_; }
    FrameRate rate() const { return rate_; }
    void setRate(FrameRate rate) { rate_ = rate; }
    float amplitude() const { return amplitude_; }
    void setAmplitude(float amplitude) { amplitude_ = amplitude; }
    bool reverse() const { return reverse_; }
    void setReverse(bool reverse) { reverse_ = reverse; }
    double sampleRate() const { return sampleRate_; }
    std::int64_t frameCount() const { return frameCount_; }

private:
    void buildWord();

    Timecode tc_;
    FrameRate rate_;
    float amplitude_;
    bool reverse_ = false;
    double sampleRate_;
    float level_ = 1;
    LTCWord bits_{};
    int halfIndex_ = 160;  // 160: the next word must be built
    double phase_ = 0;     // samples left in the current half-bit
    std::int64_t frameCount_ = 0;
};

}  // namespace tickwell
