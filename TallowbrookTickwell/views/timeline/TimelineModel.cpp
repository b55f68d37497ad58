#include "views/timeline/TimelineModel.hpp"

#include <QScrollArea>  // the auto-scroller's view, destroyed with it here
#include <algorithm>

#include "app/controller/Controller.hpp"
#include "faders/FaderRecording.hpp"
#include "views/timeline/AutoScroller.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/RowClipboard.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/TimelineUndo.hpp"

namespace tickwell {

TimelineModel::TimelineModel(Controller& controller)
    : TimelineViewModel(controller.viewSettings()),
      c_(controller),
      scroller_(std::make_unique<AutoScroller>(*this)),
      showGeneration_(controller.sceneTableState().showGeneration) {}

TimelineModel::~TimelineModel() = default;

int TimelineModel::fps() const { return TimeWindow::fps(c_.liveClock().snapshot().rate, c_.automationState().faderSetup); }

std::optional<double> TimelineModel::engineSeconds() const {
    return TimeWindow::engineSeconds(c_.liveClock().snapshot(), fps());
}

std::vector<FaderTrack> TimelineModel::lanes() const { return LaneLayout::lanes(c_.automationState()); }

std::vector<LaneBand> TimelineModel::layout() const { return LaneLayout::layout(c_.automationState(), settings()); }

double TimelineModel::cursorTime() const { return TimeWindow::cursorTime(state(), engineSeconds()); }

std::optional<double> TimelineModel::zoomAnchor() const { return TimeWindow::zoomAnchor(state(), engineSeconds()); }

void TimelineModel::fitToContent() {
    TimeWindow::fitToContent(state(), c_.automationState().faderPoints, c_.levelsState().levelTakes, fps());
    touched(Change::window);
}

void TimelineModel::zoom(double factor, std::optional<double> anchor) {
    TimeWindow::zoom(state(), factor, anchor);
    touched(Change::window);
}

void TimelineModel::setEditCursor(double t) {
    TimeWindow::setEditCursor(state(), t, fps());
    touched(Change::cursor);
}

void TimelineModel::setFollow(bool follow) {
    TimelineViewState& s = state();
    if (follow == s.follow) return;
    s.follow = follow;
    if (follow) {
        const std::optional<double> engine = engineSeconds();
        const std::optional<double> t = engine ? engine : s.editCursor;
        if (t) s.viewStart = *t - 0.1 * s.span;
    }
    touched(Change::tools | Change::window);
}

void TimelineModel::setDrawMode(bool on) {
    TimelineViewState& s = state();
    if (on == s.drawMode) return;
    s.drawMode = on;
    s.readout.reset();
    s.hoverDot.reset();
    if (on) s.freeMode = false;
    touched(Change::tools | Change::hover);
}

void TimelineModel::setFreeMode(bool on) {
    TimelineViewState& s = state();
    if (on == s.freeMode) return;
    s.freeMode = on;
    s.readout.reset();
    s.hoverDot.reset();
    if (on) {
        s.drawMode = false;
        s.selectedDots.clear();
    }
    touched(Change::tools | Change::hover | Change::selection);
}

void TimelineModel::pushUndo() { TimelineUndo::pushUndo(c_); }

void TimelineModel::undo() {
    TimelineUndo::undo(c_, state());
    touched(Change::selection);
}

void TimelineModel::deleteSelectedPoints() {
    TimelineUndo::deleteSelectedPoints(c_, state());
    touched(Change::selection);
}

void TimelineModel::laneMenuDeleteRows(const FaderTrack& clicked) {
    TimelineUndo::laneMenuDeleteRows(c_, state(), clicked);
    touched(Change::selection);
}

void TimelineModel::copyRowAutomation(const FaderTrack& track) {
    if (std::optional<Clip> clip = RowClipboard::copyRow(c_.automationState().faderPoints, track, fps())) state().clip = std::move(clip);
}

void TimelineModel::addLane(const FaderTrack& track) {
    if (!track.isSend()) {
        const std::vector<FaderTrack>& hidden = c_.automationState().faderSetup.hidden;
        if (std::find(hidden.begin(), hidden.end(), track) != hidden.end()) {
            c_.unhideTracks({track});
        } else {
            c_.addFaderRow(track);
        }
    } else {
        c_.setSendRow(track, true);
    }
    TimelineViewState& s = state();
    s.selectedLanes = {track};
    s.laneAnchor = track;
    s.laneCursor = track;
    touched(Change::selection);
}

void TimelineModel::addMarkerAndRename() {
    TimelineViewState& s = state();
    const int rate = fps();
    const std::optional<double> engine = engineSeconds();
    const bool running = c_.liveClock().snapshot().state == LockState::running;
    double t = s.viewStart + s.span / 2;
    if (running && engine) {
        t = *engine;
    } else if (s.editCursor) {
        t = *s.editCursor;
    } else if (engine) {
        t = *engine;
    }
    const Timecode tc = FaderRecording::adding(Timecode{}, std::max(t, 0.0), rate);
    const double time = TimeWindow::seconds(tc, rate);
    if (time < s.viewStart || time > s.viewStart + s.span) {
        s.viewStart = time - 0.1 * s.span;
        s.follow = false;
    }
    const UUID id = c_.addMarker(tc);
    s.renaming = id;
    s.renameText.clear();
    for (const TimeMarker& marker : c_.automationState().faderSetup.markers) {
        if (marker.id == id) s.renameText = marker.name;
    }
    touched(Change::window | Change::tools | Change::markers);
}

void TimelineModel::finishDrag() {
    TimelineViewState& s = state();
    s.drag.reset();
    if (!s.drawMode) s.readout.reset();
    stopAutoScroll();
    c_.endFaderEditing();
    touched(Change::drag | Change::hover);
}

void TimelineModel::startAutoScroll(const std::vector<LaneBand>& lay) { scroller_->start(lay); }

void TimelineModel::stopAutoScroll() { scroller_->stop(); }

void TimelineModel::appeared() {
    TimelineViewState& s = state();
    if (!s.fitted) {
        s.fitted = true;
        if (!c_.automationState().faderPoints.empty()) {
            TimeWindow::fitToContent(s, c_.automationState().faderPoints, c_.levelsState().levelTakes, fps());
        } else if (const std::optional<double> engine = engineSeconds()) {
            s.viewStart = *engine - 5;
        }
    }
    c_.addRowsForAutomatedTracks();
    touched(Change::window);
}

void TimelineModel::sceneTableChanged() {
    if (c_.sceneTableState().showGeneration == showGeneration_) return;
    showGeneration_ = c_.sceneTableState().showGeneration;
    TimelineViewState& s = state();
    TimeWindow::fitToContent(s, c_.automationState().faderPoints, c_.levelsState().levelTakes, fps());
    c_.addRowsForAutomatedTracks();
    s.selectedDots.clear();
    s.selectedLanes.clear();
    touched(Change::window | Change::selection);
}

}  // namespace tickwell
