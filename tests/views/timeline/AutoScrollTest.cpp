/*
 * Checks one step of the scrolling that happens while a drag is held near an edge of the timeline.
 * A step takes the pointer in the scroller's coordinates, moves the lanes or pages the time
 * window, and then updates the end of the running drag in the shared view state. The fixture
 * starts with 100 seconds over 800 points, so 8 points are one second, and a test changes what it
 * needs before it calls step.
 */
#include <gtest/gtest.h>

#include "TimelineTesting.hpp"
#include "views/timeline/AutoScroll.hpp"

namespace tickwell {
namespace {

using testkit::channel;

// The lanes' scroller 1000 x 400 at the origin, scrolled 100 of 500; names column 200 wide.
struct AutoScrollStep : ::testing::Test {
    TimelineViewState state;
    AutoScroll::Scroller scroller{{0, 0, 1000, 400}, 100, 500};
    std::vector<LaneBand> lay{{channel(1), 0, 64, 0}, {channel(2), 64, 64, 0}, {channel(3), 128, 64, 0}};
    std::vector<FaderTrack> lanes{channel(1), channel(2), channel(3)};

    AutoScrollStep() {
        state.window.viewStart = 3600;
        state.window.span = 100;
        state.window.width = 800;
        state.drag.kind = RubberDrag{};
        state.drag.lastDragLocal = ViewPoint{400, 150};
    }
    AutoScroll::Step step(ViewPoint pointer) { return AutoScroll::step(state, pointer, scroller, 200, lay, lanes); }
};

TEST(AutoScroll, SpeedAndPagingGrowToTheirCaps) {
    // The arguments are distances from the edge, negative beyond it. Speed grows by 0.8 a point
    // inside 32 points: at 10 it is 22 * 0.8 = 17.6. At -50 the sum would be 65.6 and is capped at
    // 30.
    EXPECT_DOUBLE_EQ(AutoScroll::speed(32), 0);
    EXPECT_DOUBLE_EQ(AutoScroll::speed(10), 17.6);
    EXPECT_DOUBLE_EQ(AutoScroll::speed(0), 25.6);
    EXPECT_DOUBLE_EQ(AutoScroll::speed(-50), 30);
    EXPECT_DOUBLE_EQ(AutoScroll::pageShare(32), 0);
    EXPECT_DOUBLE_EQ(AutoScroll::pageShare(0), 0.015);
    EXPECT_DOUBLE_EQ(AutoScroll::pageShare(-32), 0.03);
    EXPECT_DOUBLE_EQ(AutoScroll::pageShare(-300), 0.03);
}

TEST_F(AutoScrollStep, NearTheTopTheLanesScrollUpAndTheBandFollows) {
    const AutoScroll::Step done = step({500, 10});
    EXPECT_FALSE(done.stop);
    EXPECT_DOUBLE_EQ(done.offset, 100 - 17.6);
    ASSERT_TRUE(state.drag.rubberB);
    // The band's end moves with the content: its y drops by the scrolled 17.6. Its time comes from
    // the last local position, 400 / 8 = 50 seconds after 3600, not from the pointer's x.
    EXPECT_DOUBLE_EQ(state.drag.rubberB->y, 150 - 17.6);
    EXPECT_DOUBLE_EQ(state.drag.lastDragLocal->y, 150 - 17.6);
    EXPECT_DOUBLE_EQ(state.drag.rubberB->t, 3650);
    EXPECT_TRUE(state.tools.follow);
}

TEST_F(AutoScrollStep, FarBeyondTheBottomTheSpeedIsCapped) {
    EXPECT_DOUBLE_EQ(step({500, 450}).offset, 130);
}

TEST_F(AutoScrollStep, AlreadyAtTheTopNothingChanges) {
    scroller.offset = 0;
    const AutoScroll::Step done = step({500, 10});
    EXPECT_EQ(done.offset, 0);
    // No scrolling was possible, so the step leaves the band unset.
    EXPECT_FALSE(state.drag.rubberB);
    EXPECT_EQ(state.window.viewStart, 3600);
}

TEST_F(AutoScrollStep, OnTheRightEdgeTheWindowPagesAndFollowingGoesOff) {
    step({1000, 200});
    // The pointer is on the edge, so the page share is 0.015 of 100 seconds, or 1.5.
    EXPECT_DOUBLE_EQ(state.window.viewStart, 3601.5);
    EXPECT_FALSE(state.tools.follow);
    EXPECT_DOUBLE_EQ(state.drag.rubberB->t, 3601.5 + 50);
}

TEST_F(AutoScrollStep, OverTheNamesColumnTheWindowPagesBackUpTo400PointsAway) {
    // Time starts at x 201, after the names column and a line one point wide. Forty points left of
    // it the share is capped at 0.03, so the window goes back 3 seconds; at 400 points it stays.
    step({201 - 40, 200});
    EXPECT_DOUBLE_EQ(state.window.viewStart, 3597);
    state.window.viewStart = 3600;
    state.tools.follow = true;
    step({201 - 400, 200});
    EXPECT_EQ(state.window.viewStart, 3600);
    EXPECT_TRUE(state.tools.follow);
}

TEST_F(AutoScrollStep, AnotherKindOfDragStops) {
    for (const Drag& drag : {Drag{PanDrag{}}, Drag{PointsDrag{}}, Drag{DrawDrag{}}, Drag{WaveMoveDrag{}}, Drag{AreaEdgeDrag{}}}) {
        state.drag.kind = drag;
        EXPECT_TRUE(step({500, 10}).stop);
    }
    // No drag at all also ends the scrolling.
    state.drag.kind.reset();
    EXPECT_TRUE(step({500, 10}).stop);
}

TEST_F(AutoScrollStep, MutePaintingExtendsItsEnd) {
    state.drag.kind = MuteDrag{channel(1), true};
    state.drag.mutePaint = TimelineViewState::MutePaint{3610, 3620, true};
    step({1000, 200});
    EXPECT_DOUBLE_EQ(state.drag.mutePaint->to, 3651.5);
    EXPECT_EQ(state.drag.mutePaint->from, 3610);
}

TEST_F(AutoScrollStep, AreaPaintingTakesTheLanesBetweenItsStartAndThePointer) {
    state.drag.kind = FreeDrag{};
    state.drag.rubberFreeStart = channel(1);
    state.drag.freePaint = TimelineViewState::FreePaint{{channel(1)}, 3610, 3620, true, false};
    state.drag.lastDragLocal = ViewPoint{400, 150};
    step({500, 390});  // scrolls down 17.6: the pointer is over the third lane
    EXPECT_EQ(state.drag.freePaint->tracks, (std::vector<FaderTrack>{channel(1), channel(2), channel(3)}));
    EXPECT_DOUBLE_EQ(state.drag.freePaint->to, 3650);
}

TEST_F(AutoScrollStep, AreaPaintingBelowTheLastLaneKeepsItsTracks) {
    state.drag.kind = FreeDrag{};
    state.drag.rubberFreeStart = channel(1);
    state.drag.freePaint = TimelineViewState::FreePaint{{channel(1)}, 3610, 3620, true, false};
    // Even before scrolling, y 300 is below the last lane, which ends at 192. The tracks stay, yet
    // the end time still moves.
    state.drag.lastDragLocal = ViewPoint{400, 300};
    step({500, 390});
    EXPECT_EQ(state.drag.freePaint->tracks, std::vector<FaderTrack>{channel(1)});
    EXPECT_DOUBLE_EQ(state.drag.freePaint->to, 3650);
}

}  // namespace
}  // namespace tickwell
