/*
 * Sorts each interval into the mean, a run of outliers or neither; a long enough run replaces the
 * mean.
 */
#include "time/FrameLengthMeter.hpp"

#include <algorithm>
#include <cmath>

namespace tickwell {

namespace {

constexpr double tolerance = 0.1;
constexpr int outliersForChange = 3;

bool agrees(double length, double mean) { return std::fabs(length - mean) <= tolerance * mean; }

}  // namespace

FrameLengthMeter::FrameLengthMeter(double sampleRate) : shortest_(sampleRate / 50.0), longest_(sampleRate / 16.0) {}

void FrameLengthMeter::add(double length) {
    // At 48000 samples a second, only lengths between 960 and 3000 pass; others also end a run of
    // outliers.
    if (length <= shortest_ || length >= longest_) {
        outliers_ = 0;
        return;
    }
    if (count_ == 0 || agrees(length, mean())) {
        outliers_ = 0;
        accept(length);
        return;
    }
    if (outliers_ > 0 && agrees(length, outlierSum_ / outliers_)) {
        ++outliers_;
        outlierSum_ += length;
    } else {
        outliers_ = 1;
        outlierSum_ = length;
    }
    if (outliers_ < outliersForChange) return;
    const double changed = outlierSum_ / outliers_;
    // The slots must be zeroed along with the sum, because accept subtracts whatever it
    // overwrites. The count restarts at 3, so precise() turns false until 13 more lengths are
    // accepted.
    lengths_.fill(0);
    index_ = 0;
    count_ = 0;
    sum_ = 0;
    for (int i = 0; i < outliers_; ++i) accept(changed);
    outliers_ = 0;
}

void FrameLengthMeter::accept(double length) {
    sum_ += length - lengths_[index_];
    lengths_[index_] = length;
    index_ = (index_ + 1) % lengths_.size();
    count_ = std::min(count_ + 1, static_cast<int>(lengths_.size()));
}

}  // namespace tickwell
