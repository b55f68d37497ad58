/*
 * Checks the arithmetic beneath fader recording: moving a time code by seconds, counting a time
 * code as seconds, and reducing a sampled move to its corners. Time is counted in whole frames at
 * the nominal rate and wraps at midnight. Simplification keeps the two ends, then splits a span at
 * the sample farthest from its straight line for as long as that distance exceeds the tolerance.
 * Distances are measured in fader travel, not decibels, so the samples are built from positions.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "AutomationTestSupport.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/FaderRecording.hpp"
#include "faders/FaderTimeline.hpp"

namespace tickwell {
namespace {

using FaderRecording::Point;

TEST(FaderRecording, AddsSecondsToTheNearestFrameWrappingOverMidnight) {
    struct Row {
        Timecode from;
        double seconds;
        int fps;
        Timecode want;
    };
    // Offsets are rounded to frames before they are added: 0.02 s at 25 is half a frame and counts
    // as 1, and -0.02 s steps back to the last frame of the day. Whole days cancel out, so three
    // days and 61 s add one minute and one second.
    const Row rows[] = {
        {{0, 0, 0, 0}, -1, 25, {23, 59, 59, 0}},
        {{23, 59, 59, 24}, 0.04, 25, {0, 0, 0, 0}},
        {{0, 0, 0, 0}, 0.019, 25, {0, 0, 0, 0}},     // 0.475 of a frame
        {{0, 0, 0, 0}, 0.02, 25, {0, 0, 0, 1}},      // half a frame rounds away from zero
        {{0, 0, 0, 0}, -0.02, 25, {23, 59, 59, 24}},
        {{1, 0, 0, 15}, 0.5, 30, {1, 0, 1, 0}},
        {{0, 0, 59, 29}, 1.0 / 30, 30, {0, 1, 0, 0}},  // no drop-frame numbering
        {{0, 0, 0, 23}, 1.0 / 24, 24, {0, 0, 1, 0}},
        {{0, 0, 0, 0}, 1.4, 0, {0, 0, 1, 0}},        // below 2 frames per second counts as 1
        {{0, 0, 0, 0}, 2.5, 1, {0, 0, 3, 0}},
        {{12, 0, 0, 0}, 3 * 86400.0 + 61, 25, {12, 1, 1, 0}},
        {{12, 0, 0, 0}, -5 * 86400.0, 25, {12, 0, 0, 0}},
        {{0, 0, 0, 0}, 3600.48, 25, {1, 0, 0, 12}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from.text(false) << " + " << row.seconds << " s at " << row.fps);
        EXPECT_EQ(FaderRecording::adding(row.from, row.seconds, row.fps), row.want);
    }
}

TEST(FaderRecording, StaysWithinTheDayForAnyNumberOfSeconds) {
    const double huge = std::numeric_limits<double>::max();
    // Converting a double that an integer type cannot hold is undefined in C++, so such values
    // must be dealt with before the frame count becomes an integer. The test asks for valid
    // fields, not for one particular time.
    for (double seconds : {1e300, -1e300, huge, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(seconds);
        const Timecode tc = FaderRecording::adding({1, 2, 3, 4}, seconds, 25);
        EXPECT_TRUE(tc.h >= 0 && tc.h < 24 && tc.m >= 0 && tc.m < 60 && tc.s >= 0 && tc.s < 60 && tc.f >= 0 && tc.f < 25);
    }
    // Without a frame count the time stays where it was.
    EXPECT_EQ(FaderRecording::adding({1, 2, 3, 4}, std::numeric_limits<double>::quiet_NaN(), 25), (Timecode{1, 2, 3, 4}));
}

// Frames are divided by the rate: 12 at 25 make 0.48 s. Below 2 frames per second a frame lasts a
// second, so one minute and 3 frames are 63 s.
TEST(FaderRecording, CountsSecondsOfATimeCodeAtTheNominalRate) {
    EXPECT_DOUBLE_EQ(FaderTimeline::seconds({1, 0, 0, 12}, 25), 3600.48);
    EXPECT_DOUBLE_EQ(FaderTimeline::seconds({0, 0, 1, 15}, 30), 1.5);
    EXPECT_DOUBLE_EQ(FaderTimeline::seconds({0, 1, 0, 3}, 0), 63);
    EXPECT_DOUBLE_EQ(FaderTimeline::seconds({0, 1, 0, 3}, 1), 63);
}

// Samples lie one second apart, which lets the tests below reason in positions and indices.
std::vector<Point> atPositions(const std::vector<double>& positions) {
    std::vector<Point> samples;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        samples.push_back({static_cast<double>(i), FaderLaw::db(positions[i])});
    }
    return samples;
}

TEST(FaderRecording, SimplifiesAMoveStraightInFaderTravelToItsEndsThoughItIsCurvedInDecibels) {
    // Equal travel is not equal decibels: 0.5 to 0.6 covers 5.9 dB, while 0.6 to 0.8 covers 10.
    // Measured in decibels, this move would bend.
    const std::vector<Point> straight = atPositions({0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9});
    EXPECT_EQ(FaderRecording::simplify(straight, 0.001), (std::vector<Point>{straight.front(), straight.back()}));
}

TEST(FaderRecording, ReturnsTwoSamplesOrFewerUnchanged) {
    // The last pair is a jump at one time, which must survive even a tolerance of half the travel.
    for (const std::vector<Point>& samples : {std::vector<Point>{}, std::vector<Point>{{0, -10}},
                                              std::vector<Point>{{0, -10}, {0, -144}}}) {
        EXPECT_EQ(FaderRecording::simplify(samples, 0.5), samples);
    }
}

TEST(FaderRecording, KeepsASampleOnlyWhenItLeavesTheLineByMoreThanTheTolerance) {
    const std::vector<Point> bump = atPositions({0.5, 0.5, 0.6, 0.5, 0.5});
    // The peak is 0.1 off the flat line and is kept. Against the new line, bump[1] is 0.05 off,
    // just under the tolerance.
    EXPECT_EQ(FaderRecording::simplify(bump, 0.06), (std::vector<Point>{bump[0], bump[2], bump[4]}));
    EXPECT_EQ(FaderRecording::simplify(bump, 0.2), (std::vector<Point>{bump[0], bump[4]}));

    // Of two equal peaks the first is kept; the second then lies close enough to the new line.
    const std::vector<Point> twin = atPositions({0.5, 0.6, 0.5, 0.6, 0.5});
    // With twin[1] kept, the line to the end passes 0.533 at twin[3], which is 0.067 away and so
    // below 0.09.
    EXPECT_EQ(FaderRecording::simplify(twin, 0.09), (std::vector<Point>{twin[0], twin[1], twin[4]}));

    // Samples at one time measure against the start of their span.
    const std::vector<Point> sameTime{{0, FaderLaw::db(0.5)}, {0, FaderLaw::db(0.9)}, {0, FaderLaw::db(0.5)}};
    // A span without duration has no slope to divide by; measured from its start, the middle
    // sample is 0.4 off and stays.
    EXPECT_EQ(FaderRecording::simplify(sameTime, 0.1), sameTime);
}

TEST(FaderRecording, FindsCornersInsideAlreadySplitSpans) {
    // A step in the middle needs both of its corners, found one after the other.
    const std::vector<Point> step = atPositions({0.2, 0.2, 0.2, 0.8, 0.8, 0.8});
    // step[2] and step[3] are both 0.24 off the first line. Once one is kept, the other is 0.4 off
    // the new span's line, so a single pass would miss it.
    EXPECT_EQ(FaderRecording::simplify(step, 0.01), (std::vector<Point>{step[0], step[2], step[3], step[5]}));
}

}  // namespace
}  // namespace tickwell
