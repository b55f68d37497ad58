#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "faders/FaderTrack.hpp"

namespace tickwell {

// The console's meter levels between two samples of the console level recorder: the highest
// level reported per strip since the last take(). The console link feeds it on its queue, the
// recorder takes from it on the main thread; each holds the lock only for its few steps.
class LevelMeterBuffer {
public:
    using Clock = std::chrono::steady_clock;
    using Levels = std::unordered_map<FaderTrack, double>;  // strip → dB

    // Meters older than this are stale.
    static constexpr Clock::duration staleAfter = std::chrono::seconds(1);

    // `now` is the wall clock of the reports; tests move it by hand.
    explicit LevelMeterBuffer(std::function<Clock::time_point()> now = Clock::now);

    // One meter report: each strip keeps the higher of its entry and the report's level (a level
    // that is not a number never replaces one).
    void add(const Levels& report);
    // The peaks since the last call, empty when no report came meanwhile, or none when the last
    // report is a second old or more; the peaks are forgotten either way.
    std::optional<Levels> take();

private:
    std::function<Clock::time_point()> now_;
    std::mutex lock_;  // guards the two below
    Levels peak_;
    std::optional<Clock::time_point> last_;  // none: long ago
};

}  // namespace tickwell
