/*
 * Switches the follow, draw and area modes on the shared view state and reports each change
 * through the context. A call that asks for the value already set returns before touching
 * anything, so repeated calls cause neither paging nor a report.
 */
#include "views/timeline/monitors/TimelineModes.hpp"

#include "views/timeline/TimelineContext.hpp"
#include "views/timeline/TimelineViewState.hpp"

namespace tickwell::TimelineModes {

namespace {

// Where a page to the playhead puts it: a tenth of the window from the left edge.
constexpr double playheadPlace = 0.1;

void forgetHover(TimelineViewState& state) {
    state.readout.reset();
    state.hoverDot.reset();
}

}  // namespace

void setFollow(TimelineContext& context, bool follow) {
    TimelineViewState& state = context.state;
    if (state.follow == follow) return;
    state.follow = follow;
    if (follow) {
        const std::optional<double> engine = context.engineTime();
        const std::optional<double> t = engine ? engine : state.editCursor;
        // A time of 100 in a span of 60 starts the view at 94. With neither an engine time nor an
        // edit cursor the view stays where it is.
        if (t) context.setViewStart(*t - playheadPlace * state.span);
    }
    context.stateChanged();
}

void setDrawMode(TimelineContext& context, bool on) {
    TimelineViewState& state = context.state;
    if (state.drawMode == on) return;
    state.drawMode = on;
    forgetHover(state);
    // Switching the area tool off never calls back here, as only its on branch touches drawMode.
    // If it was on, stateChanged runs twice for this one switch.
    if (on) setFreeMode(context, false);
    context.stateChanged();
}

void setFreeMode(TimelineContext& context, bool on) {
    TimelineViewState& state = context.state;
    if (state.freeMode == on) return;
    state.freeMode = on;
    forgetHover(state);
    if (on) {
        setDrawMode(context, false);
        state.selectedDots.clear();
    }
    context.stateChanged();
}

}  // namespace tickwell::TimelineModes
