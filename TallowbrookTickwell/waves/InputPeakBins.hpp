#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

namespace tickwell {

// The real-time half of the input level reader: turns the samples of every channel of an input
// into one level byte per channel per bin of frames (20 ms), each bin stamped with the wall-clock
// time at which its last frame was processed, and hands complete bins to the main thread.
//
// process() runs on the IO thread: it allocates nothing beyond growing the list of complete
// bins past its reserved 200 (4 s of bins the main thread did not drain) and takes the lock only
// when a bin completes. reset() belongs to the main thread while no process() call can run;
// drain() and clear() to the main thread at any time.
class InputPeakBins {
public:
    using Clock = std::chrono::steady_clock;

    struct Bin {
        Clock::time_point at;             // when its last frame was processed
        std::vector<std::uint8_t> bytes;  // one level byte per channel
        friend bool operator==(const Bin&, const Bin&) = default;
    };

    static constexpr std::size_t reservedBins = 200;

    // `now` is the wall clock of the bins; tests move it by hand.
    explicit InputPeakBins(std::function<Clock::time_point()> now = Clock::now);

    // A new input of `channels` channels with bins of `binFrames` frames (at least 1); forgets
    // the bin under way and the complete ones.
    void reset(std::size_t channels, std::size_t binFrames);

    // One cycle: `frames` samples of each channel, one buffer per channel in order (a null
    // buffer is a channel without data this cycle). Buffers beyond the channels are ignored.
    void process(std::span<const float* const> buffers, std::size_t frames) noexcept;

    // The complete bins, oldest first; none with no channels.
    std::vector<Bin> drain();
    // Forgets the complete bins, keeping their room.
    void clear();

    std::size_t channels() const { return channels_; }

private:
    std::function<Clock::time_point()> now_;
    std::size_t channels_ = 0;
    std::size_t binFrames_ = 960;
    // The IO thread's while it runs.
    std::vector<float> cur_;  // the largest magnitude of each channel in the bin under way
    std::size_t n_ = 0;       // frames in the bin under way
    std::mutex lock_;         // guards the two below
    std::vector<std::uint8_t> ready_;  // `channels_` bytes per complete bin
    std::vector<Clock::time_point> readyTimes_;
};

}  // namespace tickwell
