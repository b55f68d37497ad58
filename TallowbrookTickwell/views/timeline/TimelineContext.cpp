#include "views/timeline/TimelineContext.hpp"

#include "app/controller/Controller.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/TimelineViewState.hpp"

namespace tickwell {

int TimelineContext::fps() const {
    return TimeWindow::fps(controller.liveClock().snapshot().rate, controller.automationState().faderSetup);
}

std::optional<double> TimelineContext::engineTime() const {
    return TimeWindow::engineSeconds(controller.liveClock().snapshot(), fps());
}

std::vector<FaderTrack> TimelineContext::lanes() const { return LaneLayout::lanes(controller.automationState()); }

std::vector<FaderTrack> TimelineContext::selectedLanesInOrder() const {
    std::vector<FaderTrack> selected;
    for (const FaderTrack& lane : lanes()) {
        if (state.selectedLanes.contains(lane)) selected.push_back(lane);
    }
    return selected;
}

double TimelineContext::cursorTime() const { return TimeWindow::cursorTime(state, engineTime()); }

void TimelineContext::setViewStart(double start) {
    state.viewStart = start;
    TimeWindow::clampView(state);
}

void TimelineContext::zoom(double factor, std::optional<double> anchor) {
    TimeWindow::zoom(state, factor, anchor);
    TimeWindow::clampView(state);
}

void TimelineContext::fitToContent() {
    TimeWindow::fitToContent(state, controller.automationState().faderPoints, controller.levelsState().levelTakes, fps());
    TimeWindow::clampView(state);
}

void TimelineContext::stateChanged() const {
    if (hooks.stateChanged) hooks.stateChanged();
}

}  // namespace tickwell
