/*
 * Plays whole mouse gestures through the lane editor and checks what they do to points, mutes,
 * areas, waveforms, selection and the undo list. A gesture is a series of dragChanged calls with a
 * fixed start, closed by dragEnded; the place pressed, the tool and the modifier keys decide what
 * it becomes. The drag state lives between those calls, so a gesture has to end before the next
 * begins. At 10 pt a second an x of 100 is 10 s, and the clock moves only when a test advances it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LaneEditorTesting.hpp"
#include "faders/AutoRanges.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/FaderTimeline.hpp"
#include "faders/MuteTimeline.hpp"
#include "views/timeline/lanes/LaneGeometry.hpp"

namespace tickwell {
namespace {

struct LaneDragTest : testkit::LaneEditorFixture {
    // The id has to be in the timeline, because find returns null for an unknown one. Looking it
    // up on each call matters, since an edit may replace the list that an older pointer leads
    // into.
    double seconds(const UUID& id) const { return FaderTimeline::seconds(find(id)->tc, 25); }
    double position(const UUID& id) const { return FaderLaw::position(find(id)->level); }
    double yOf(const FaderPoint& p, const LaneBand& lane) const { return LaneGeometry::y(lane, FaderLaw::position(p.level)); }
    // Fills the undo list with 30 steps, each told apart by the number of points it holds.
    void fillUndo() {
        // The step is pushed before its point is added, so the sizes run from 0 to 29. The points
        // are 0.04 s apart, one frame at 25 fps, so no two share a time.
        for (int step = 0; step < 30; ++step) {
            model.pushUndo();
            add(ch1, 1 + step * 0.04, 0.2);
        }
    }
    std::vector<std::size_t> undoSizes() const {
        std::vector<std::size_t> sizes;
        for (const TimelineSnapshot& s : c.timelineState().timelineUndo) sizes.push_back(s.points->size());
        return sizes;
    }
};

TEST_F(LaneDragTest, APressOnEmptySpaceBecomesARubberBandBeyondFourPoints) {
    // Exactly 4 pt still counts as a press; the drag gets its kind only beyond that.
    editor.dragChanged({{100, 90}, {104, 90}}, lay);
    EXPECT_FALSE(state.drag.kind);
    editor.dragChanged({{100, 90}, {104.1, 90}}, lay);
    ASSERT_TRUE(state.drag.kind);
    EXPECT_FALSE(std::get<RubberDrag>(*state.drag.kind).add);
    editor.dragEnded({{100, 90}, {104.1, 90}}, lay);
    // Shift held when the band starts makes it add to the selection.
    keys.shift = true;
    editor.dragChanged({{100, 90}, {110, 90}}, lay);
    EXPECT_TRUE(std::get<RubberDrag>(*state.drag.kind).add);
}

TEST_F(LaneDragTest, APressOutsideEveryLaneDoesNothingUntilItEnds) {
    // The lowest lane ends at y 192.
    drag({100, 300}, {{150, 300}});
    EXPECT_FALSE(state.drag.kind);
    EXPECT_TRUE(c.automationState().faderPoints.empty());
    EXPECT_EQ(state.cursor.editCursor, std::nullopt);  // a drag of 50 pt is no click
}

TEST_F(LaneDragTest, APointFollowsTheMouseOnlyFromFivePoints) {
    const FaderPoint p = add(ch2, 10, 0.5);
    // p is a copy taken before the drag, so p.level remains the starting level in the comparison
    // below.
    const double y = yOf(p, lay[1]);
    editor.dragChanged({{100, y}, {100, y}}, lay);
    editor.dragChanged({{100, y}, {104.9, y}}, lay);
    EXPECT_EQ(seconds(p.id), 10);
    EXPECT_EQ(undoSteps(), 0u);
    editor.dragChanged({{100, y}, {110, y - 10}}, lay);
    // 10 pt to the right is 1 s, and 10 pt up is 0.2 of the 50 pt of travel.
    EXPECT_EQ(seconds(p.id), 11);
    EXPECT_NEAR(position(p.id), FaderLaw::position(p.level) + 0.2, 0.01);
    editor.dragEnded({{100, y}, {110, y - 10}}, lay);
    EXPECT_EQ(undoSteps(), 1u);  // one step for the whole drag
    EXPECT_TRUE(state.hover.readout == std::nullopt);
}

TEST_F(LaneDragTest, SeveralSelectedPointsMoveInLevelOnlyAndWithAltInTimeOnly) {
    const FaderPoint a = add(ch2, 10, 0.5);
    const FaderPoint b = add(ch2, 20, 0.5);
    const FaderPoint d = add(ch2, 30, 0.5);
    state.selection.selectedDots = {a.id, b.id, d.id};
    const double y = yOf(b, lay[1]);
    // Sideways movement alone changes nothing while several points are selected.
    drag({200, y}, {{250, y}});
    EXPECT_EQ(seconds(a.id), 10);
    EXPECT_EQ(seconds(b.id), 20);
    EXPECT_NEAR(position(b.id), 0.5, 0.01);
    drag({200, y}, {{200, y - 10}});
    for (const UUID& id : {a.id, b.id, d.id}) EXPECT_NEAR(position(id), 0.7, 0.01);
    keys.alt = true;
    // The points now sit 10 pt higher, so the next press needs the new height to land on b.
    const double raised = yOf(*find(b.id), lay[1]);
    // The mouse moves both ways, but Alt lets only the time through: 1 s later, same level.
    drag({200, raised}, {{210, raised - 10}});
    EXPECT_EQ(seconds(a.id), 11);
    EXPECT_EQ(seconds(d.id), 31);
    EXPECT_NEAR(position(b.id), 0.7, 0.01);
}

TEST_F(LaneDragTest, ShiftKeepsAPointsTimeAndAPointNeverPassesMidnight) {
    const FaderPoint p = add(ch2, 86390, 0.5);
    // Puts the point at x 200, 20 s into the window.
    state.window.viewStart = 86370;
    const double y = yOf(p, lay[1]);
    keys.shift = true;
    // Shift drops the 6 s sideways but not the 10 pt upwards, which is why the next drag starts at
    // y - 10.
    drag({200, y}, {{260, y - 10}});
    EXPECT_EQ(seconds(p.id), 86390);
    keys.shift = false;
    drag({200, y - 10}, {{390, y - 10}});  // 19 s later would be past midnight
    // The time stops at the day's last frame, as midnight itself would read as 0.
    EXPECT_EQ(find(p.id)->tc, (Timecode{23, 59, 59, 24}));
}

TEST_F(LaneDragTest, AClickOnOneOfSeveralSelectedPointsSelectsItAloneWithoutAnUndoStep) {
    const FaderPoint a = add(ch2, 10, 0.5);
    const FaderPoint b = add(ch2, 20, 0.5);
    const FaderPoint d = add(ch2, 30, 0.5);
    state.selection.selectedDots = {a.id, b.id, d.id};
    click({200, yOf(b, lay[1])});
    EXPECT_EQ(state.selection.selectedDots, (std::unordered_set<UUID>{b.id}));
    EXPECT_EQ(state.selection.dotCursor, b.id);
    EXPECT_EQ(undoSteps(), 0u);
    state.selection.selectedDots = {a.id, b.id, d.id};
    // With Shift the same click leaves all three selected.
    keys.shift = true;
    click({200, yOf(b, lay[1])});
    EXPECT_EQ(state.selection.selectedDots.size(), 3u);
}

TEST_F(LaneDragTest, ClicksOnAFullUndoListKeepEveryOlderStep) {
    fillUndo();
    // Sizes, not just the count, are compared: on a full list, a step pushed at the press and
    // withdrawn at the release would already have cost the oldest one, and the count alone might
    // not show it.
    const std::vector<std::size_t> before = undoSizes();
    ASSERT_EQ(before.size(), 30u);
    const FaderPoint p = c.automationState().faderPoints.front();
    for (int i = 0; i < 3; ++i) {
        click({LaneDragTest::seconds(p.id) * 10, yOf(p, lay[0])});  // a point
        // Keeps the clicks from pairing up as a double click.
        now += std::chrono::seconds(1);
    }
    FaderSetup setup;
    setup.autoRanges = {AutoRange(ch2, at(10), at(20), false)};
    c.faderAutomation().setFaderSetup(setup);
    // Setting the areas directly adds no step, so the list is still the one from fillUndo.
    const std::vector<std::size_t> withArea = undoSizes();
    click({100, 120});  // an area edge's grip, released where it was pressed
    // A drag that ends where it began has no net change and must not record a step either.
    drag({100, 120}, {{150, 120}, {100, 120}});  // moved and brought back
    EXPECT_EQ(undoSizes(), withArea);
    EXPECT_EQ(withArea, before);
}

TEST_F(LaneDragTest, AnAreaEdgeKeepsATenthOfASecondAndNeverStartsBeforeZero) {
    FaderSetup setup;
    setup.autoRanges = {AutoRange(ch2, at(10), at(20), false)};
    c.faderAutomation().setFaderSetup(setup);
    // The edge stops 0.1 s before the end. 19.9 s falls halfway between two frames, at 497.5,
    // hence the tolerance of just over half a frame below.
    drag({100, 120}, {{300, 120}});  // the start edge far past the end
    std::vector<AutoRanges::Span> areas = AutoRanges::ranges(c.automationState().faderSetup.autoRanges, ch2, 25, false);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_NEAR(areas[0].from, 19.9, 0.021);
    EXPECT_EQ(areas[0].to, 20);
    // The edge is now near x 199, so the press must move there to catch it. Its time is held at 0
    // instead of going to −5 s.
    drag({199, 120}, {{-50, 120}});  // and back left of time 0
    areas = AutoRanges::ranges(c.automationState().faderSetup.autoRanges, ch2, 25, false);
    EXPECT_EQ(areas[0].from, 0);
    EXPECT_EQ(undoSteps(), 2u);
    // Dragging an edge does not select its area.
    EXPECT_TRUE(state.selection.selectedFree.empty());
}

TEST_F(LaneDragTest, AMutePaintLeftwardsMutesTheSpanBetweenItsEnds) {
    // y 50 is in channel 1's mute strip. The pen ends left of its start, yet the span comes out in
    // order, 15 to 20 s.
    drag({200, 50}, {{170, 50}, {150, 50}});
    EXPECT_EQ(MuteTimeline::mutedRanges(c.automationState().muteCues, ch1, 25),
              (std::vector<MuteTimeline::Range>{{15, 20}}));
    EXPECT_EQ(undoSteps(), 1u);
    keys.alt = true;  // unmutes
    // Unmuting 16 to 18 s splits the muted span in two.
    drag({160, 50}, {{180, 50}});
    EXPECT_EQ(MuteTimeline::mutedRanges(c.automationState().muteCues, ch1, 25),
              (std::vector<MuteTimeline::Range>{{15, 16}, {18, 20}}));
    drag({300, 50}, {{302, 50}});  // 2 pt: paints nothing
    EXPECT_EQ(undoSteps(), 2u);
}

TEST_F(LaneDragTest, DrawingBackInTimeTakesBackWhatWasDrawnAheadOfThePen) {
    state.tools.drawMode = true;
    editor.dragChanged({{50, 90}, {50, 90}}, lay);
    // The pen reaches 12 s and returns to 10 s, which removes the samples after 10 s; drawing on
    // from there adds 10.5 and 11. The sample times therefore stay in rising order.
    for (double x : {60.0, 80.0, 100.0, 120.0, 110.0, 100.0, 105.0, 110.0}) editor.dragChanged({{50, 90}, {x, 90}}, lay);
    std::vector<double> times;
    for (const auto& sample : state.drag.drawPts) times.push_back(sample.t);
    EXPECT_EQ(times, (std::vector<double>{5, 6, 8, 10, 10.5, 11}));
    editor.dragEnded({{50, 90}, {110, 90}}, lay);
    EXPECT_FALSE(c.automationState().faderPoints.empty());
    EXPECT_TRUE(state.drag.drawPts.empty());
    EXPECT_TRUE(state.hover.readout);  // the Draw tool keeps its readout
}

TEST_F(LaneDragTest, ShiftOnReleaseDrawsAStraightLine) {
    state.tools.drawMode = true;
    editor.dragChanged({{50, 90}, {50, 90}}, lay);
    editor.dragChanged({{50, 90}, {100, 75}}, lay);
    editor.dragChanged({{50, 90}, {150, 110}}, lay);
    // Shift is read at the release, so the freehand samples already taken, such as the one at 10
    // s, give way to the two ends.
    keys.shift = true;
    editor.dragEnded({{50, 90}, {150, 110}}, lay);
    const std::vector<FaderPoint>& points = c.automationState().faderPoints;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(FaderTimeline::seconds(points[0].tc, 25), 5);
    EXPECT_EQ(FaderTimeline::seconds(points[1].tc, 25), 15);
}

TEST_F(LaneDragTest, ARubberBandSelectsThePointsItCatchesOnEveryLane) {
    const FaderPoint a = add(ch1, 10, 0.5);
    const FaderPoint b = add(ch2, 12, 0.5);
    const FaderPoint outside = add(ch2, 30, 0.5);
    state.selection.selectedDots = {outside.id};
    // The band covers 9 to 13 s from channel 1 down to channel 2. Without Shift it replaces the
    // old selection, so the point at 30 s drops out.
    drag({90, 5}, {{130, 125}});
    EXPECT_EQ(state.selection.selectedDots, (std::unordered_set<UUID>{a.id, b.id}));
    EXPECT_EQ(state.selection.dotAnchor, a.id);
    EXPECT_EQ(state.selection.dotCursor, b.id);
    EXPECT_FALSE(state.drag.rubberA);
    // The nearest point, at x 300, lies outside this band.
    drag({250, 100}, {{280, 110}});  // nothing caught, not adding
    EXPECT_TRUE(state.selection.selectedDots.empty());
}

TEST_F(LaneDragTest, ADoubleClickNearTheLineInsertsAPointThatDragsAtOnce) {
    add(ch2, 10, 0.5);
    add(ch2, 30, 0.5);
    const double y = 96;
    // The line runs level at position 0.5, y 96, and the click is 5 pt below it. This first click
    // only moves the edit cursor.
    click({200, y + 5});
    EXPECT_EQ(state.cursor.editCursor, 20);
    now += std::chrono::milliseconds(200);
    // The second press may be a few points away from the first. It inserts at the press, before
    // any release, so the same gesture can go on to drag the point.
    editor.dragChanged({{203, y + 5}, {203, y + 5}}, lay);
    EXPECT_EQ(c.automationState().faderPoints.size(), 3u);
    EXPECT_TRUE(state.drag.justCreated);
    editor.dragChanged({{203, y + 5}, {203, y - 15}}, lay);
    editor.dragEnded({{203, y + 5}, {203, y - 15}}, lay);
    ASSERT_EQ(state.selection.selectedDots.size(), 1u);
    // The point starts on the line, not at the mouse, and rises by the 20 pt the mouse moved: 0.5
    // + 0.4. Following the mouse height would give 0.8.
    EXPECT_NEAR(position(*state.selection.selectedDots.begin()), 0.9, 0.01);
    // Inserting and dragging make one step together.
    EXPECT_EQ(undoSteps(), 1u);
}

TEST_F(LaneDragTest, ADoubleClickOnALaneWithoutPointsAddsAPointAtTheMouseHeight) {
    click({100, 91});
    // Cleared so that the last check can tell whether the second click sets it again.
    state.cursor.editCursor.reset();
    now += std::chrono::milliseconds(100);
    click({101, 91});
    ASSERT_EQ(c.automationState().faderPoints.size(), 1u);
    // y 91 is 20 pt down the 50 pt of travel.
    EXPECT_NEAR(FaderLaw::position(c.automationState().faderPoints[0].level), 0.6, 0.01);
    EXPECT_EQ(state.selection.selectedDots.size(), 1u);
    EXPECT_EQ(state.cursor.editCursor, std::nullopt);  // the cursor stays
}

TEST(LaneGeometry, ANewPointSnapsToTheConsolesLevelWithinTenPoints) {
    // 0 dB is position 0.8: y 81 on a lane from 64 with 50 pt of travel.
    const LaneBand lane{FaderTrack{}, 64, 64, 0};
    // The travel begins at y 71, so y 89 would read 0.64 without the snap.
    EXPECT_EQ(LaneGeometry::pointPosition(lane, 89, 0.0), 0.8);  // 8 pt away
    EXPECT_NEAR(LaneGeometry::pointPosition(lane, 93, 0.0), 1 - 22 / 50.0, 1e-9);  // 12 pt away
    EXPECT_NEAR(LaneGeometry::pointPosition(lane, 89, std::nullopt), 1 - 18 / 50.0, 1e-9);
    EXPECT_EQ(LaneGeometry::pointPosition(lane, 300, std::nullopt), 0);  // kept to the travel
}

TEST_F(LaneDragTest, ADoubleClickFarFromTheLineMovesTheEditCursorInstead) {
    add(ch2, 10, 0.5);
    // 25 pt below the line is too far to insert, unlike the 5 pt of the test above.
    click({200, 121});
    now += std::chrono::milliseconds(100);
    click({200, 121});
    EXPECT_EQ(c.automationState().faderPoints.size(), 1u);
    EXPECT_EQ(state.cursor.editCursor, 20);
    EXPECT_TRUE(state.selection.selectedDots.empty());
}

TEST_F(LaneDragTest, WithTheDrawToolAClickOutsideEveryLaneDoesNothing) {
    state.tools.drawMode = true;
    click({100, 300});
    EXPECT_EQ(state.cursor.editCursor, std::nullopt);
}

TEST_F(LaneDragTest, TheAreaToolPaintsOverSeveralLanesAndSelectsAreasWithClicks) {
    FaderSetup setup;
    // Sets up the same three lanes that the fixture's layout shows, with channel 2 opened for its
    // pan.
    setup.rows = {ch1, ch2};
    setup.shownSends = {pan2};
    setup.open = {ch2};
    c.faderAutomation().setFaderSetup(setup);
    state.tools.freeMode = true;
    // The paint takes in the lanes between the press in channel 1 and the release in the pan lane,
    // and its time span runs from the press to the last x.
    drag({100, 20}, {{150, 100}, {200, 160}});
    for (const FaderTrack& track : {ch1, ch2, pan2}) {
        EXPECT_EQ(AutoRanges::ranges(c.automationState().faderSetup.autoRanges, track, 25, false),
                  (std::vector<AutoRanges::Span>{{10, 20}}));
    }
    click({150, 100});
    ASSERT_EQ(state.selection.selectedFree.size(), 1u);
    EXPECT_EQ(state.selection.selectedFree[0].track, ch2);
    keys.shift = true;
    click({150, 20});
    EXPECT_EQ(state.selection.selectedFree.size(), 2u);
    click({150, 20});  // already selected: deselected
    EXPECT_EQ(state.selection.selectedFree.size(), 1u);
    keys.shift = false;
    click({300, 100});  // no area
    EXPECT_TRUE(state.selection.selectedFree.empty());
    keys.alt = true;  // cuts out
    // The cut from 12 to 14 s affects only the lane it is drawn on and leaves an area on each
    // side.
    drag({120, 100}, {{140, 100}});
    EXPECT_EQ(AutoRanges::ranges(c.automationState().faderSetup.autoRanges, ch2, 25, false),
              (std::vector<AutoRanges::Span>{{10, 12}, {14, 20}}));
}

TEST_F(LaneDragTest, AnAltDragMovesTheLanesWaveformsAndAStillPressRecordsNothing) {
    AudioWave wave;
    wave.id = UUID::random();
    wave.name = "a.wav";
    wave.take = LevelTake{UUID::random(), 10, AudioWave::rate, {AudioWave::track}, {LevelBytes(std::vector<std::uint8_t>(50, 9))}};
    wave.lane = ch2;
    c.wavesAndLevels().setAudioWaves({wave});
    keys.alt = true;
    // The press is at the waveform's start, 10 s. Without movement the waveform stays put and no
    // step is made.
    click({100, 100});
    EXPECT_EQ(undoSteps(), 0u);
    drag({100, 100}, {{150, 100}});
    EXPECT_EQ(c.levelsState().audioWaves[0].take.start, 15);
    EXPECT_EQ(undoSteps(), 1u);
    drag({100, 20}, {{150, 20}});  // channel 1 has no waveform: a rubber band
    EXPECT_EQ(c.levelsState().audioWaves[0].take.start, 15);
}

}  // namespace
}  // namespace tickwell
