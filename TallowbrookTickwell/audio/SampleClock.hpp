#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace tickwell {

// The sample-to-host-time function that comes with every frame tick: a position on the
// engine's sample timeline (such as a tick's startSample) to the host time of that sample,
// from the host time and position of the block that produced the tick.
//
// A block read from the JACK graph of our own client also carries JACK's frame time of its
// first sample. Outputs in that graph place by it: the host time of a sample is only JACK's
// estimate, which drifts under load by tens of samples, while the frame time is exact.
struct SampleClock {
    std::uint64_t hostFirst = 0;   // host time of the block's first sample
    std::int64_t firstSample = 0;  // that sample's position on the engine's timeline
    double sampleRate = 48000;
    std::optional<std::uint32_t> frameFirst;  // JACK's frame time of that sample, from our graph

    SampleClock() = default;
    SampleClock(std::uint64_t hostFirst, std::int64_t firstSample, double sampleRate,
                std::optional<std::uint32_t> frameFirst = std::nullopt)
        : hostFirst(hostFirst), firstSample(firstSample), sampleRate(sampleRate), frameFirst(frameFirst) {}

    // Never below 0; truncated to whole host ticks.
    std::uint64_t operator()(double position) const {
        const double host =
            static_cast<double>(hostFirst) + (position - static_cast<double>(firstSample)) / sampleRate * 1e9;
        return host > 0 ? static_cast<std::uint64_t>(host) : 0;
    }

    // JACK's frame time of the first sample at or after `position` (wrapping as frame times
    // do); none when the block did not come from our graph.
    std::optional<std::uint32_t> frame(double position) const {
        if (!frameFirst) return std::nullopt;
        const auto ahead = static_cast<std::int64_t>(std::ceil(position - static_cast<double>(firstSample)));
        return static_cast<std::uint32_t>(*frameFirst + static_cast<std::uint64_t>(ahead));
    }
};

}  // namespace tickwell
