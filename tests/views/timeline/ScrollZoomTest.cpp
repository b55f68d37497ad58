/*
 * Checks how a scroll or pinch event over the timeline is turned into one of three outcomes:
 * passed on, a pan to a new start time, or a zoom by a factor around a time. The tests share one
 * fixed view, and an event's place in it and its deltas are worked out by hand to give the
 * expected numbers. Nothing is shown on screen, since the decision is a plain function of the
 * event and the view.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "views/timeline/monitors/ScrollZoom.hpp"

namespace tickwell {
namespace {

using namespace ScrollZoom;

// A lane block at (20, 50) in the window, 1201 points wide with the names column: lanes of 1000
// points from x = 20 + 200 + 1 on, showing 100 ... 130 s.
const View view{.frameInWindow = {20, 50, 1201, 400}, .labelWidth = 200, .width = 1000, .viewStart = 100, .span = 30};
constexpr double lanesLeft = 221;

// The fixed y of 100 lies inside the frame, which runs from 50 to 450, so by default x alone
// decides whether the event is over the lanes.
Event scroll(double x, double dx, double dy, bool precise = true, bool command = false) {
    return {.kind = Event::Kind::scroll,
            .x = x,
            .y = 100,
            .deltaX = dx,
            .deltaY = dy,
            .precise = precise,
            .command = command};
}

TEST(ScrollZoom, VerticalScrollsAndScrollsOutsideTheLanesGoOn) {
    EXPECT_EQ(outcome(scroll(lanesLeft + 100, 3, 5), view), Outcome{PassOn{}});
    // Equal deltas count as vertical: dx must exceed dy for a pan.
    EXPECT_EQ(outcome(scroll(lanesLeft + 100, 4, 4), view), Outcome{PassOn{}});
    EXPECT_EQ(outcome(scroll(lanesLeft - 2, 50, 0), view), Outcome{PassOn{}});  // over the names
    Event below = scroll(lanesLeft + 100, 50, 0);
    // 50 + 400 = 450, so the bottom edge itself is already outside.
    below.y = 450;
    EXPECT_EQ(outcome(below, view), Outcome{PassOn{}});
    // The frame begins at x = 20, so 10 is left of the whole block.
    Event left = scroll(10, 50, 0);
    EXPECT_EQ(outcome(left, view), Outcome{PassOn{}});
}

TEST(ScrollZoom, SidewaysScrollPansByPointsOrEightPerNotch) {
    // One point is 30 / 1000 = 0.03 s, so 100 points are 3 s. A positive delta moves the view to
    // earlier times: 100 - 3 = 97.
    EXPECT_EQ(outcome(scroll(lanesLeft + 100, 100, 3), view), Outcome{Pan{.viewStart = 97}});
    EXPECT_EQ(outcome(scroll(lanesLeft + 100, -1, 0, false), view), Outcome{Pan{.viewStart = 100 + 8 * 0.03}});
}

TEST(ScrollZoom, CtrlScrollZoomsAroundTheTimeUnderThePointer) {
    const Outcome zoom = outcome(scroll(lanesLeft + 500, 0, 10, true, true), view);
    // A fatal check, because std::get throws when the variant holds another outcome.
    ASSERT_TRUE(std::holds_alternative<Zoom>(zoom));
    EXPECT_NEAR(std::get<Zoom>(zoom).factor, std::pow(1.01, 10), 1e-12);
    EXPECT_DOUBLE_EQ(std::get<Zoom>(zoom).around, 115);
    // A wheel notch counts as eight points here too. The lanes' first point is inside and stands
    // for the view's start, 100 s.
    const Outcome wheel = outcome(scroll(lanesLeft, 0, 1, false, true), view);
    EXPECT_NEAR(std::get<Zoom>(wheel).factor, std::pow(1.01, 8), 1e-12);
    EXPECT_DOUBLE_EQ(std::get<Zoom>(wheel).around, 100);
    // No movement with the command key held still gives a zoom, by factor 1, and is not passed on.
    const Outcome still{Zoom{.factor = 1, .around = 115}};
    EXPECT_EQ(outcome(scroll(lanesLeft + 500, 0, 0, true, true), view), still);
}

TEST(ScrollZoom, PinchZoomsAroundThePointer) {
    Event pinch;
    pinch.kind = Event::Kind::magnify;
    pinch.x = lanesLeft + 250;
    pinch.y = 60;
    pinch.magnification = 0.1;
    // The factor scales the span, so spreading by 0.1 gives 0.9 and shows less time. The pointer
    // is a quarter across: 100 + 0.25 * 30 = 107.5.
    const Outcome zoomIn{Zoom{.factor = 0.9, .around = 107.5}};
    EXPECT_EQ(outcome(pinch, view), zoomIn);
}

TEST(ScrollZoom, TheNamesColumnCountsWithinItsLimits) {
    View narrow = view;
    // A width of 100 is treated as 150: offset 150 still belongs to the names, and 151 is the
    // first to pan.
    narrow.labelWidth = 100;
    EXPECT_EQ(outcome(scroll(20 + 150, 50, 0), narrow), Outcome{PassOn{}});
    EXPECT_TRUE(std::holds_alternative<Pan>(outcome(scroll(20 + 151, 50, 0), narrow)));
    View wide = view;
    // The upper limit is 400, so a width of 500 leaves the lanes starting at offset 401.
    wide.labelWidth = 500;
    EXPECT_EQ(outcome(scroll(20 + 400, 50, 0), wide), Outcome{PassOn{}});
    EXPECT_TRUE(std::holds_alternative<Pan>(outcome(scroll(20 + 401, 50, 0), wide)));
}

}  // namespace
}  // namespace tickwell
