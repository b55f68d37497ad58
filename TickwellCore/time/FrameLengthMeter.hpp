#pragma once

#include <array>
#include <cstddef>

namespace tickwell {

// The running frame length of LTC, in samples: the mean of the last 32 intervals between words
// that were one frame long. An interval across a missed word is two or more frames and would
// pull the mean (and every output's timing) late for 32 frames, so once a mean exists only
// intervals within 10 % of it count. Three intervals in a row that agree with each other but
// not with the mean are a real change of speed or rate: the mean starts again from them.
// A value type; real-time safe.
class FrameLengthMeter {
public:
    static constexpr std::size_t ring = 32;
    static constexpr int preciseCount = 16;  // lengths averaged for a precise measurement

    // `sampleRate` bounds the first interval to one frame of 16 to 50 fps code.
    explicit FrameLengthMeter(double sampleRate);

    // One interval between the ends of two successive words, in samples.
    void add(double length);

    int count() const { return count_; }
    // The mean length; only when count() > 0.
    double mean() const { return sum_ / count_; }
    bool precise() const { return count_ >= preciseCount; }

private:
    void accept(double length);

    double shortest_;
    double longest_;
    std::array<double, ring> lengths_{};
    std::size_t index_ = 0;
    int count_ = 0;
    double sum_ = 0;
    // Intervals in a row that the mean refused, agreeing with each other.
    int outliers_ = 0;
    double outlierSum_ = 0;
};

}  // namespace tickwell
