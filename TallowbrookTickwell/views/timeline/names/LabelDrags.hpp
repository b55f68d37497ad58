#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "views/timeline/ModifierSource.hpp"
#include "views/timeline/TimelineTypes.hpp"
#include "views/timeline/TimelineViewState.hpp"

namespace tickwell {

class TimelineSettings;

// Clicks and drags on the lane names, widget-free: a click selects a lane (Ctrl adds, Shift
// extends from the anchor), a drag over the names selects a range, a drag from a lane's bottom
// edge sets its height (or its mute strip's), a double click toggles a lane or its mute strip
// between large and normal. Positions are in the names column's own points, whose y is the lane
// layout's. Heights are written to the settings at every move, so the lanes follow the pointer.
// Main thread.
namespace LabelDrags {

// A press within this distance of a lane's bottom edge (or of the edge above its mute strip)
// grabs that edge.
inline constexpr double edgeReach = 4;
// A gesture that moved no further than this is a click.
inline constexpr double clickReach = 3;

struct EdgeHit {
    LaneBand band;
    bool mute = false;  // the mute strip's height, else the lane's fader part
    friend bool operator==(const EdgeHit&, const EdgeHit&) = default;
};
// The first lane, top down, whose bottom edge or mute-strip edge lies within reach of y.
std::optional<EdgeHit> edgeHit(const std::vector<LaneBand>& layout, double y);

// One event of a press-drag-release on the names.
struct Gesture {
    ViewPoint start;
    ViewPoint location;
    double distance() const;
};

// Every move of the pointer with the button down, the press included, which also takes the
// keyboard focus. `lanes`: the lanes in order.
void changed(TimelineViewState& state, TimelineSettings& settings, const std::vector<LaneBand>& layout,
             const std::vector<FaderTrack>& lanes, const Gesture& gesture, ModifierKeys keys);
// The release. `now` and `doubleClick` tell a double click from two clicks.
void ended(TimelineViewState::Lanes& lanes, TimelineViewState::Selection& selection, TimelineSettings& settings,
           const std::vector<LaneBand>& layout, const Gesture& gesture, ModifierKeys keys,
           TimelineClock::time_point now, std::chrono::milliseconds doubleClick);

}  // namespace LabelDrags
}  // namespace tickwell
