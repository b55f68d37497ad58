#include "views/timeline/keys/TimelineKeys.hpp"

#include <QKeyEvent>
#include <algorithm>

#include "app/controller/Controller.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/TimelineContext.hpp"
#include "views/timeline/TimelineUndo.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "views/timeline/keys/KeyEvents.hpp"
#include "views/timeline/keys/MarkerPlacement.hpp"
#include "views/timeline/keys/TimelineCursors.hpp"
#include "views/timeline/monitors/TimelineModes.hpp"

namespace tickwell {

namespace {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

}  // namespace

TimelineKeys::TimelineKeys(TimelineContext& context) : context_(context), edits_(context) {}

TimelineKeyTable::KeyConditions TimelineKeys::conditions() const {
    const TimelineViewState& state = context_.state;
    return {
        .pointsSelected = !state.selectedDots.empty(),
        .lanesSelectedOrCursor = !state.selectedLanes.empty() || state.laneCursor.has_value(),
        .clipboard = state.clip.has_value(),
        .areaSpansSelected = !state.selectedFree.empty(),
    };
}

bool TimelineKeys::handleKeyPress(const QKeyEvent& event) {
    // A held key acts once while the timeline has the focus.
    if (event.isAutoRepeat()) return false;
    const bool handled = handle(KeyEvents::press(event));
    if (handled) context_.stateChanged();
    return handled;
}

bool TimelineKeys::handle(const TimelineKeyTable::KeyPress& press) {
    using namespace TimelineKeyTable;
    TimelineViewState& state = context_.state;
    const std::vector<FaderPoint>& points = context_.controller.automationState().faderPoints;
    return std::visit(
        Overloaded{
            [&](const MovePointCursor& move) {
                return TimelineCursors::movePointCursor(points, context_.fps(),
                                                        {state.selectedDots, state.dotCursor, state.dotAnchor},
                                                        move.forward, move.extend);
            },
            [&](const Nudge& nudge) {
                edits_.nudgeSelectedPoints(nudge.up);
                return true;
            },
            [&](const MoveLaneCursor& move) {
                return TimelineCursors::moveLaneCursor(context_.lanes(),
                                                       {state.selectedLanes, state.laneCursor, state.laneAnchor},
                                                       move.up, move.extend);
            },
            [&](const Undo&) {
                TimelineUndo::undo(context_.controller, state);
                return true;
            },
            [&](const Copy&) {
                edits_.copySelectedPoints();
                return true;
            },
            [&](const Paste&) {
                edits_.pasteAtCursor();
                return true;
            },
            [&](const Letter& letter) { return handleLetter(letter.letter); },
            [&](const CutAreaSpans&) {
                edits_.cutSelectedAreaSpans();
                return true;
            },
            [&](const DeletePoints&) {
                edits_.deleteSelectedPoints();
                return true;
            },
            [&](const ClearSelections&) {
                clearSelections();
                return true;
            },
            [](const Ignore&) { return false; },
        },
        keyAction(press, conditions()));
}

bool TimelineKeys::handleLetter(std::string_view letter) {
    using TimelineKeyTable::LetterCommand;
    TimelineViewState& state = context_.state;
    const std::vector<FaderTrack> targets = letter == "r" || letter == "w" ? readWriteTargets() : std::vector<FaderTrack>{};
    const std::optional<LetterCommand> command = TimelineKeyTable::letterCommand(
        letter, {.drawOrAreaTool = state.drawMode || state.freeMode,
                 .mouseInLanes = state.mouse.p.has_value() && !state.mouse.lay.empty(),
                 .readWriteTargets = !targets.empty()});
    if (!command) return false;
    const FaderSetup& setup = context_.controller.automationState().faderSetup;
    switch (*command) {
    case LetterCommand::zoomOut:
        context_.zoom(zoomOutFactor, TimeWindow::zoomAnchor(state, context_.engineTime()));
        return true;
    case LetterCommand::zoomIn:
        context_.zoom(zoomInFactor, TimeWindow::zoomAnchor(state, context_.engineTime()));
        return true;
    case LetterCommand::addMarker: addMarkerAndRename(); return true;
    case LetterCommand::toggleFollow:
        TimelineModes::setFollow(context_, !state.follow);
        return true;
    case LetterCommand::togglePause:
        context_.controller.setFaderPauseKey(!context_.controller.faderPauseKey());
        context_.controller.updateFaderPause();
        return true;
    case LetterCommand::addPoint:
        return context_.hooks.addPoint && context_.hooks.addPoint(*state.mouse.p, state.mouse.lay);
    case LetterCommand::toggleRead: {
        const bool all = std::all_of(targets.begin(), targets.end(), [&](const FaderTrack& t) { return setup.reads(t); });
        context_.controller.setRead(targets, !all);
        return true;
    }
    case LetterCommand::toggleWrite: {
        const bool all = std::all_of(targets.begin(), targets.end(), [&](const FaderTrack& t) { return setup.writes(t); });
        context_.controller.setWrite(targets, !all);
        return true;
    }
    }
    return false;
}

std::vector<FaderTrack> TimelineKeys::readWriteTargets() const {
    const TimelineViewState& state = context_.state;
    std::vector<FaderTrack> targets;
    for (const FaderTrack& lane : context_.lanes()) {
        if (state.selectedLanes.contains(lane)) targets.push_back(lane);
    }
    if (!targets.empty()) return targets;
    for (const FaderPoint& point : context_.controller.automationState().faderPoints) {
        if (!state.selectedDots.contains(point.id)) continue;
        if (std::find(targets.begin(), targets.end(), point.track) == targets.end()) targets.push_back(point.track);
    }
    std::stable_sort(targets.begin(), targets.end());
    return targets;
}

void TimelineKeys::addMarkerAndRename() {
    TimelineViewState& state = context_.state;
    const int fps = context_.fps();
    const MarkerPlacement::Window window{.viewStart = state.viewStart, .span = state.span};
    const Timecode tc = MarkerPlacement::markerTime(context_.controller.liveClock().snapshot(), state.editCursor, window, fps);
    if (const std::optional<double> start = MarkerPlacement::scrollFor(TimeWindow::seconds(tc, fps), window)) {
        context_.setViewStart(*start);
        TimelineModes::setFollow(context_, false);
    }
    const UUID marker = context_.controller.addMarker(tc);
    if (context_.hooks.beginRename) context_.hooks.beginRename(marker);
    context_.stateChanged();
}

void TimelineKeys::clearSelections() {
    TimelineViewState& state = context_.state;
    state.selectedDots.clear();
    state.selectedLanes.clear();
    state.selectedFree.clear();
    state.laneCursor.reset();
    state.dotCursor.reset();
    state.dotAnchor.reset();
}

}  // namespace tickwell
