#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "views/timeline/TimelineTypes.hpp"

namespace tickwell {

class TimelineModel;

// What the timeline's keyboard, event monitors and menus work on: the timeline's model (its
// state, settings, window and undo) and the lanes' own operations, which the frame wires in from
// the lanes area. Main thread.
struct TimelineContext {
    struct LaneHooks {
        std::function<void()> copySelectedPoints;
        // A paste onto the lane, or without one along the clipboard's own targets.
        std::function<void(std::optional<FaderTrack> onto)> paste;
        // A point under the mouse ("a"); true when one was added.
        std::function<bool(ViewPoint at, const std::vector<LaneBand>& layout)> addPoint;
        // The Ctrl key went down or up.
        std::function<void(bool ctrlDown)> updateAddGhost;
        // Commits the open wave start field: a readable time moves the wave and closes the field,
        // another one beeps and keeps it.
        std::function<void()> commitWaveStart;
    };

    TimelineModel& model;
    LaneHooks hooks;

    // The lanes of the selection, top to bottom.
    std::vector<FaderTrack> selectedLanesInOrder() const;
};

}  // namespace tickwell
