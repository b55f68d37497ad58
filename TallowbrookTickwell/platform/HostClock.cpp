/*
 * Converts between one nanosecond count and the seconds and nanoseconds of a timespec:
 * 2'500'000'000 becomes 2 s and 500'000'000 ns.
 */
#include "platform/HostClock.hpp"

#include <cerrno>
#include <ctime>

namespace tickwell::HostClock {

namespace {

constexpr std::uint64_t nanosPerSecond = 1'000'000'000;

}  // namespace

std::uint64_t now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * nanosPerSecond + static_cast<std::uint64_t>(ts.tv_nsec);
}

void sleepUntil(std::uint64_t hostTime) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(hostTime / nanosPerSecond);
    ts.tv_nsec = static_cast<long>(hostTime % nanosPerSecond);
    // The deadline is absolute, so a sleep cut short by a signal resumes with the same value.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

}  // namespace tickwell::HostClock
