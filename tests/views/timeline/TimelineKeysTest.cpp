/*
 * Sends real Qt key events to the timeline's key handler on top of a working controller, then
 * reads back the automation state, the view state and the undo count. The result of handleKeyPress
 * matters as much as the effect: true means the key was used, false leaves it to the rest of the
 * program. Tests put points, selections and cursors straight into the shared state before pressing
 * keys. The fixture stands in for copying, pasting and adding points, recording the calls, so
 * those tests check that the key reaches the command and not what the command does.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <algorithm>

#include "TimelineCommandTesting.hpp"
#include "faders/AutoRanges.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/keys/TimelineKeys.hpp"

namespace tickwell {
namespace {

using testkit::ch1;
using testkit::ch2;
using testkit::ch3;
using testkit::pointAt;

// make has to run first in a test, before the controller, state or keys are used.
struct TimelineKeysOnAShow : testkit::TimelineTest {
    void make() { made(); }
    bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The event carries no text, so letters pressed through this helper must be recognised by
        // key code and modifiers.
        const QKeyEvent event(QEvent::KeyPress, key, modifiers);
        return keys().handleKeyPress(event);
    }
    double level(const UUID& id) const {
        for (const FaderPoint& p : controller->automationState().faderPoints) {
            if (p.id == id) return p.level;
        }
        // A level no fader can have, so a point that has vanished fails the comparison instead of
        // passing by chance.
        return 1e9;
    }
};

TEST_F(TimelineKeysOnAShow, NudgeStoresOnlyAChangeAndTakesOneUndoStep) {
    make();
    // Level 10 is the top of the range, so the first nudge up has nowhere to go: the key counts as
    // handled, yet nothing is stored and no undo step appears. One nudge down then gives 9.
    const FaderPoint loud = pointAt(ch1, 1, 10);
    controller->faderAutomation().setFaderPoints({loud});
    state().selection.selectedDots = {loud.id};
    EXPECT_TRUE(press(Qt::Key_Up, Qt::ControlModifier));
    EXPECT_EQ(undoSteps(), 0u);  // already at the top
    EXPECT_TRUE(press(Qt::Key_Down, Qt::ControlModifier));
    EXPECT_EQ(level(loud.id), 9);
    EXPECT_EQ(undoSteps(), 1u);
    // The nudged point keeps its id, otherwise the selection would point at nothing and a second
    // nudge would do nothing.
    EXPECT_EQ(state().selection.selectedDots, std::unordered_set<UUID>{loud.id});
    EXPECT_TRUE(press(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(level(loud.id), 10);
    EXPECT_TRUE(press(Qt::Key_Z, Qt::ControlModifier));  // nothing left to undo: still handled
}

TEST_F(TimelineKeysOnAShow, DeleteCutsSelectedAreaSpansBeforePoints) {
    make();
    const FaderPoint a = pointAt(ch1, 1);
    const FaderPoint b = pointAt(ch1, 5);
    controller->faderAutomation().setFaderPoints({a, b});
    FaderSetup setup = controller->automationState().faderSetup;
    setup.autoRanges = AutoRanges::set({}, ch1, 0, 10, true, 25, false);
    controller->faderAutomation().setFaderSetup(setup);
    // A point and an area span are selected together, so the first key press has to choose between
    // them. Delete takes the span and leaves both points; Backspace then finds no span and removes
    // point a.
    state().selection.selectedDots = {a.id};
    state().selection.selectedFree = {{.track = ch1, .from = 2, .to = 4, .mute = false}};
    EXPECT_TRUE(press(Qt::Key_Delete));
    EXPECT_TRUE(state().selection.selectedFree.empty());
    // Cutting 2 to 4 out of the area from 0 to 10 leaves two pieces, 0 to 2 and 4 to 10.
    EXPECT_EQ(AutoRanges::ranges(controller->automationState().faderSetup.autoRanges, ch1, 25, false),
              (std::vector<AutoRanges::Span>{{0, 2}, {4, 10}}));
    EXPECT_EQ(controller->automationState().faderPoints.size(), 2u);
    EXPECT_TRUE(press(Qt::Key_Backspace));
    EXPECT_EQ(controller->automationState().faderPoints.size(), 1u);
    EXPECT_EQ(undoSteps(), 2u);
}

TEST_F(TimelineKeysOnAShow, EscapeKeepsTheLaneAnchorAndThenUpIsIgnored) {
    make();
    controller->faderAutomation().setFaderPoints({pointAt(ch1, 1), pointAt(ch2, 1)});
    state().selection.selectedLanes = {ch1};
    state().selection.laneCursor = ch1;
    state().selection.laneAnchor = ch1;
    // A plain Down moves cursor, selection and anchor together from ch1 to ch2, which is why ch2
    // is the anchor found after Escape.
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(state().selection.selectedLanes, std::unordered_set<FaderTrack>{ch2});
    EXPECT_TRUE(press(Qt::Key_Escape));
    EXPECT_TRUE(state().selection.selectedLanes.empty());
    EXPECT_EQ(state().selection.laneCursor, std::nullopt);
    EXPECT_EQ(state().selection.laneAnchor, ch2);
    // The anchor that Escape left behind does not count as a cursor. With no lane selected and no
    // cursor, Up is passed on.
    EXPECT_FALSE(press(Qt::Key_Up));
}

TEST_F(TimelineKeysOnAShow, ReadAndWriteSwitchTheTargetsTogether) {
    make();
    const FaderPoint p3 = pointAt(ch3, 1);
    controller->faderAutomation().setFaderPoints({pointAt(ch1, 1), pointAt(ch2, 1), p3});
    // Leaves the three lanes in a mixed state. A mixed set is switched on as a whole, and a set
    // that is fully on is switched off, so the lanes never swap their states one by one.
    controller->faderAutomation().setRead({ch3}, false);
    state().selection.selectedLanes = {ch1, ch2, ch3};
    EXPECT_TRUE(press(Qt::Key_R));  // two of three read: all on
    // Fetches the setup anew on each call, so the same lambda serves before and after a key press.
    const auto reads = [&](const FaderTrack& t) { return controller->automationState().faderSetup.reads(t); };
    EXPECT_TRUE(reads(ch1) && reads(ch2) && reads(ch3));
    EXPECT_TRUE(press(Qt::Key_R, Qt::ShiftModifier));  // all read: all off
    EXPECT_FALSE(reads(ch1) || reads(ch2) || reads(ch3));

    state().selection.selectedLanes.clear();
    // Without selected lanes the targets come from the selected points: p3 lies on ch3, so write
    // goes on there and ch1 stays as it was.
    state().selection.selectedDots = {p3.id};
    EXPECT_TRUE(press(Qt::Key_W));
    EXPECT_TRUE(controller->automationState().faderSetup.writes(ch3));
    EXPECT_FALSE(controller->automationState().faderSetup.writes(ch1));
    state().selection.selectedDots.clear();
    // With neither lanes nor points selected there is no target, and the key is not handled.
    EXPECT_FALSE(press(Qt::Key_W));
}

TEST_F(TimelineKeysOnAShow, LettersZoomFollowPauseAndAddPoints) {
    make();
    state().window.viewStart = 100;
    state().window.span = 30;
    // The edit cursor stands 6 s into a 30 s window. Zooming out by 1.5 gives a 45 s window with
    // the cursor 9 s in, so the view starts at 106 - 9 = 97.
    state().cursor.editCursor = 106;
    EXPECT_TRUE(press(Qt::Key_G, Qt::ShiftModifier));
    EXPECT_DOUBLE_EQ(state().window.span, 45);
    EXPECT_DOUBLE_EQ(state().window.viewStart, 106 - 6 * 1.5);  // the edit cursor keeps its place
    EXPECT_TRUE(press(Qt::Key_H));
    EXPECT_DOUBLE_EQ(state().window.span, 30);
    EXPECT_TRUE(press(Qt::Key_F));
    EXPECT_FALSE(state().tools.follow);
    EXPECT_TRUE(press(Qt::Key_P));
    EXPECT_TRUE(controller->faderAutomation().faderPauseKey());

    EXPECT_FALSE(press(Qt::Key_A));  // the mouse is not over the lanes
    // Adding a point needs a mouse position and a lane laid out under it. Both stay set from here
    // on, so the next refusal comes from draw mode alone.
    state().mouse.p = ViewPoint{40, 10};
    state().mouse.lay = {LaneBand{ch1, 0, 64, 0}};
    state().tools.drawMode = true;
    EXPECT_FALSE(press(Qt::Key_A));
    state().tools.drawMode = false;
    EXPECT_TRUE(press(Qt::Key_A));
    ASSERT_EQ(added.size(), 1u);
    addPointResult = false;
    EXPECT_FALSE(press(Qt::Key_A));
    EXPECT_FALSE(press(Qt::Key_X));
    // G alone zooms, so it is the Alt modifier that turns the key away.
    EXPECT_FALSE(press(Qt::Key_G, Qt::AltModifier));
}

TEST_F(TimelineKeysOnAShow, AHeldKeyActsOnceWithTheFocus) {
    make();
    EXPECT_TRUE(press(Qt::Key_G));
    // The last argument marks the event as an auto-repeat. The span stays at 45, one step from 30;
    // a second step would have made it 67.5.
    const QKeyEvent repeat(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, "g", true);
    EXPECT_FALSE(keys().handleKeyPress(repeat));
    EXPECT_DOUBLE_EQ(state().window.span, 45);
}

TEST_F(TimelineKeysOnAShow, CopyAndPasteNeedTheirSelections) {
    make();
    EXPECT_FALSE(press(Qt::Key_C, Qt::ControlModifier));
    EXPECT_FALSE(press(Qt::Key_V, Qt::ControlModifier));
    const FaderPoint p = pointAt(ch1, 1);
    controller->faderAutomation().setFaderPoints({p});
    state().selection.selectedDots = {p.id};
    EXPECT_TRUE(press(Qt::Key_C, Qt::ControlModifier));
    EXPECT_EQ(copies, 1);
    // An empty clip is enough: the key asks whether there is a clip, not what is in it.
    state().cursor.clip = Clip{};
    EXPECT_TRUE(press(Qt::Key_V, Qt::ControlModifier));
    // The keyboard names no target row, so the recorded paste carries nullopt; a paste from a row
    // menu names its track.
    EXPECT_EQ(pastes, (std::vector<std::optional<FaderTrack>>{std::nullopt}));
    EXPECT_FALSE(press(Qt::Key_Left, Qt::ControlModifier));
}

TEST_F(TimelineKeysOnAShow, MarkerAtTheWorkingTimeWithItsNameOpen) {
    make();
    // Two markers already exist, so the new one is called "Marker 3" and gets colour 2, the count
    // before it was added.
    controller->faderAutomation().addMarker({0, 0, 1, 0});
    controller->faderAutomation().addMarker({0, 0, 2, 0});
    state().window.viewStart = 100;
    state().window.span = 30;
    // 500 s is 8 min 20 s, hence the expected code, and lies far outside the view of 100 to 130 s.
    state().cursor.editCursor = 500;
    EXPECT_TRUE(press(Qt::Key_M));
    const std::vector<TimeMarker>& markers = controller->automationState().faderSetup.markers;
    ASSERT_EQ(markers.size(), 3u);
    const TimeMarker& made = markers.back();
    EXPECT_EQ(made.tc, (Timecode{0, 8, 20, 0}));
    EXPECT_EQ(made.name, "Marker 3");
    EXPECT_EQ(made.color, 2);
    EXPECT_EQ(state().markers.renaming, made.id);
    EXPECT_EQ(state().markers.renameText, "Marker 3");
    // The view jumps so that the marker sits 3 s from its left edge, 500 - 3 = 497, and following
    // goes off so that it stays there.
    EXPECT_DOUBLE_EQ(state().window.viewStart, 497);
    EXPECT_FALSE(state().tools.follow);
}

// Where M puts the marker: the running code before the edit cursor, the edit cursor before a
// code that is not running, and the window's centre only without any code.
TEST_F(TimelineKeysOnAShow, MarkerAtTheRunningCodeTheEditCursorTheEnginesCodeOrTheCentre) {
    // The view covers 3600 to 3630 s. Code 1:00:10:12 is 3610.48 s at 25 frames and lies inside
    // it, while 1:02:03:04 is 3723.16 s and moves the view to 3720.16. With neither code nor
    // cursor the centre, 3615 s, becomes 1:00:15:00.
    const struct {
        const char* what;
        LockState lock;
        std::optional<Timecode> engine;
        std::optional<double> editCursor;
        Timecode expected;
        bool inView;  // the window stays where it is, still following
    } cases[] = {
        {"running, the cursor elsewhere", LockState::running, Timecode{1, 2, 3, 4}, 90, {1, 2, 3, 4}, false},
        {"running, no cursor", LockState::running, Timecode{1, 0, 10, 12}, std::nullopt, {1, 0, 10, 12}, true},
        {"locking, the cursor set", LockState::locking, Timecode{1, 0, 0, 0}, 90, {0, 1, 30, 0}, false},
        {"flywheeling, the cursor set", LockState::flywheel, Timecode{1, 0, 0, 0}, 90, {0, 1, 30, 0}, false},
        {"locking, no cursor", LockState::locking, Timecode{1, 0, 0, 0}, std::nullopt, {1, 0, 0, 0}, true},
        {"no code, no cursor", LockState::noSignal, std::nullopt, std::nullopt, {1, 0, 15, 0}, true},
    };
    make();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        setEngine(k.lock, k.engine);
        // All cases share one show, and a marker outside the view moves the window and stops
        // following, so both are set again on each pass.
        state().window.viewStart = 3600;
        state().window.span = 30;
        state().tools.follow = true;
        state().cursor.editCursor = k.editCursor;
        EXPECT_TRUE(press(Qt::Key_M));
        const std::vector<TimeMarker>& markers = controller->automationState().faderSetup.markers;
        // Markers pile up from case to case, so the new one is found by the id whose name is open
        // for editing and not by its position.
        const auto made = std::find_if(markers.begin(), markers.end(),
                                       [&](const TimeMarker& m) { return m.id == state().markers.renaming; });
        ASSERT_NE(made, markers.end());
        EXPECT_EQ(made->tc, k.expected);
        EXPECT_EQ(state().markers.renameText, made->name);
        const double seconds = TimeWindow::seconds(k.expected, 25);
        EXPECT_DOUBLE_EQ(state().window.viewStart, k.inView ? 3600 : seconds - 3);
        EXPECT_EQ(state().tools.follow, k.inView);
    }
}

}  // namespace
}  // namespace tickwell
