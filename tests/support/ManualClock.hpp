#pragma once

#include <atomic>
#include <chrono>

namespace tickwell::testkit {

// A steady clock that a test moves forward by hand, on top of the real one; safe to read from
// any thread. Hand `[&clock] { return clock.now(); }` to code that takes an injectable clock.
class ManualClock {
public:
    using Clock = std::chrono::steady_clock;

    Clock::time_point now() const { return Clock::now() + Clock::duration(offset_.load()); }
    void advance(Clock::duration by) { offset_ += by.count(); }

private:
    std::atomic<Clock::rep> offset_ = 0;
};

}  // namespace tickwell::testkit
