#pragma once

#include <optional>
#include <unordered_set>
#include <vector>

#include "faders/FaderPoint.hpp"
#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"

// The arrow keys' two cursors: Left and Right walk a point cursor along one strip's points in
// time order, Up and Down walk a lane cursor through the lanes; with Shift each selects the run
// between its anchor and the cursor. A cursor that names a point or lane that is gone is no error:
// the walk starts from the selection instead. Each answers whether the key was handled.
namespace tickwell::TimelineCursors {

// The view's point selection, cursor and anchor, changed in place.
struct PointSelection {
    std::unordered_set<UUID>& selected;
    std::optional<UUID>& cursor;
    std::optional<UUID>& anchor;
};
// Not handled without a start (no cursor on a point and nothing selected); handled without change
// at either end of the strip.
bool movePointCursor(const std::vector<FaderPoint>& points, int fps, PointSelection selection, bool forward,
                     bool extend);

struct LaneSelection {
    std::unordered_set<FaderTrack>& selected;
    std::optional<FaderTrack>& cursor;
    std::optional<FaderTrack>& anchor;
};
// `lanes` top to bottom. Not handled without lanes; the cursor stops at the top and bottom lane.
bool moveLaneCursor(const std::vector<FaderTrack>& lanes, LaneSelection selection, bool up, bool extend);

}  // namespace tickwell::TimelineCursors
