#pragma once

#include <cstdint>

namespace tickwell {

// The host clock: CLOCK_MONOTONIC in nanoseconds. Frame host times, the test signal's pace and
// every "now" of the scheduling code are read from it; JACK's frame times are moved onto it.
namespace HostClock {

std::uint64_t now();

// Sleeps until the host clock reaches `hostTime` (returns at once when it has).
void sleepUntil(std::uint64_t hostTime);

}  // namespace HostClock

}  // namespace tickwell
