/*
 * Moves the keyboard cursor through automation points and through lanes, either taking the
 * selection along or stretching it from an anchor. Both functions first find where to start, from
 * the cursor if it still exists, else from the selection, then step one place. When extending, the
 * selection is made anew as the range from anchor to cursor, so turning back shrinks it. They
 * return false when there is nothing to move from or to.
 */
#include "views/timeline/keys/TimelineCursors.hpp"

#include <algorithm>

#include "faders/FaderPoints.hpp"

namespace tickwell::TimelineCursors {

namespace {

const FaderPoint* pointWithID(const std::vector<FaderPoint>& points, const UUID& id) {
    const auto found = std::find_if(points.begin(), points.end(), [&](const FaderPoint& p) { return p.id == id; });
    return found == points.end() ? nullptr : &*found;
}

template <class T>
std::optional<std::size_t> positionOf(const std::vector<T>& list, const T& value) {
    const auto found = std::find(list.begin(), list.end(), value);
    if (found == list.end()) return std::nullopt;
    return static_cast<std::size_t>(found - list.begin());
}

}  // namespace

bool movePointCursor(const std::vector<FaderPoint>& points, int fps, PointSelection selection, bool forward,
                     bool extend) {
    std::optional<UUID> start;
    if (selection.cursor && pointWithID(points, *selection.cursor)) {
        start = selection.cursor;
    } else if (!selection.selected.empty()) {
        // A cursor whose point is gone falls back to the first selected id in the container's own
        // order.
        start = *selection.selected.begin();
    }
    if (!start) return false;
    const std::optional<UUID> next = FaderPoints::neighbour(points, *start, forward);
    // There is no neighbour that way: nothing changes, yet the result is true because a starting
    // point existed.
    if (!next) return true;
    selection.cursor = next;
    const FaderPoint* nextPoint = pointWithID(points, *next);
    if (!extend || !nextPoint) {
        selection.selected = {*next};
        selection.anchor = next;
        return true;
    }
    const UUID anchor = selection.anchor.value_or(*start);
    std::vector<UUID> ids;
    // The range follows the line of the new point's track. For ids A B C D with the anchor at B,
    // reaching D selects B, C and D; stepping back to C leaves B and C.
    for (const FaderPoints::Corner& corner : FaderPoints::line(points, nextPoint->track, fps)) ids.push_back(corner.id);
    const std::optional<std::size_t> from = positionOf(ids, anchor);
    const std::optional<std::size_t> to = positionOf(ids, *next);
    if (from && to) {
        // `std::minmax` returns references here, so its arguments must be named values that
        // outlive `low` and `high`.
        const auto [low, high] = std::minmax(*from, *to);
        selection.selected = {ids.begin() + static_cast<std::ptrdiff_t>(low),
                              ids.begin() + static_cast<std::ptrdiff_t>(high) + 1};
    } else {
        // The anchor is not on this line, for instance on another track, so there is no range and
        // the point is just added.
        selection.selected.insert(*next);
    }
    // Stored only when none was set, so that further steps keep stretching from the same end.
    if (!selection.anchor) selection.anchor = anchor;
    return true;
}

bool moveLaneCursor(const std::vector<FaderTrack>& lanes, LaneSelection selection, bool up, bool extend) {
    if (lanes.empty()) return false;
    std::optional<std::size_t> current;
    if (selection.cursor) current = positionOf(lanes, *selection.cursor);
    // Without a usable cursor the search runs from the last lane back, so the lowest selected lane
    // in the list becomes the start.
    for (std::size_t i = lanes.size(); !current && i-- > 0;) {
        if (selection.selected.contains(lanes[i])) current = i;
    }
    if (!current) {
        // With nothing to start from, up enters at the last lane and down at the first, and
        // `extend` makes no difference.
        const FaderTrack lane = up ? lanes.back() : lanes.front();
        selection.selected = {lane};
        selection.anchor = lane;
        selection.cursor = lane;
        return true;
    }
    const std::size_t e = current.value_or(0);
    // The step stops at both ends: of four lanes, down from index 3 stays at 3.
    const std::size_t j = up ? (e == 0 ? 0 : e - 1) : std::min(e + 1, lanes.size() - 1);
    selection.cursor = lanes[j];
    if (!extend) {
        selection.selected = {lanes[j]};
        selection.anchor = lanes[j];
        return true;
    }
    const std::optional<std::size_t> anchored = selection.anchor ? positionOf(lanes, *selection.anchor) : std::nullopt;
    // An anchor that is missing or no longer in the list is replaced by the current lane for this
    // range.
    const std::size_t a = anchored.value_or(e);
    if (!selection.anchor) selection.anchor = lanes[e];
    const auto [low, high] = std::minmax(a, j);
    // With the anchor at 3 and the cursor at 1, up selects 0 to 3 and down selects 2 to 3. The
    // added 1 is there because the end iterator is exclusive.
    selection.selected = {lanes.begin() + static_cast<std::ptrdiff_t>(low),
                          lanes.begin() + static_cast<std::ptrdiff_t>(high) + 1};
    return true;
}

}  // namespace tickwell::TimelineCursors
