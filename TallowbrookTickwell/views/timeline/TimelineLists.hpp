#pragma once

#include <utility>
#include <vector>

#include "faders/FaderPoints.hpp"
#include "support/UUID.hpp"
#include "waves/AudioWave.hpp"

// Small list helpers that the timeline's drawing and drags share.
namespace tickwell::TimelineLists {

// The times of a fader line's corners, in order.
std::vector<double> pointTimes(const std::vector<FaderPoints::Corner>& corners);

struct Range {
    double from = 0;
    double to = 0;
    friend bool operator==(const Range&, const Range&) = default;
};
// Each range cut to the window [a, b], in order; pieces of 0.01 s or less are left out.
std::vector<Range> clipRanges(const std::vector<Range>& ranges, double a, double b);

// Each wave's id and start, in list order.
std::vector<std::pair<UUID, double>> waveStarts(const std::vector<AudioWave>& waves);

}  // namespace tickwell::TimelineLists
