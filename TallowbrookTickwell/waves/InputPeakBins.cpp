/*
 * Gathers peaks per channel across IO cycles and queues them as level bytes once a bin is full.
 * The bin under way needs no lock; the two lists of complete bins, filled by process() and emptied
 * by drain() or clear(), share one.
 */
#include "waves/InputPeakBins.hpp"

#include <algorithm>
#include <cmath>

#include "waves/LevelShape.hpp"
#include "waves/SamplePeak.hpp"

namespace tickwell {

namespace {
constexpr double silenceDB = -144;
}

InputPeakBins::InputPeakBins(std::function<Clock::time_point()> now) : now_(std::move(now)) {}

void InputPeakBins::reset(std::size_t channels, std::size_t binFrames) {
    channels_ = channels;
    // With bins of 0 frames the loop in process() would never advance.
    binFrames_ = std::max<std::size_t>(binFrames, 1);
    cur_.assign(channels, 0.0f);
    n_ = 0;
    std::lock_guard guard(lock_);
    ready_.clear();
    readyTimes_.clear();
    ready_.reserve(channels * reservedBins);
    readyTimes_.reserve(reservedBins);
}

void InputPeakBins::process(std::span<const float* const> buffers, std::size_t frames) noexcept {
    const std::size_t reading = std::min(buffers.size(), channels_);
    std::size_t done = 0;
    while (done < frames) {
        // Stops at the end of the cycle or of the bin, whichever is nearer. With bins of 960
        // frames and cycles of 512, the second cycle gives 448 frames to the first bin and 64 to
        // the next.
        const std::size_t step = std::min(frames - done, binFrames_ - n_);
        for (std::size_t c = 0; c < reading; ++c) {
            // The channel keeps its peak so far, and the frames still count, so all channels stay
            // in step.
            if (buffers[c] == nullptr) continue;
            cur_[c] = std::max(cur_[c], SamplePeak::of(std::span<const float>(buffers[c] + done, step)));
        }
        n_ += step;
        done += step;
        if (n_ < binFrames_) continue;
        const Clock::time_point at = now_();
        {
            std::lock_guard guard(lock_);
            for (const float peak : cur_) {
                // A peak of 0 has no logarithm and takes the silence level; 0.5 gives about -6 dB.
                ready_.push_back(LevelShape::byte(peak > 0 ? 20 * std::log10(static_cast<double>(peak)) : silenceDB));
            }
            readyTimes_.push_back(at);
        }
        std::fill(cur_.begin(), cur_.end(), 0.0f);
        n_ = 0;
    }
}

std::vector<InputPeakBins::Bin> InputPeakBins::drain() {
    std::vector<Bin> bins;
    std::lock_guard guard(lock_);
    if (channels_ > 0) {
        bins.reserve(readyTimes_.size());
        for (std::size_t i = 0; i < readyTimes_.size(); ++i) {
            // With 2 channels, bin 1 starts at byte 2 and takes bytes 2 and 3.
            const auto first = ready_.begin() + static_cast<std::ptrdiff_t>(i * channels_);
            bins.push_back(Bin{readyTimes_[i], std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(channels_))});
        }
    }
    ready_.clear();
    readyTimes_.clear();
    return bins;
}

void InputPeakBins::clear() {
    std::lock_guard guard(lock_);
    ready_.clear();
    readyTimes_.clear();
}

}  // namespace tickwell
