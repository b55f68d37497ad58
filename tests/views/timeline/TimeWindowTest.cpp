/*
 * Covers the arithmetic of the timeline's visible window: the frame rate in use, time code to
 * seconds, x to time and back, fitting, clamping, zooming, and the edit cursor. The functions work
 * on parts of a TimelineViewState that the tests fill by hand, so no widget is needed. Fitting and
 * clamping are separate steps: a fit may start before zero, and the clamp then brings the window
 * back into the day.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TimelineTesting.hpp"
#include "views/timeline/TimeWindow.hpp"

namespace tickwell {
namespace {

using testkit::channel;
using testkit::point;

TimelineViewState window(double viewStart, double span, double width = 600) {
    TimelineViewState state;
    state.window.viewStart = viewStart;
    state.window.span = span;
    state.window.width = width;
    return state;
}

TEST(TimeWindow, TheRateComesFromTheEngineElseTheSetupElse25) {
    FaderSetup setup;
    // A setup that names no rate falls back to 25.
    EXPECT_EQ(TimeWindow::fps(std::nullopt, setup), 25);
    setup.fps = 30;
    EXPECT_EQ(TimeWindow::fps(std::nullopt, setup), 30);
    // Fractional rates count as the next whole number, since frames are numbered 0 to 23 or 0 to
    // 29 in each second.
    const std::pair<FrameRate, int> rates[] = {{FrameRate::fps23976, 24}, {FrameRate::fps24, 24}, {FrameRate::fps25, 25},
                                               {FrameRate::fps2997, 30}, {FrameRate::fps2997df, 30}, {FrameRate::fps30, 30}};
    for (const auto& [rate, fps] : rates) {
        // The setup still says 30 here, so the rows for 24 and 25 show that the engine's rate
        // wins.
        EXPECT_EQ(TimeWindow::fps(rate, setup), fps) << rate.label();
        EXPECT_EQ(TimeWindow::playheadFps(rate), fps);
    }
    // The playhead's rate takes no setup, so without an engine rate it goes straight to 25.
    EXPECT_EQ(TimeWindow::playheadFps(std::nullopt), 25);
}

TEST(TimeWindow, AFrameLiesAtItsShareOfASecondByTheRate) {
    const Timecode tc{1, 0, 0, 12};
    // Frame 12 is 12 / 25 = 0.48 s into the second, but 12 / 30 = 0.4 s at the drop-frame rate,
    // which is counted as a plain 30.
    EXPECT_DOUBLE_EQ(TimeWindow::seconds(tc, TimeWindow::fps(std::nullopt, {})), 3600.48);
    EXPECT_DOUBLE_EQ(TimeWindow::seconds(tc, TimeWindow::fps(FrameRate::fps2997df, {})), 3600.4);
    EngineSnapshot snapshot;
    // A snapshot without time code gives no seconds at all, rather than zero.
    EXPECT_FALSE(TimeWindow::engineSeconds(snapshot, 25));
    snapshot.tc = Timecode{1, 0, 10, 12};
    EXPECT_DOUBLE_EQ(*TimeWindow::engineSeconds(snapshot, 25), 3610.48);
}

TEST(TimeWindow, XAndTimeMapBothWaysWithoutClamping) {
    // 600 points for 30 s are 20 points per second. So 15 s in lies at x = 300, and x = -20 is one
    // second before the window.
    const TimelineViewState state = window(3600, 30, 600);
    EXPECT_EQ(TimeWindow::xAtTime(state.window, 3615), 300);
    EXPECT_EQ(TimeWindow::timeAtX(state.window, 300), 3615);
    EXPECT_EQ(TimeWindow::timeAtX(state.window, -20), 3599);
}

TEST(TimeWindow, FittingLeavesFivePercentOfTheRangeFreeOnEachSide) {
    TimelineViewState state;
    // The points are 20 s apart, so 1 s is added on each side: the start is 3600 - 1 and the span
    // 22.
    TimeWindow::fitToContent(state.window, {point(channel(0), {1, 0, 0, 0}), point(channel(1), {1, 0, 20, 0})}, {}, 25);
    EXPECT_DOUBLE_EQ(state.window.span, 22);
    EXPECT_DOUBLE_EQ(state.window.viewStart, 3599);
    // A single point has no length, so the range is taken as 10 s from it on: 0.5 s free on each
    // side makes 11 in all, starting at 7200 - 0.5.
    TimeWindow::fitToContent(state.window, {point(channel(0), {2, 0, 0, 0})}, {}, 25);
    EXPECT_DOUBLE_EQ(state.window.span, 11);
    EXPECT_DOUBLE_EQ(state.window.viewStart, 7199.5);
}

TEST(TimeWindow, FittingCountsConsoleLevelShapesAndNothingWithoutContent) {
    TimelineViewState state;
    TimeWindow::fitToContent(state.window, {}, {}, 25);
    EXPECT_EQ(state.window.viewStart, 3600);
    EXPECT_EQ(state.window.span, 30);
    // 1000 values at 10 per second last 100 s, from 1 to 101. Five seconds on each side give a
    // start of -4 and a span of 110.
    LevelTake take;
    take.start = 1;
    take.rate = 10;
    take.tracks = {channel(0)};
    take.data = {LevelBytes(std::vector<std::uint8_t>(1000, 9))};  // 100 s
    TimeWindow::fitToContent(state.window, {}, {take}, 25);
    EXPECT_DOUBLE_EQ(state.window.viewStart, -4);
    EXPECT_DOUBLE_EQ(state.window.span, 110);
    // The fit itself does not clamp, so the start is still negative here and the call reports a
    // change.
    EXPECT_TRUE(TimeWindow::clampView(state.window));
    EXPECT_EQ(state.window.viewStart, 0);
}

TEST(TimeWindow, TheClampKeepsTheWindowWithinTheDay) {
    struct Case {
        double start, span, clampedStart, clampedSpan;
    };
    // In the first row 86000 + 600 passes the day's end at 86400, so the start moves back to 85800
    // and the span stays. Spans are held between 1 s and the whole day, and a whole day can only
    // start at 0.
    for (const Case& c : {Case{86000, 600, 85800, 600}, {-3, 10, 0, 10}, {100, 0.2, 100, 1}, {10, 100000, 0, 86400},
                          {3600, 30, 3600, 30}}) {
        TimelineViewState state = window(c.start, c.span);
        // The return value tells whether the start or the span had to change.
        EXPECT_EQ(TimeWindow::clampView(state.window), c.start != c.clampedStart || c.span != c.clampedSpan);
        EXPECT_EQ(state.window.viewStart, c.clampedStart);
        EXPECT_EQ(state.window.span, c.clampedSpan);
    }
}

TEST(TimeWindow, ZoomKeepsTheAnchorInPlace) {
    TimelineViewState state = window(3600, 30);
    // Without an anchor the middle stays in place: 3615 with 45 s around it runs from 3592.5 to
    // 3637.5.
    TimeWindow::zoom(state.window, 1.5, std::nullopt);
    EXPECT_DOUBLE_EQ(state.window.viewStart, 3592.5);
    EXPECT_DOUBLE_EQ(state.window.viewStart + state.window.span, 3637.5);
    state = window(3600, 30);
    // The anchor is the left edge, so the start stays and the span shrinks to 20.
    TimeWindow::zoom(state.window, 2.0 / 3.0, 3600);
    EXPECT_EQ(state.window.viewStart, 3600);
    EXPECT_DOUBLE_EQ(state.window.span, 20);
    // The span is already at its least, so zooming in further leaves it at 1.
    state = window(50, 1);
    TimeWindow::zoom(state.window, 2.0 / 3.0, std::nullopt);
    EXPECT_EQ(state.window.span, 1);
}

TEST(TimeWindow, TheZoomAnchorIsTheCursorElseTheRunningTimeInsideTheWindow) {
    TimelineViewState state = window(3600, 30);
    EXPECT_EQ(TimeWindow::zoomAnchor(state.window, state.cursor, std::nullopt), std::nullopt);
    EXPECT_EQ(TimeWindow::zoomAnchor(state.window, state.cursor, 3610.0), 3610.0);
    // The window ends at 3630, and its edge counts as inside.
    state.cursor.editCursor = 3630;
    EXPECT_EQ(TimeWindow::zoomAnchor(state.window, state.cursor, 3610.0), 3630.0);
    // A cursor outside the window gives way to the running time, and the next check shows that a
    // running time outside it is dropped too.
    state.cursor.editCursor = 3700;
    EXPECT_EQ(TimeWindow::zoomAnchor(state.window, state.cursor, 3610.0), 3610.0);
    EXPECT_EQ(TimeWindow::zoomAnchor(state.window, state.cursor, 3500.0), std::nullopt);
}

TEST(TimeWindow, TheEditCursorLandsOnWholeFramesWithinTheDay) {
    struct Case {
        double t;
        int fps;
        double cursor;
    };
    // Times round to the nearest frame: 2.5 * 25 = 62.5 becomes frame 63, or 2.52 s, and 1.02 * 30
    // = 30.6 becomes frame 31. A negative time, the day's end and a NaN all land on 0.
    for (const Case& c : {Case{2.5, 25, 2.52}, {2.49, 25, 2.48}, {-3, 25, 0}, {86400, 25, 0}, {1.02, 30, 31.0 / 30},
                          {std::numeric_limits<double>::quiet_NaN(), 25, 0}}) {
        TimelineViewState state;
        TimeWindow::setEditCursor(state.cursor, c.t, c.fps);
        ASSERT_TRUE(state.cursor.editCursor);
        EXPECT_NEAR(*state.cursor.editCursor, c.cursor, 1e-9) << c.t;
    }
}

TEST(TimeWindow, TheCursorTimeIsTheCursorElseTheEngineElseTheWindowStart) {
    TimelineViewState state = window(1234, 30);
    EXPECT_EQ(TimeWindow::cursorTime(state.window, state.cursor, std::nullopt), 1234);
    EXPECT_EQ(TimeWindow::cursorTime(state.window, state.cursor, 3610.48), 3610.48);
    // Unlike the zoom anchor, the cursor counts here even outside the window, which shows 1234 to
    // 1264.
    state.cursor.editCursor = 50;
    EXPECT_EQ(TimeWindow::cursorTime(state.window, state.cursor, 3610.48), 50);
}

TEST(TimeWindow, ARubberBandHasOneRectangleWhicheverWayItWasDragged) {
    TimelineViewState state = window(0, 10, 1000);
    EXPECT_FALSE(TimeWindow::rubberRect(state.window, state.drag));
    // One corner is not a rectangle yet, so there is none until both are set.
    state.drag.rubberA = TimelineViewState::RubberCorner{10, 50};
    EXPECT_FALSE(TimeWindow::rubberRect(state.window, state.drag));
    // At 100 points per second the corners lie at x = 1000 and x = 500, so the rectangle starts at
    // the smaller x and y and has positive sides.
    state.drag.rubberB = TimelineViewState::RubberCorner{5, 20};
    EXPECT_EQ(TimeWindow::rubberRect(state.window, state.drag), (ViewRect{500, 20, 500, 30}));
    std::swap(state.drag.rubberA, state.drag.rubberB);
    EXPECT_EQ(TimeWindow::rubberRect(state.window, state.drag), (ViewRect{500, 20, 500, 30}));
}

}  // namespace
}  // namespace tickwell
