/*
 * Drives the lane editor's copy, paste and add-point commands and checks the resulting points,
 * selection and undo count. A copy turns the selected points into a clip held in the cursor state,
 * with times relative to the first point; a paste places that clip at the edit cursor, on an
 * explicit target lane, on the selected lanes or on the clip's own strips. Some tests write the
 * clip directly, so that paste is tested without a copy before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LaneEditorTesting.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/FaderTimeline.hpp"

namespace tickwell {
namespace {

struct LaneClipboardTest : testkit::LaneEditorFixture {
    // Keeps the order of the stored list, so a call to back() on the result gives the latest point
    // only while that list is sorted by time.
    std::vector<Timecode> times(const FaderTrack& track) const {
        std::vector<Timecode> list;
        for (const FaderPoint& p : c.automationState().faderPoints) {
            if (p.track == track) list.push_back(p.tc);
        }
        return list;
    }
};

TEST_F(LaneClipboardTest, CopiedPointsKeepTheirTimesAfterTheFirst) {
    const FaderPoint a(UUID::random(), {0, 1, 0, 0}, ch1, -10);
    const FaderPoint b(UUID::random(), {0, 1, 2, 12}, ch1, -5);
    c.faderAutomation().setFaderPoints({a, b});
    state.selection.selectedDots = {a.id, b.id};
    editor.copySelectedPoints();
    ASSERT_TRUE(state.cursor.clip);
    ASSERT_EQ(state.cursor.clip->items.size(), 2u);
    EXPECT_EQ(state.cursor.clip->items[0].dt, 0);
    // 62.48 s less 60 s: frame 12 at 25 fps is 0.48 s.
    EXPECT_NEAR(state.cursor.clip->items[1].dt, 2.48, 1e-9);
    EXPECT_NEAR(state.cursor.clip->span, 2.48, 1e-9);
    EXPECT_FALSE(state.cursor.clip->whole);
    // Copying leaves the timeline as it was, so there is nothing to undo.
    EXPECT_EQ(undoSteps(), 0u);
}

TEST_F(LaneClipboardTest, PasteReplacesTheTargetsPointsUnderTheClipAtTheCursor) {
    const FaderPoint a(UUID::random(), {0, 1, 0, 0}, ch1, -10);
    const FaderPoint b(UUID::random(), {0, 1, 2, 12}, ch1, -5);
    // One frame before the pasted span, inside it, one frame after it and later.
    const std::vector<FaderPoint> old = {FaderPoint(UUID::random(), {0, 1, 59, 24}, ch1, 0),
                                         FaderPoint(UUID::random(), {0, 2, 1, 0}, ch1, 0),
                                         FaderPoint(UUID::random(), {0, 2, 2, 13}, ch1, 0),
                                         FaderPoint(UUID::random(), {0, 2, 5, 0}, ch1, 0)};
    std::vector<FaderPoint> all = {a, b};
    all.insert(all.end(), old.begin(), old.end());
    c.faderAutomation().setFaderPoints(all);
    state.selection.selectedDots = {a.id, b.id};
    editor.copySelectedPoints();
    // 120 s is 00:02:00:00, so the 2.48 s clip covers everything up to 00:02:02:12.
    state.cursor.editCursor = 120;
    editor.paste(std::nullopt);
    // Only the old point at 00:02:01:00 goes. Its neighbours one frame outside either end stay,
    // and the copied originals are untouched.
    EXPECT_EQ(times(ch1), (std::vector<Timecode>{{0, 1, 0, 0}, {0, 1, 2, 12}, {0, 1, 59, 24}, {0, 2, 0, 0},
                                                 {0, 2, 2, 12}, {0, 2, 2, 13}, {0, 2, 5, 0}}));
    EXPECT_EQ(state.selection.selectedDots.size(), 2u);
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_TRUE(state.cursor.clip);  // pasted again as often as wanted
}

TEST_F(LaneClipboardTest, OneCopiedStripGoesOntoEverySelectedLaneAndSeveralOntoThemselves) {
    const FaderPoint a(UUID::random(), {0, 0, 10, 0}, ch1, -10);
    const FaderPoint b(UUID::random(), {0, 0, 11, 0}, ch2, -10);
    const FaderPoint d(UUID::random(), {0, 0, 12, 0}, testkit::channel(3), -10);
    c.faderAutomation().setFaderPoints({a, b, d});
    state.selection.selectedDots = {a.id};
    editor.copySelectedPoints();
    // With a single strip in the clip, the selected lanes are the targets and the source lane gets
    // nothing.
    state.selection.selectedLanes = {ch2, testkit::channel(3)};
    state.cursor.editCursor = 20;
    editor.paste(std::nullopt);
    EXPECT_EQ(times(ch2).back(), (Timecode{0, 0, 20, 0}));
    EXPECT_EQ(times(testkit::channel(3)).back(), (Timecode{0, 0, 20, 0}));
    EXPECT_EQ(times(ch1).size(), 1u);
    EXPECT_EQ(state.selection.selectedDots.size(), 2u);

    // The lane selection is still channels 2 and 3, but a clip from two strips ignores it. Channel
    // 2 lands at 31 s because the 1 s gap between the copied points is kept.
    state.selection.selectedDots = {a.id, b.id};
    editor.copySelectedPoints();
    state.cursor.editCursor = 30;
    editor.paste(std::nullopt);
    EXPECT_EQ(times(ch1).back(), (Timecode{0, 0, 30, 0}));
    EXPECT_EQ(times(ch2).back(), (Timecode{0, 0, 31, 0}));
    EXPECT_EQ(times(testkit::channel(3)).back(), (Timecode{0, 0, 20, 0}));
}

TEST_F(LaneClipboardTest, PastingOntoAHiddenPanLaneShowsIt) {
    // The clip comes from a channel fader; the target passed to paste decides the lane.
    state.cursor.clip = Clip{{{ch1, 0, -10}}, 0, false};
    state.cursor.editCursor = 5;
    editor.paste(pan2);
    EXPECT_EQ(times(pan2), (std::vector<Timecode>{{0, 0, 5, 0}}));
    const FaderSetup& setup = c.automationState().faderSetup;
    EXPECT_NE(std::find(setup.shownSends.begin(), setup.shownSends.end(), pan2), setup.shownSends.end());
}

TEST_F(LaneClipboardTest, AWholeRowReplacesTheTargetsLineAtItsOwnTimes) {
    c.faderAutomation().setFaderPoints({FaderPoint(UUID::random(), {0, 0, 10, 0}, ch2, 0), FaderPoint(UUID::random(), {0, 0, 50, 0}, ch2, 0)});
    // A whole-row clip needs no edit cursor: its 5 and 7 are times on the timeline. The old points
    // at 10 and 50 s go as well, though they lie outside the clip.
    state.cursor.clip = Clip{{{ch1, 5, -10}, {ch1, 7, -20}}, 0, true};
    editor.paste(ch2);
    EXPECT_EQ(times(ch2), (std::vector<Timecode>{{0, 0, 5, 0}, {0, 0, 7, 0}}));
}

TEST_F(LaneClipboardTest, APasteAtTheDaysEndStaysWithinTheDay) {
    state.cursor.clip = Clip{{{ch1, 0, -10}, {ch1, 2, -5}}, 2, false};
    // The clip would end at 86401 s. It is moved back as a block until its last point is on the
    // day's final frame, which keeps the 2 s gap and puts the first point before the cursor.
    state.cursor.editCursor = 86399;
    editor.paste(std::nullopt);
    EXPECT_EQ(times(ch1), (std::vector<Timecode>{{23, 59, 57, 24}, {23, 59, 59, 24}}));
}

TEST_F(LaneClipboardTest, AddingAPointSelectsItAloneAndNeverLandsOnAnother) {
    const FaderPoint p = add(ch2, 30, 0.5);
    EXPECT_TRUE(editor.addPoint(100, 80, lay));  // before the first point: at the mouse height
    ASSERT_EQ(c.automationState().faderPoints.size(), 2u);
    ASSERT_EQ(state.selection.selectedDots.size(), 1u);
    const UUID added = *state.selection.selectedDots.begin();
    EXPECT_EQ(state.selection.dotCursor, added);
    EXPECT_EQ(state.selection.dotAnchor, added);
    // y 80 is 9 pt below the top of channel 2's 50 pt of travel, which is position 0.82.
    EXPECT_NEAR(FaderLaw::position(find(added)->level), 1 - 9 / 50.0, 0.01);
    EXPECT_TRUE(editor.addPoint(350, 80, lay));  // after it: on its line
    EXPECT_NEAR(FaderLaw::position(find(*state.selection.selectedDots.begin())->level), FaderLaw::position(p.level), 1e-6);
    EXPECT_FALSE(editor.addPoint(300, 96, lay));  // on the point itself
    EXPECT_FALSE(editor.addPoint(100, 50, lay));  // in a mute strip
    // The two refused calls record nothing, and the add helper bypasses the undo list.
    EXPECT_EQ(undoSteps(), 2u);
}

TEST_F(LaneClipboardTest, ACtrlClickAddsAPointAtTheMouse) {
    keys.ctrl = true;
    click({100, 91});
    EXPECT_EQ(c.automationState().faderPoints.size(), 1u);
    // The click is not remembered, so it cannot serve as the first half of a double click.
    EXPECT_FALSE(state.drag.lastCanvasClick);
}

}  // namespace
}  // namespace tickwell
