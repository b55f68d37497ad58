/*
 * Checks the arithmetic behind the playhead and the ruler without any widget. PlayheadFollow turns
 * an engine snapshot into seconds, seconds into an x, and moves the window when the time leaves
 * it. RulerMarks works out the ticks, their labels and the scene marks for the same window. The
 * window helper supplies start, span and width, and these set the points per second used in all
 * the expected numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TimelineTesting.hpp"
#include "views/timeline/PlayheadFollow.hpp"
#include "views/timeline/RulerMarks.hpp"

namespace tickwell {
namespace {

TimelineViewState window(double viewStart, double span, double width = 600) {
    TimelineViewState state;
    state.window.viewStart = viewStart;
    state.window.span = span;
    state.window.width = width;
    return state;
}

TEST(PlayheadFollow, ThePlayheadTimeUsesItsOwnRateTable) {
    EngineSnapshot snapshot;
    // A snapshot without time code has no playhead time.
    EXPECT_FALSE(PlayheadFollow::time(snapshot));
    snapshot.tc = Timecode{1, 0, 0, 12};
    EXPECT_DOUBLE_EQ(*PlayheadFollow::time(snapshot), 3600.48);
    snapshot.rate = FrameRate::fps2997df;
    // Frames are divided by whole rates: 12 / 25 = 0.48 at the default rate, 12 / 30 = 0.4 for
    // fps2997df and 12 / 24 = 0.5 for fps23976. The hour stays exactly 3600 s in each case.
    EXPECT_DOUBLE_EQ(*PlayheadFollow::time(snapshot), 3600.4);
    snapshot.rate = FrameRate::fps23976;
    EXPECT_DOUBLE_EQ(*PlayheadFollow::time(snapshot), 3600.5);
}

TEST(PlayheadFollow, TheLineIsDrawnFromTheWindowsStartToItsEndInclusive) {
    EXPECT_EQ(PlayheadFollow::x(3600, 3600, 30, 600), 0);
    EXPECT_EQ(PlayheadFollow::x(3630, 3600, 30, 600), 600);
    EXPECT_EQ(PlayheadFollow::x(3615, 3600, 30, 600), 300);
    EXPECT_FALSE(PlayheadFollow::x(3599.99, 3600, 30, 600));
    EXPECT_FALSE(PlayheadFollow::x(3630.01, 3600, 30, 600));
}

TEST(PlayheadFollow, RunningForwardPagesOnlyPastNinetyPercent) {
    TimelineViewState state = window(3600, 30);
    // page changes the window in place and returns whether it did. 90 % of 30 s is 27, so 3627
    // stays put; one frame later the window moves to put the time a tenth in, 3627.04 - 3 =
    // 3624.04.
    EXPECT_FALSE(PlayheadFollow::page(state.window, 3627));  // exactly at 90 %
    EXPECT_EQ(state.window.viewStart, 3600);
    EXPECT_TRUE(PlayheadFollow::page(state.window, 3627.04));
    EXPECT_NEAR(state.window.viewStart, 3624.04, 1e-9);
}

TEST(PlayheadFollow, AJumpBackOrFarAheadPutsTheTimeAtATenth) {
    TimelineViewState state = window(3600, 30);
    EXPECT_TRUE(PlayheadFollow::page(state.window, 3500));
    EXPECT_DOUBLE_EQ(state.window.viewStart, 3497);
    EXPECT_TRUE(PlayheadFollow::page(state.window, 7200));
    EXPECT_DOUBLE_EQ(state.window.viewStart, 7197);
    // After the jump the window starts at 7197, and a time exactly at its start still counts as
    // inside.
    EXPECT_FALSE(PlayheadFollow::page(state.window, 7197));
}

TEST(RulerMarks, TheTickStepIsTheFirstAtLeastEightyPointsApart) {
    // 600 points for 30 s are 20 a second, so 80 points need 4 s and the next step up is 5.
    // Exactly 80 points is enough, as the last two cases show.
    EXPECT_EQ(RulerMarks::tickStep(600, 30), 5);
    // An hour is only 25 points wide here, under the 80 asked for: 3600 is used when no step is
    // wide enough.
    EXPECT_EQ(RulerMarks::tickStep(600, 86400), 3600);
    EXPECT_EQ(RulerMarks::tickStep(1600, 10), 0.5);
    EXPECT_EQ(RulerMarks::tickStep(800, 10), 1);
}

TEST(RulerMarks, TicksStartAtTheFirstWholeStepAndHalfSecondsShareALabel) {
    TimelineViewState state = window(3600.2, 10, 800);
    std::vector<RulerMarks::Tick> ticks = RulerMarks::ticks(state.window);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.front().label, "01:00:01");
    // The first whole second after 3600.2 is 3601, and 0.8 s at 80 points a second is 64.
    EXPECT_NEAR(ticks.front().x, 64, 1e-9);
    state = window(3600, 10, 1600);
    ticks = RulerMarks::ticks(state.window);
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].label, "01:00:00");
    EXPECT_EQ(ticks[1].label, "01:00:00");
    EXPECT_EQ(ticks[1].x, 80);
    // Ten seconds in half-second steps make 20 ticks, so the one at the window's very end, 3610,
    // is left out.
    EXPECT_EQ(ticks.size(), 20u);
}

TEST(RulerMarks, LabelsWrapIntoTheDay) {
    EXPECT_EQ(RulerMarks::label(86400), "00:00:00");
    EXPECT_EQ(RulerMarks::label(-1), "23:59:59");
    // Parts of a second are cut off, not rounded, which is why two half-second ticks share a
    // label.
    EXPECT_EQ(RulerMarks::label(3725.9), "01:02:05");
}

TEST(RulerMarks, ScenesAreSortedByTimeKeepingTheOrderOfEqualTimes) {
    const std::vector<SceneRecallTime> firings{{UUID::random(), {1, 0, 10, 0}, "b"},
                                                      {UUID::random(), {1, 0, 0, 12}, "a"},
                                                      {UUID::random(), {1, 0, 10, 0}, "c"}};
    // The sort has to be stable: b and c are at the same time and must keep their order. The time
    // of a is 3600 + 12 / 25 = 3600.48.
    const std::vector<RulerMarks::Scene> scenes = RulerMarks::scenes(firings, 25);
    EXPECT_EQ(scenes, (std::vector<RulerMarks::Scene>{{3600.48, "a"}, {3610, "b"}, {3610, "c"}}));
}

TEST(RulerMarks, ASceneLabelStopsBeforeTheNextRecallAndTheLastRunsFar) {
    const TimelineViewState state = window(0, 100, 1000);
    const std::vector<RulerMarks::Scene> scenes{{-30, "gone"}, {10, "one"}, {10.2, "two"}, {50, "three"}, {100.5, "off"}};
    const std::vector<RulerMarks::SceneMark> marks = RulerMarks::sceneMarks(scenes, state.window, 1000);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].label, "one");
    EXPECT_DOUBLE_EQ(marks[0].labelWidth, 0);  // 2 points before the next: no label
    // At 10 points a second the marks stand at 100, 102 and 500. A label gets the gap to the next
    // mark less 3 points, and a negative result, as for "one" with 2 - 3, becomes 0.
    EXPECT_DOUBLE_EQ(marks[1].labelWidth, 500 - 102 - 3);
    // "off" at x = 1005 is past the row and gets no mark of its own, yet it still limits the label
    // before it. Dropping scenes out of view before measuring would change this width.
    EXPECT_DOUBLE_EQ(marks[2].labelWidth, 1005 - 500 - 3);
}

TEST(RulerMarks, TheLastSceneIsCutOnlyFarBeyondTheRow) {
    const TimelineViewState state = window(0, 100, 1000);
    const std::vector<RulerMarks::SceneMark> marks = RulerMarks::sceneMarks({{50, "last"}}, state.window, 1000);
    ASSERT_EQ(marks.size(), 1u);
    // With no scene after it, the label runs as if the next stood 300 points past the row: 1000 +
    // 300 - 3 = 1297.
    EXPECT_DOUBLE_EQ(marks[0].x + marks[0].labelWidth, 1297);
}

}  // namespace
}  // namespace tickwell
