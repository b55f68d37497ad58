#pragma once

#include <atomic>
#include <chrono>
#include <optional>

namespace tickwell::testkit {

// A steady clock that a test moves forward by hand, on top of the real one or, made frozen, only
// by hand (where real time passing must not count); safe to read from any thread. Hand
// `[&clock] { return clock.now(); }` to code that takes an injectable clock.
class ManualClock {
public:
    using Clock = std::chrono::steady_clock;
    enum class Mode { followsRealTime, frozen };

    explicit ManualClock(Mode mode = Mode::followsRealTime)
        : frozenAt_(mode == Mode::frozen ? std::optional(Clock::now()) : std::nullopt) {}

    Clock::time_point now() const { return (frozenAt_ ? *frozenAt_ : Clock::now()) + Clock::duration(offset_.load()); }
    void advance(Clock::duration by) { offset_ += by.count(); }

private:
    const std::optional<Clock::time_point> frozenAt_;
    std::atomic<Clock::rep> offset_ = 0;
};

}  // namespace tickwell::testkit
