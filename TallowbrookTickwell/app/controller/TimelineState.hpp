#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "faders/TimelineSnapshot.hpp"

namespace tickwell {

// The fader timeline's undo stack and the moves being recorded, as drawn live.
struct TimelineState {
    struct PreviewPoint {
        double t = 0;  // show seconds
        double pos = 0;  // fader position
        friend bool operator==(const PreviewPoint&, const PreviewPoint&) = default;
    };

    std::vector<TimelineSnapshot> timelineUndo;  // at most 30
    std::unordered_map<FaderTrack, std::vector<PreviewPoint>> recPreview;
    std::int64_t handMoveCount = 0;

    friend bool operator==(const TimelineState&, const TimelineState&) = default;
};

}  // namespace tickwell
