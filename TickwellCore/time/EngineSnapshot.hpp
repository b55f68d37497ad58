#pragma once

#include <optional>

#include "time/FrameRate.hpp"
#include "time/LockState.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// The engine's observable state.
struct EngineSnapshot {
    LockState state = LockState::noSignal;
    std::optional<Timecode> tc;
    std::optional<FrameRate> rate;
    std::optional<double> measuredFPS;
    bool reverse = false;
    double peakDB = -120;
    std::optional<double> quality;  // share of good frames among the recent ones
    int goodFrames = 0;
    int badFrames = 0;
    int jumps = 0;
    int dropouts = 0;

    friend bool operator==(const EngineSnapshot&, const EngineSnapshot&) = default;
};

}  // namespace tickwell
