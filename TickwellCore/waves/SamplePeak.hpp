#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>

// The largest magnitude among audio samples, for level meters and waveforms.
namespace tickwell::SamplePeak {

// Allocates nothing; real-time safe. Eight running maxima side by side let the compiler use
// vector maxima; one running maximum would be a chain it must keep in order.
inline float of(std::span<const float> samples) noexcept {
    std::array<float, 8> lanes{};
    std::size_t i = 0;
    for (; i + lanes.size() <= samples.size(); i += lanes.size()) {
        for (std::size_t k = 0; k < lanes.size(); ++k) lanes[k] = std::max(lanes[k], std::fabs(samples[i + k]));
    }
    float peak = 0;
    for (; i < samples.size(); ++i) peak = std::max(peak, std::fabs(samples[i]));
    for (float lane : lanes) peak = std::max(peak, lane);
    return peak;
}

}  // namespace tickwell::SamplePeak
