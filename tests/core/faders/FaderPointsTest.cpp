/*
 * Pins down how fader points, levels at time codes on a strip, are put in order, drawn, played and
 * created. Loaded points go through cleaned(), line() and position() read them as a curve in fader
 * travel, and cues() turns that curve into timed fades. In the other direction, fromCues() and
 * fromRecording() make new points out of older cues and recorded hand moves. The calls take their
 * input as arguments and share no state between tests, so most tests are tables of input and
 * expected result. Expected times assume rounding to the nearest frame, and expected levels a
 * travel from -144 to 10 dB.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

#include "AutomationTestSupport.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/FaderPoints.hpp"

namespace tickwell {
namespace {

using FaderRecording::Point;
using testkit::channel1;
using testkit::channel1Pan;
using testkit::group1;
using testkit::id;
using testkit::nan;

// Small numbers stand in for identities, so a test can tell which point ended up where even when
// times and levels are equal.
FaderPoint point(int n, Timecode tc, double level, FaderTrack track = channel1) { return {id(n), tc, track, level}; }

std::vector<UUID> ids(const std::vector<FaderPoint>& points) {
    std::vector<UUID> out;
    for (const FaderPoint& p : points) out.push_back(p.id);
    return out;
}

// With no point on the strip there is no level to report, so position() gives nullopt rather than
// the bottom of the travel.
TEST(FaderPoints, GiveEmptyResultsForAnEmptyList) {
    EXPECT_TRUE(FaderPoints::sorted({}).empty());
    EXPECT_TRUE(FaderPoints::cleaned({}).empty());
    EXPECT_TRUE(FaderPoints::line({}, channel1, 25).empty());
    EXPECT_EQ(FaderPoints::position(0, {}, channel1, 25), std::nullopt);
    EXPECT_TRUE(FaderPoints::cues({}, 25).empty());
    EXPECT_TRUE(FaderPoints::fromCues({}, 25).empty());
    EXPECT_TRUE(FaderPoints::fromRecording({}, 25, channel1, {}).empty());
}

// Negative and NaN seconds give midnight here, whereas FaderRecording::adding wraps a negative
// offset back into the previous day.
TEST(FaderPoints, TurnSecondsIntoTheNearestFrameOfTheDay) {
    struct Row {
        double seconds;
        int fps;
        Timecode want;
    };
    // Halves round up: 1.5 s at 25 is 37.5 frames, so 38, which is 1 s and 13 frames. Rounding
    // carries through the fields: 59.99 s at 30 is 1799.7 frames, so 1800, a full minute. A rate
    // of 0 counts whole seconds, turning 2.6 into 3, and 86400.5 s wraps past midnight to half a
    // second.
    const Row rows[] = {
        {-5, 25, {0, 0, 0, 0}},      {nan, 25, {0, 0, 0, 0}},      {1.5, 25, {0, 0, 1, 13}},
        {3600.48, 25, {1, 0, 0, 12}}, {2.6, 0, {0, 0, 3, 0}},       {86400.5, 30, {0, 0, 0, 15}},
        {59.99, 30, {0, 1, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.seconds << " s at " << row.fps);
        EXPECT_EQ(FaderPoints::tc(row.seconds, row.fps), row.want);
    }
    // Infinity has no nearest frame, so the test asks for an hour within the day and leaves the
    // exact time open.
    const Timecode infinite = FaderPoints::tc(std::numeric_limits<double>::infinity(), 25);
    EXPECT_TRUE(infinite.h >= 0 && infinite.h < 24);
}

TEST(FaderPoints, MakeLevelsFromPositionsToATenthOfADecibel) {
    // Positions outside 0 to 1 are held to the ends of the travel, -144 and 10 dB. A position a
    // hair above the bottom, 1e-9, must also give -144, not something below it.
    const std::pair<double, double> rows[] = {{0, -144}, {-0.5, -144}, {1e-9, -144}, {0.5, -15.9},
                                              {0.8, 0},  {0.515, -15}, {1, 10},      {1.5, 10}};
    for (const auto& [position, want] : rows) {
        EXPECT_DOUBLE_EQ(FaderPoints::levelFromPosition(position), want) << position;
    }
}

TEST(FaderPoints, SortStablyByTimeWhateverTheStrips) {
    // Points 1, 3 and 4 share 5 s on three different strips and must keep their input order; using
    // the strip as a second sort key could swap them. Point 5 is one frame earlier, at 4 s and 24
    // frames, so frames have to count in the comparison.
    const std::vector<FaderPoint> points{point(1, {0, 0, 5, 0}, 0, group1), point(2, {0, 0, 1, 0}, 0),
                                         point(3, {0, 0, 5, 0}, 0), point(4, {0, 0, 5, 0}, 0, channel1Pan),
                                         point(5, {0, 0, 4, 24}, 0, group1)};
    EXPECT_EQ(ids(FaderPoints::sorted(points)), (std::vector<UUID>{id(2), id(5), id(1), id(3), id(4)}));
}

TEST(FaderPoints, CleanedDropsWhatCannotPlayClampsRenewsRepeatedIdsAndSorts) {
    // The level is assigned after construction, so an out-of-range or NaN value reaches cleaned()
    // exactly as written, whatever the constructor does with levels.
    auto raw = [](int n, Timecode tc, FaderTrack track, double level) {
        FaderPoint p(id(n), tc, track, 0);
        p.level = level;
        return p;
    };
    // Points 2 to 6 are dropped for an hour of 24, a channel of 512, a third track value of 64, a
    // NaN level and a track kind of 11. A level that is merely too high or too low is kept and
    // clamped instead: 20 becomes 10 and -200 becomes -144.
    const std::vector<FaderPoint> loaded{
        raw(1, {0, 0, 9, 0}, channel1, -3),
        raw(2, {24, 0, 0, 0}, channel1, 0),
        raw(3, {0, 0, 1, 0}, {FaderTrack::channel, 512}, 0),
        raw(4, {0, 0, 1, 0}, {FaderTrack::channel, 0, 64}, 0),
        raw(5, {0, 0, 1, 0}, channel1, nan),
        raw(6, {0, 0, 1, 0}, {11, 0}, 0),
        raw(1, {0, 0, 2, 0}, group1, 20),
        raw(7, {0, 0, 3, 0}, channel1Pan, -200),
    };
    const std::vector<FaderPoint> cleaned = FaderPoints::cleaned(loaded);
    ASSERT_EQ(cleaned.size(), 3u);
    EXPECT_EQ(cleaned[0].tc, (Timecode{0, 0, 2, 0}));
    // Identity 1 occurs twice. The entry that comes first in the list keeps it, although its time
    // is later, so repeats must be settled in list order and not in time order.
    EXPECT_NE(cleaned[0].id, id(1));
    EXPECT_EQ(cleaned[0].level, 10);
    EXPECT_EQ(cleaned[1].level, -144);
    // A valid point has to come through whole, identity included, or references to it would break
    // on loading.
    EXPECT_EQ(cleaned[2], loaded[0]);
}

// The points arrive out of time order and mixed with another strip's, so line() has to filter and
// sort by itself. The corner at 10 s and 12 frames lies at 10 + 12/25 = 10.48 s.
TEST(FaderPoints, DrawTheLineOfOneStripInTimeOrderAndFaderPositions) {
    const std::vector<FaderPoint> points{point(1, {0, 0, 20, 0}, 0), point(2, {0, 0, 10, 12}, -144),
                                         point(3, {0, 0, 15, 0}, -10, channel1Pan)};
    const std::vector<FaderPoints::Corner> line = FaderPoints::line(points, channel1, 25);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0].id, id(2));
    EXPECT_DOUBLE_EQ(line[0].t, 10.48);
    EXPECT_EQ(line[0].pos, 0);
    EXPECT_EQ(line[1].id, id(1));
    EXPECT_DOUBLE_EQ(line[1].t, 20);
    // 0 dB sits at 0.8 of the travel and -10 dB at 0.6; the tolerance allows for rounding errors
    // in the conversion from decibels.
    EXPECT_NEAR(line[1].pos, 0.8, 1e-12);
    const std::vector<FaderPoints::Corner> pan = FaderPoints::line(points, channel1Pan, 25);
    ASSERT_EQ(pan.size(), 1u);
    EXPECT_EQ(pan[0].id, id(3));
    EXPECT_NEAR(pan[0].pos, 0.6, 1e-12);
}

TEST(FaderPoints, ReadTheLineAtEveryKindOfSegment) {
    // A rise, a flat stretch, a jump made of two points at one time, and the end.
    const std::vector<FaderPoint> points{point(1, {0, 0, 10, 0}, -144), point(2, {0, 0, 20, 0}, 0),
                                         point(3, {0, 0, 30, 0}, 0),    point(4, {0, 0, 30, 0}, -10),
                                         point(5, {0, 0, 40, 0}, -144), point(6, {0, 0, 5, 0}, 10, group1)};
    struct Row {
        double t;
        std::optional<double> want;
    };
    // Between points the position, not the decibel value, is interpolated: at 15 s, halfway from 0
    // to 0.8, it is 0.4, and at 35 s, halfway from 0.6 to 0, it is 0.3. Before the first point
    // there is no value, and after the last one its level holds. The group's point at 5 s would
    // give 9.99 s a value if strips were mixed.
    const Row rows[] = {
        {9.99, std::nullopt}, {nan, std::nullopt}, {10, 0}, {15, 0.4}, {20, 0.8}, {25, 0.8},
        {30, 0.6},  // the later of the coincident points
        {35, 0.3},  {40, 0},  {50, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.t);
        testkit::expectPosition(FaderPoints::position(row.t, points, channel1, 25), row.want);
    }
    EXPECT_EQ(FaderPoints::position(4, points, group1, 25), std::nullopt);
    EXPECT_DOUBLE_EQ(*FaderPoints::position(4000, points, group1, 25), 1);
}

// A cue carries the identity and level of the point it leads to, but the time at which the fade
// towards it starts.
struct WantCue {
    UUID id;
    Timecode tc;
    FaderTrack track;
    double level;
    double fade;
};

// The sizes are asserted first because the loop indexes both lists. A failed assertion leaves this
// helper only, and the calling test goes on with its next row.
void expectCues(const std::vector<FaderCue>& got, const std::vector<WantCue>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].id, want[i].id);
        EXPECT_EQ(got[i].tc, want[i].tc);
        EXPECT_EQ(got[i].track, want[i].track);
        EXPECT_DOUBLE_EQ(got[i].level, want[i].level);
        EXPECT_NEAR(got[i].fade, want[i].fade, 1e-9);
        EXPECT_EQ(got[i].note, "");
    }
}

// A strip's first point becomes a cue without fade. A later point at a new level becomes a cue
// placed at the point before it, with the time between them as its fade; a point that repeats the
// level adds no cue.
TEST(FaderPoints, PlayEachStretchBetweenPointsAsAFadeFromItsStart) {
    struct Row {
        const char* what;
        std::vector<FaderPoint> points;
        int fps;
        std::vector<WantCue> want;
    };
    // Where the starting point already has a cue, the fade begins a frame later and is shortened
    // to arrive on time: from 10 s and 1 frame to 12 s is 1.96 s. After the flat stretch the start
    // at 15 s is free, so the full 5 s remain. If that delay uses up the whole stretch, the fade
    // becomes 0. Fades stop at 600 s, so a 700 s stretch reaches its level early and holds it.
    const Row rows[] = {
        {"a single point: its level, without fade", {point(1, {0, 0, 10, 0}, -10)}, 25,
         {{id(1), {0, 0, 10, 0}, channel1, -10, 0}}},
        {"a flat stretch needs no cue; the fade leaves its last point",
         {point(1, {0, 0, 10, 0}, -10), point(2, {0, 0, 15, 0}, -10), point(3, {0, 0, 20, 0}, 0)}, 25,
         {{id(1), {0, 0, 10, 0}, channel1, -10, 0}, {id(3), {0, 0, 15, 0}, channel1, 0, 5}}},
        {"a fade from a point that already starts a cue begins a frame later",
         {point(1, {0, 0, 10, 0}, -10), point(2, {0, 0, 12, 0}, 0)}, 25,
         {{id(1), {0, 0, 10, 0}, channel1, -10, 0}, {id(2), {0, 0, 10, 1}, channel1, 0, 1.96}}},
        {"below 2 frames per second a frame is a second",
         {point(1, {0, 0, 10, 0}, -10), point(2, {0, 0, 12, 0}, 0)}, 0,
         {{id(1), {0, 0, 10, 0}, channel1, -10, 0}, {id(2), {0, 0, 11, 0}, channel1, 0, 1}}},
        {"two points at one time are a jump",
         {point(1, {0, 0, 5, 0}, -20), point(2, {0, 0, 10, 0}, -20), point(3, {0, 0, 10, 0}, 0)}, 25,
         {{id(1), {0, 0, 5, 0}, channel1, -20, 0}, {id(3), {0, 0, 10, 0}, channel1, 0, 0}}},
        {"after a jump, a fade of one frame arrives as a jump on the next frame",
         {point(1, {0, 0, 10, 0}, -10), point(2, {0, 0, 10, 0}, 0), point(3, {0, 0, 10, 1}, -20)}, 25,
         {{id(1), {0, 0, 10, 0}, channel1, -10, 0},
          {id(2), {0, 0, 10, 0}, channel1, 0, 0},
          {id(3), {0, 0, 10, 1}, channel1, -20, 0}}},
        {"points 700 s apart fade for ten minutes, then hold",
         {point(1, {0, 0, 0, 0}, -10), point(2, {0, 11, 40, 0}, 0)}, 25,
         {{id(1), {0, 0, 0, 0}, channel1, -10, 0}, {id(2), {0, 0, 0, 1}, channel1, 0, 600}}},
        {"a long fade after a flat stretch is limited too",
         {point(1, {0, 0, 0, 0}, -10), point(2, {0, 0, 1, 0}, -10), point(3, {0, 11, 41, 0}, 0)}, 25,
         {{id(1), {0, 0, 0, 0}, channel1, -10, 0}, {id(3), {0, 0, 1, 0}, channel1, 0, 600}}},
        {"each strip on its own, the cues sorted by time",
         {point(1, {0, 0, 10, 0}, -10), point(2, {0, 0, 4, 0}, -15.9, channel1Pan), point(3, {0, 0, 12, 0}, -5),
          point(4, {0, 0, 8, 0}, 0, channel1Pan)},
         25,
         {{id(2), {0, 0, 4, 0}, channel1Pan, -15.9, 0},
          {id(4), {0, 0, 4, 1}, channel1Pan, 0, 3.96},
          {id(1), {0, 0, 10, 0}, channel1, -10, 0},
          {id(3), {0, 0, 10, 1}, channel1, -5, 1.96}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        expectCues(FaderPoints::cues(row.points, row.fps), row.want);
    }
}

// The reverse of cues(): corners are laid where a fade starts, ends or is cut off. A fade that
// opens a strip has no known starting level, so it yields its end alone: the cue at 10 s with a 2
// s fade gives one point at 12 s.
TEST(FaderPoints, ConvertLegacyCuesIntoPointsOnTheirLineAt25Fps) {
    auto cue = [](int n, int s, double level, double fade, FaderTrack track = channel1) {
        return FaderCue(id(n), {0, 0, s, 0}, track, level, fade, "");
    };
    struct Want {
        Timecode tc;
        FaderTrack track;
        double level;
    };
    struct Row {
        const char* what;
        std::vector<FaderCue> cues;
        std::vector<Want> want;
    };
    // The interrupted fade runs from 0.8 to 0 over 4 s and is cut after 2 s, so it has reached
    // 0.4; that corner is kept before the jump back to 0 dB at the same time. A fade ending at 2.5
    // s lands on 62.5 frames, rounded to 63, which is 2 s and 13 frames.
    const Row rows[] = {
        {"a single jump, rounded to 0.1 dB", {cue(1, 10, -12.34, 0)}, {{{0, 0, 10, 0}, channel1, -12.3}}},
        {"two fades",
         {cue(2, 20, -144, 4), cue(1, 10, 0, 2)},
         {{{0, 0, 12, 0}, channel1, 0}, {{0, 0, 20, 0}, channel1, 0}, {{0, 0, 24, 0}, channel1, -144}}},
        {"an interrupted fade and a jump",
         {cue(1, 10, 0, 0), cue(2, 20, -144, 4), cue(3, 22, 0, 0)},
         {{{0, 0, 10, 0}, channel1, 0},
          {{0, 0, 20, 0}, channel1, 0},
          {{0, 0, 22, 0}, channel1, FaderPoints::levelFromPosition(0.4)},
          {{0, 0, 22, 0}, channel1, 0}}},
        {"a jump to the level the line has draws one corner, not two",
         {cue(1, 10, -6, 0), cue(2, 12, -6, 0), cue(3, 14, 0, 0)},
         {{{0, 0, 10, 0}, channel1, -6}, {{0, 0, 12, 0}, channel1, -6}, {{0, 0, 14, 0}, channel1, -6},
          {{0, 0, 14, 0}, channel1, 0}}},
        {"a fade that ends on a frame's fraction",
         {cue(1, 1, -20, 0), cue(2, 2, 0, 0.5)},
         {{{0, 0, 1, 0}, channel1, -20}, {{0, 0, 2, 0}, channel1, -20}, {{0, 0, 2, 13}, channel1, 0}}},
        {"strips apart",
         {cue(1, 10, -3, 0, group1), cue(2, 5, -144, 0, channel1Pan)},
         {{{0, 0, 5, 0}, channel1Pan, -144}, {{0, 0, 10, 0}, group1, -3}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::vector<FaderPoint> points = FaderPoints::fromCues(row.cues, 25);
        ASSERT_EQ(points.size(), row.want.size());
        // Converted points get identities of their own: none is taken from a cue, and a set as
        // large as the list shows that none repeats.
        std::unordered_set<UUID> fresh;
        for (std::size_t i = 0; i < points.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(points[i].tc, row.want[i].tc);
            EXPECT_EQ(points[i].track, row.want[i].track);
            EXPECT_DOUBLE_EQ(points[i].level, row.want[i].level);
            fresh.insert(points[i].id);
            for (const FaderCue& cue : row.cues) EXPECT_NE(points[i].id, cue.id);
        }
        EXPECT_EQ(fresh.size(), points.size());
    }
}

// Coincidence alone is no reason to skip a corner: two corners at one time with different levels
// are a jump, and both must stay.
TEST(FaderPoints, SkipCornersOfLegacyCuesThatLieOnTheLastOne) {
    // Two cues at one time and level draw coincident corners: one point stands for them.
    const std::vector<FaderCue> cues{FaderCue(id(1), {0, 0, 10, 0}, channel1, -6, 0, ""),
                                     FaderCue(id(2), {0, 0, 10, 0}, channel1, -6, 0, "")};
    const std::vector<FaderPoint> points = FaderPoints::fromCues(cues, 25);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].tc, (Timecode{0, 0, 10, 0}));
}

// Identities are left out because they are newly made, and the strip is passed once because a
// recording writes to a single one.
struct WantPoint {
    Timecode tc;
    double level;
};

void expectPoints(const std::vector<FaderPoint>& got, const std::vector<WantPoint>& want, FaderTrack track) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].tc, want[i].tc);
        EXPECT_DOUBLE_EQ(got[i].level, want[i].level);
        EXPECT_EQ(got[i].track, track);
    }
}

TEST(FaderPoints, WriteARecordedMovePlacedAfterItsStart) {
    // The samples are deliberately out of order and must be sorted by time. Their times count from
    // the start code, so 0.5 s is 12.5 frames, placed at frame 13 after one hour, and the levels
    // are rounded to 0.1 dB.
    const std::vector<Point> samples{{1, 0.04}, {0, -20.04}, {0.5, -10.03}};
    expectPoints(FaderPoints::fromRecording({1, 0, 0, 0}, 25, channel1Pan, samples),
                 {{{1, 0, 0, 0}, -20}, {{1, 0, 0, 13}, -10}, {{1, 0, 1, 0}, 0}}, channel1Pan);
    // Levels beyond the travel are clamped.
    expectPoints(FaderPoints::fromRecording({0, 0, 10, 0}, 25, channel1, {{0, 20}, {1, -300}}),
                 {{{0, 0, 10, 0}, 10}, {{0, 0, 11, 0}, -144}}, channel1);
}

// The burst fits in the first slot, where the opening sample is kept beside the latest one, so the
// level the move started from survives. Later slots keep just their latest: 0.505 and 0.515 s both
// lie between 0.50 and 0.52 s, so -10 wins over 0.
TEST(FaderPoints, ThinARecordingToOneSampleEvery20MillisecondsKeepingTheFirst) {
    std::vector<Point> burst;
    for (int i = 0; i < 10; ++i) burst.push_back({0.001 * i, -10.0 + i});
    expectPoints(FaderPoints::fromRecording({0, 0, 0, 0}, 25, channel1, burst),
                 {{{0, 0, 0, 0}, -10}, {{0, 0, 0, 0}, -1}}, channel1);

    // The second sample of a later slot replaces the first one there.
    expectPoints(FaderPoints::fromRecording({0, 0, 0, 0}, 25, channel1,
                                            {{0, -30}, {0.505, 0}, {0.515, -10}, {1.0, -30}}),
                 {{{0, 0, 0, 0}, -30}, {{0, 0, 0, 13}, -10}, {{0, 0, 1, 0}, -30}}, channel1);
}

TEST(FaderPoints, WriteNothingForAMoveThatNeverChangedLevel) {
    // Change is judged after rounding to 0.1 dB: these three levels all become -10, so a resting
    // fader's jitter writes no points.
    EXPECT_TRUE(FaderPoints::fromRecording({}, 25, channel1, {{0, -10.01}, {0.5, -9.96}, {1, -10.04}}).empty());
    EXPECT_TRUE(FaderPoints::fromRecording({}, 25, channel1, {{0, -10}}).empty());
    // Both samples fall in one slot; the change is seen because the first sample is not replaced.
    EXPECT_EQ(FaderPoints::fromRecording({}, 25, channel1, {{0, -10}, {0.001, 0}}).size(), 2u);
    // The sample with a NaN time is discarded, and the one left over cannot show a change.
    EXPECT_TRUE(FaderPoints::fromRecording({}, 25, channel1, {{nan, -10}, {0.5, 0}}).empty());
}

TEST(FaderPoints, SimplifyARecordingThatIsStraightInFaderTravel) {
    std::vector<Point> ramp;
    // The samples are 40 ms apart, so thinning leaves them alone and the reduction from 51 points
    // to 2 is simplification's work. Rounding the levels to 0.1 dB shifts them slightly off the
    // straight line, which the tolerance has to absorb.
    for (int i = 0; i <= 50; ++i) ramp.push_back({i * 0.04, FaderLaw::db(0.3 + 0.01 * i)});
    const std::vector<FaderPoint> points = FaderPoints::fromRecording({0, 0, 0, 0}, 25, channel1, ramp);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].tc, (Timecode{0, 0, 0, 0}));
    EXPECT_EQ(points[1].tc, (Timecode{0, 0, 2, 0}));
    EXPECT_DOUBLE_EQ(points[1].level, FaderPoints::levelFromPosition(0.8));
}

}  // namespace
}  // namespace tickwell
