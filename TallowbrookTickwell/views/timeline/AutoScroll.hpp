#pragma once

#include <vector>

#include "faders/FaderTrack.hpp"
#include "views/timeline/TimelineTypes.hpp"
#include "views/timeline/TimelineViewState.hpp"

// One step of the auto-scroll that selecting and painting drags (rubber band, mute painting,
// area painting) get near the edges of the lanes: 30 steps a second, also while the pointer is
// held still. Screen y grows downward.
namespace tickwell::AutoScroll {

// Scroll speed in points per step at `distance` points inside an edge (negative: beyond it): 0
// from 32 points inside, 25.6 on the edge, at most 30.
double speed(double distance);
// The share of the span the window pages per step at `distance` points inside a side: 0 from 32
// points inside, 1.5 % on the edge, 3 % from 32 points beyond it.
double pageShare(double distance);

// The lanes' scroller: its visible rectangle (in the pointer's coordinates), how far its content
// is scrolled, and how far it can be.
struct Scroller {
    ViewRect bounds;
    double offset = 0;
    double limit = 0;
};

struct Step {
    bool stop = false;  // the drag is no longer one that scrolls
    double offset = 0;  // where the lanes are scrolled to now
};

// One step with the drag's last position (`lastDragLocal`, which must be set), the pointer
// `pointer` now, the layout the auto-scroll started with and the current lanes: scrolls, pages
// the window (following goes off) and extends the drag to the pointer.
Step step(TimelineViewState& state, ViewPoint pointer, const Scroller& scroller, double namesWidth,
          const std::vector<LaneBand>& lay, const std::vector<FaderTrack>& lanes);

}  // namespace tickwell::AutoScroll
