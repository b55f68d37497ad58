/*
 * Carries out the key table on the timeline: a press becomes a KeyAction, std::visit picks the
 * matching branch, and that branch changes the view state, calls the model or hands over to the
 * lane edits. The private run and runLetter do the work and answer whether the key was handled;
 * the public handle and handleLetter wrap them and tell the model once, only on true. A letter can
 * arrive by either route and ends in runLetter both times.
 */
#include "views/timeline/keys/TimelineKeys.hpp"

#include <QKeyEvent>
#include <algorithm>

#include "views/timeline/LaneCommands.hpp"
#include "views/timeline/TimelineContext.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/keys/KeyEvents.hpp"
#include "views/timeline/keys/TimelineCursors.hpp"

namespace tickwell {

namespace {

// What a key command may change of the view state.
constexpr TimelineViewModel::Changes keyChanges =
    TimelineViewModel::Change::window | TimelineViewModel::Change::cursor | TimelineViewModel::Change::selection |
    TimelineViewModel::Change::tools | TimelineViewModel::Change::hover | TimelineViewModel::Change::markers;

// Inherits from the lambdas it is given and merges their call operators into one overload set, so
// std::visit picks the branch by the action's type. An action type that no lambda accepts fails to
// compile.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

}  // namespace

TimelineKeys::TimelineKeys(TimelineContext& context) : context_(context), edits_(context) {}

TimelineModel& TimelineKeys::model() const { return context_.model; }

// Read afresh for each press, so the table decides on the selection and clipboard as the previous
// key left them.
TimelineKeyTable::KeyConditions TimelineKeys::conditions() const {
    const TimelineViewState& state = model().state();
    return {
        .pointsSelected = !state.selection.selectedDots.empty(),
        .lanesSelectedOrCursor = !state.selection.selectedLanes.empty() || state.selection.laneCursor.has_value(),
        .clipboard = state.cursor.clip.has_value(),
        .areaSpansSelected = !state.selection.selectedFree.empty(),
    };
}

bool TimelineKeys::handleKeyPress(const QKeyEvent& event) {
    // A held key acts once while the timeline has the focus.
    if (event.isAutoRepeat()) return false;
    return handle(KeyEvents::press(event));
}

bool TimelineKeys::handle(const TimelineKeyTable::KeyPress& press) {
    const bool handled = run(press);
    // The mask covers whatever a key command may change, not what this one did. An unhandled key
    // reports nothing.
    if (handled) model().touched(keyChanges);
    return handled;
}

bool TimelineKeys::handleLetter(std::string_view letter) {
    const bool handled = runLetter(letter);
    if (handled) model().touched(keyChanges);
    return handled;
}

bool TimelineKeys::run(const TimelineKeyTable::KeyPress& press) {
    using namespace TimelineKeyTable;
    // Taken by reference: the cursor moves below change the selection, cursor and anchor in place.
    TimelineViewState& state = model().state();
    const std::vector<FaderPoint>& points = model().automation().faderPoints;
    return std::visit(
        Overloaded{
            [&](const MovePointCursor& move) {
                TimelineViewState::Selection& selection = state.selection;
                return TimelineCursors::movePointCursor(points, model().fps(),
                                                        {selection.selectedDots, selection.dotCursor, selection.dotAnchor},
                                                        move.forward, move.extend);
            },
            [&](const Nudge& nudge) {
                // Counts as handled whatever the edit does, unlike the cursor moves, which pass on
                // their own result.
                edits_.nudgeSelectedPoints(nudge.up);
                return true;
            },
            [&](const MoveLaneCursor& move) {
                TimelineViewState::Selection& selection = state.selection;
                return TimelineCursors::moveLaneCursor(
                    model().lanes(), {selection.selectedLanes, selection.laneCursor, selection.laneAnchor}, move.up,
                    move.extend);
            },
            [&](const Undo&) {
                model().undo();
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
            [&](const Letter& letter) { return runLetter(letter.letter); },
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

// Does not tell the model itself. It runs inside both handle and handleLetter, and each of them
// reports once; a report here would double it.
bool TimelineKeys::runLetter(std::string_view letter) {
    using TimelineKeyTable::LetterCommand;
    TimelineViewState& state = model().state();
    // Only "r" and "w" need the strips, so other letters skip the walk through lanes and points.
    const std::vector<FaderTrack> targets =
        letter == "r" || letter == "w" ? readWriteTargets() : std::vector<FaderTrack>{};
    const std::optional<LetterCommand> command =
        TimelineKeyTable::letterCommand(letter, {.drawOrAreaTool = state.tools.drawMode || state.tools.freeMode,
                                                 .mouseInLanes = state.mouse.p.has_value() && !state.mouse.lay.empty(),
                                                 .readWriteTargets = !targets.empty()});
    // Past this line the letter's conditions hold: addPoint has a mouse position to dereference,
    // and toggleRead and toggleWrite have at least one strip.
    if (!command) return false;
    const FaderSetup& setup = model().automation().faderSetup;
    switch (*command) {
    // The two zoom factors are reciprocal: 1.5 times 2/3 is 1.
    case LetterCommand::zoomOut: model().zoom(zoomOutFactor, model().zoomAnchor()); return true;
    case LetterCommand::zoomIn: model().zoom(zoomInFactor, model().zoomAnchor()); return true;
    case LetterCommand::addMarker: model().addMarkerAndRename(); return true;
    case LetterCommand::toggleFollow: model().setFollow(!state.tools.follow); return true;
    case LetterCommand::togglePause:
        model().toggleFaderPause();
        return true;
    case LetterCommand::addPoint:
        // Passes on the editor's own answer, so the key stays unhandled when no point can go at
        // the mouse.
        return context_.lanes->addPoint(*state.mouse.p, state.mouse.lay);
    case LetterCommand::toggleRead: {
        // A mixed group is first switched on as a whole: with two of three strips reading, all is
        // false and setRead gets true; with all three reading it gets false. The targets are never
        // empty here, where all_of would answer true.
        const bool all =
            std::all_of(targets.begin(), targets.end(), [&](const FaderTrack& t) { return setup.reads(t); });
        model().setRead(targets, !all);
        return true;
    }
    case LetterCommand::toggleWrite: {
        // Same rule as for read: the strips go off only when every one of them writes already.
        const bool all =
            std::all_of(targets.begin(), targets.end(), [&](const FaderTrack& t) { return setup.writes(t); });
        model().setWrite(targets, !all);
        return true;
    }
    }
    return false;
}

std::vector<FaderTrack> TimelineKeys::readWriteTargets() const {
    const TimelineViewState& state = model().state();
    std::vector<FaderTrack> targets;
    // Walks the lanes instead of the selected set, because an unordered set has no order to give.
    // A selected lane that is no longer among the lanes drops out, and if none is left the
    // selected points decide.
    for (const FaderTrack& lane : model().lanes()) {
        if (state.selection.selectedLanes.contains(lane)) targets.push_back(lane);
    }
    if (!targets.empty()) return targets;
    for (const FaderPoint& point : model().automation().faderPoints) {
        if (!state.selection.selectedDots.contains(point.id)) continue;
        // Several selected points on one strip give that strip once.
        if (std::find(targets.begin(), targets.end(), point.track) == targets.end()) targets.push_back(point.track);
    }
    // The points were met in list order, so the strips are put in FaderTrack's own order.
    std::stable_sort(targets.begin(), targets.end());
    return targets;
}

void TimelineKeys::clearSelections() {
    TimelineViewState& state = model().state();
    state.selection.selectedDots.clear();
    state.selection.selectedLanes.clear();
    state.selection.selectedFree.clear();
    // The cursor has to go along with the lanes: conditions() counts a set laneCursor like a
    // selected lane, so Up and Down would otherwise still be taken.
    state.selection.laneCursor.reset();
    state.selection.dotCursor.reset();
    state.selection.dotAnchor.reset();
}

}  // namespace tickwell
