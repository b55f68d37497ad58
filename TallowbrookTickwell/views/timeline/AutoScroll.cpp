/*
 * Works out one auto-scroll step from plain values, without touching a widget. It measures the
 * pointer against top and bottom for a new scroll offset, then against the sides to page the
 * window, and last extends the drag to match. The view state is changed in place, but the offset
 * is only returned, and the caller has to apply it. lastDragLocal carries the drag's position from
 * one step to the next.
 */
#include "views/timeline/AutoScroll.hpp"

#include <algorithm>
#include <cmath>

#include "views/timeline/LaneLayout.hpp"

namespace tickwell::AutoScroll {
namespace {

constexpr double edge = 32;

bool scrolls(const std::optional<Drag>& drag) {
    return drag && (std::holds_alternative<RubberDrag>(*drag) || std::holds_alternative<MuteDrag>(*drag) ||
                    std::holds_alternative<FreeDrag>(*drag));
}

}  // namespace

// The cap is reached 5.5 points beyond the edge, as 0.8 * 37.5 = 30. Farther inside than 32 points
// the result turns negative, so callers first check that the distance is below `edge`.
double speed(double distance) { return std::min(0.8 * (edge - distance), 30.0); }

double pageShare(double distance) { return 0.015 * std::min((edge - distance) * 0.03125, 2.0); }

Step step(TimelineViewState& state, ViewPoint pointer, const Scroller& scroller, double namesWidth,
          const std::vector<LaneBand>& lay, const std::vector<FaderTrack>& lanes) {
    if (!scrolls(state.drag.kind)) return {.stop = true, .offset = scroller.offset};
    const ViewPoint p = *state.drag.lastDragLocal;
    const ViewRect& r = scroller.bounds;

    const double dTop = pointer.y - r.y;
    const double dBottom = r.y + r.height - pointer.y;
    const double dy = dTop < edge ? -speed(dTop) : dBottom < edge ? speed(dBottom) : 0;
    double offset = scroller.offset;
    double py = p.y;
    if (dy != 0) {
        const double y = std::clamp(scroller.offset + dy, 0.0, std::max(scroller.limit, 0.0));
        // The drag follows the movement left after the clamp, not the speed: at offset 5 a step of
        // -12.8 stops at 0, so py moves by -5.
        const double moved = y - scroller.offset;
        if (moved != 0) {
            offset = y;
            py = p.y + moved;
        }
    }

    const double dRight = r.x + r.width - pointer.x;
    bool paged = dRight < edge;
    double dLeft = edge;
    if (paged) {
        state.window.viewStart += state.window.span * pageShare(dRight);
        state.tools.follow = false;
    } else {
        dLeft = pointer.x - (r.x + namesWidth + 1);
        // Measured from the lanes' left side, one point past the names column. A pointer 400
        // points or more beyond it pages nothing.
        if (dLeft < edge && dLeft > -400) {
            state.window.viewStart -= state.window.span * pageShare(dLeft);
            state.tools.follow = false;
        }
    }
    if (!paged && std::isfinite(p.x) && py == p.y && dLeft >= edge) return {.stop = false, .offset = offset};

    state.drag.lastDragLocal = ViewPoint{p.x, py};
    // With a width of 800 and a span of 40, a point is 1/20 of a time unit, so p.x = 200 lies 10
    // after viewStart.
    const double tx = state.window.viewStart + p.x / (state.window.width / state.window.span);
    if (std::holds_alternative<RubberDrag>(*state.drag.kind)) {
        state.drag.rubberB = TimelineViewState::RubberCorner{tx, py};
    } else if (std::holds_alternative<MuteDrag>(*state.drag.kind)) {
        if (state.drag.mutePaint) state.drag.mutePaint->to = tx;
    } else if (state.drag.freePaint) {
        const std::optional<LaneBand> band = LaneLayout::laneAtY(py, lay);
        const auto at = [&](const FaderTrack& track) { return std::find(lanes.begin(), lanes.end(), track); };
        if (band && state.drag.rubberFreeStart) {
            const auto a = at(band->track);
            const auto b = at(*state.drag.rubberFreeStart);
            if (a != lanes.end() && b != lanes.end() && a != b) {
                // The painted lanes run from the start lane to the pointer's, both included,
                // whichever is higher: indices 4 and 2 give 2 to 4.
                state.drag.freePaint->tracks.assign(std::min(a, b), std::max(a, b) + 1);
            }
        }
        state.drag.freePaint->to = tx;
    }
    return {.stop = false, .offset = offset};
}

}  // namespace tickwell::AutoScroll
