#pragma once

#include <cstdint>

namespace tickwell {

// The sample-to-host-time function that comes with every frame tick: a position on the
// engine's sample timeline (such as a tick's startSample) to the host time of that sample,
// from the host time and position of the block that produced the tick.
struct SampleClock {
    std::uint64_t hostFirst = 0;   // host time of the block's first sample
    std::int64_t firstSample = 0;  // that sample's position on the engine's timeline
    double sampleRate = 48000;

    // Never below 0; truncated to whole host ticks.
    std::uint64_t operator()(double position) const {
        const double host =
            static_cast<double>(hostFirst) + (position - static_cast<double>(firstSample)) / sampleRate * 1e9;
        return host > 0 ? static_cast<std::uint64_t>(host) : 0;
    }
};

}  // namespace tickwell
