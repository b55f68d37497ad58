#pragma once

#include <vector>

#include "faders/FaderPoint.hpp"
#include "faders/FaderSetup.hpp"
#include "faders/MuteCue.hpp"
#include "waves/AudioWave.hpp"
#include "waves/LevelTake.hpp"

namespace tickwell {

// One undo state of the fader timeline.
struct TimelineSnapshot {
    std::vector<FaderPoint> points;
    std::vector<MuteCue> mutes;
    FaderSetup setup;
    std::vector<LevelTake> levels;  // console level shapes
    std::vector<AudioWave> waves;
    std::vector<LevelTake> inputs;  // input level shapes

    friend bool operator==(const TimelineSnapshot&, const TimelineSnapshot&) = default;
};

}  // namespace tickwell
