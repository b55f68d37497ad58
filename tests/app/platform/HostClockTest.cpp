/*
 * Holds HostClock against std::chrono::steady_clock: its readings must lie on the same nanosecond
 * scale, and sleepUntil must take times on that scale.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "platform/HostClock.hpp"

namespace tickwell {
namespace {

std::uint64_t steadyNanos() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

TEST(HostClock, IsTheMonotonicClockInNanoseconds) {
    const std::uint64_t before = steadyNanos();
    // Read between two steady_clock readings, so no tolerance is needed: another origin or unit
    // would fall outside them.
    const std::uint64_t host = HostClock::now();
    const std::uint64_t after = steadyNanos();
    EXPECT_LE(before, host);
    EXPECT_LE(host, after);
}

TEST(HostClock, SleepsUntilTheGivenHostTime) {
    const std::uint64_t due = HostClock::now() + 20'000'000;
    HostClock::sleepUntil(due);
    EXPECT_GE(HostClock::now(), due);

    const std::uint64_t start = HostClock::now();
    HostClock::sleepUntil(start - 1'000'000);  // already past: returns at once
    EXPECT_LT(HostClock::now() - start, 10'000'000u);
}

}  // namespace
}  // namespace tickwell
