#pragma once

#include <vector>

#include "faders/FaderTrack.hpp"

namespace tickwell {

class LaneCommands;
class TimelineModel;

// What the timeline's keyboard, event monitors and menus work on: the timeline's model (its
// state, settings, window and undo) and the lanes' own operations, which the frame implements.
// Main thread.
struct TimelineContext {
    TimelineModel& model;
    LaneCommands* lanes;

    // The lanes of the selection, top to bottom.
    std::vector<FaderTrack> selectedLanesInOrder() const;
};

}  // namespace tickwell
