/*
 * Tests the functions that edit a list of fader points, each judged by the list or id it returns.
 * Fixture points carry small numbered ids, so a result shows what became of each one: kept, moved,
 * removed or joined by a new point. Two points of a strip at the same time form a step, so their
 * order matters as much as their times. Levels are stored in dB, but strokes and vertical shifts
 * are given in fader travel, where 0.43 is -20 dB, 0.6 is -10, 0.7 is -5 and 0.8 is 0.
 */
#include <gtest/gtest.h>

#include <optional>
#include <unordered_set>
#include <vector>

#include "AutomationTestSupport.hpp"
#include "ExpectEach.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/FaderPoints.hpp"
#include "faders/PanLaw.hpp"

namespace tickwell {
namespace {

using FaderPoints::StrokeSample;
using testkit::channel1;
using testkit::channel1Pan;
using testkit::channel2;
using testkit::id;
using testkit::nan;

// Fixture times are seconds since midnight. The default of 25 fps has to match the rate given to
// the tested function; the rows that use another rate pass it to both.
Timecode at(double seconds, int fps = 25) { return FaderPoints::tc(seconds, fps); }

// The same seconds give another frame number at another rate: 9.96 s is frame 24 of second 9 at 25
// fps.
FaderPoint point(int n, double seconds, double level, FaderTrack track = channel1, int fps = 25) {
    return {id(n), at(seconds, fps), track, level};
}

// A point of a result: the fixture point it is (kept or moved), or none for a new point.
struct Want {
    std::optional<int> n;
    Timecode tc;
    double level;
    FaderTrack track = channel1;
};

// Compares in list order, so the right points in the wrong order fail. The ids of new points
// cannot be predicted, so they are only required to differ from each other and from the fixture
// ids.
void expectPoints(const std::vector<FaderPoint>& got, const std::vector<Want>& want) {
    // Lives outside the callback so that an id repeated by two elements of the list is found.
    std::unordered_set<UUID> fresh;
    testkit::expectEach(got, want, [&](const FaderPoint& point, const Want& w) {
        EXPECT_EQ(point.tc, w.tc);
        EXPECT_DOUBLE_EQ(point.level, w.level);
        EXPECT_EQ(point.track, w.track);
        if (w.n) {
            EXPECT_EQ(point.id, id(*w.n));
        } else {
            EXPECT_TRUE(fresh.insert(point.id).second) << "repeated new id";
            // The highest fixture number compared here is 101, so a new point that takes over the
            // id of an old one is caught.
            for (int n = 1; n <= 200; ++n) EXPECT_NE(point.id, id(n));
        }
    });
}

TEST(FaderPointsReplace, ClearsTheStripsSpanToHalfAFrameBeyondBothEnds) {
    struct Row {
        const char* what;
        int fps;
        // In seconds, and not necessarily on a frame: the 1 fps rows use fractions to put the
        // cleared edge exactly on a point or just short of it.
        double from;
        double to;
        std::vector<Want> want;
    };
    // Points every frame around the span, and one of another strip inside it.
    const auto old = [](int fps) {
        // One frame in seconds, which makes points 1 and 5 the nearest frames outside 10 s and 20
        // s at either rate.
        const double frame = 1.0 / fps;
        return std::vector<FaderPoint>{point(1, 10 - frame, -20, channel1, fps), point(2, 10, -20, channel1, fps),
                                       point(3, 15, -10, channel2, fps), point(4, 20, -20, channel1, fps),
                                       point(5, 20 + frame, -20, channel1, fps)};
    };
    // Half a frame is 0.02 s at 25 fps, so 9.98 to 20.02 is cleared while 9.96 and 20.04 stay. At
    // 1 fps it is 0.5 s: 10.5 reaches back to exactly 10, which is still cleared, but 10.51
    // reaches only to 10.01 and point 2 stays. The channel2 point at 15 s lies inside each span
    // and must be left alone.
    const Row rows[] = {
        {"at 25 fps the end frames go, the frames beside them stay",
         25,
         10,
         20,
         {{1, {0, 0, 9, 24}, -20},
          {100, {0, 0, 12, 0}, -5},
          {3, {0, 0, 15, 0}, -10, channel2},
          {5, {0, 0, 20, 1}, -20}}},
        {"at 1 fps half a frame beyond each end is still cleared",
         1,
         10.5,
         19.5,
         {{1, {0, 0, 9, 0}, -20},
          {100, {0, 0, 12, 0}, -5},
          {3, {0, 0, 15, 0}, -10, channel2},
          {5, {0, 0, 21, 0}, -20}}},
        {"a span that is a hair short of the end frames keeps them",
         1,
         10.51,
         19.49,
         {{1, {0, 0, 9, 0}, -20},
          {2, {0, 0, 10, 0}, -20},
          {100, {0, 0, 12, 0}, -5},
          {3, {0, 0, 15, 0}, -10, channel2},
          {4, {0, 0, 20, 0}, -20},
          {5, {0, 0, 21, 0}, -20}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::vector<FaderPoint> with{point(100, 12, -5, channel1, row.fps)};
        // No return time is given as a last argument, so no point leading back to the old line is
        // expected.
        expectPoints(FaderPoints::replace(old(row.fps), channel1, row.from, row.to, with, row.fps), row.want);
    }
}

TEST(FaderPointsReplace, ReturnsToTheOldLineAfterTheGivenTimeWhereTheLineGoesOn) {
    struct Row {
        const char* what;
        std::vector<FaderPoint> old;
        std::vector<FaderPoint> with;
        std::vector<Want> want;
    };
    // Points 2 and 3 are one frame apart at the same level. Clearing to 21.02 s takes point 2 but
    // not point 3, so a new point at 21 s has to carry the level the old line had there.
    const std::vector<FaderPoint> line{point(1, 5, -20), point(2, 21, -10), point(3, 21.04, -10), point(4, 30, 0)};
    // Ends at -30, well away from the old line, which is what makes a return necessary.
    const std::vector<FaderPoint> written{point(100, 10, -30), point(101, 20, -30)};
    // A return point needs new points, a last level off the old line (-10.05 against -10 counts as
    // on it), and an old line that exists at the return time and goes on after it. Clearing does
    // not depend on any of this: point 2 at 21 s goes even when nothing new is written.
    const Row rows[] = {
        {"cleared to 21 s, then back to the line there",
         line,
         written,
         {{1, {0, 0, 5, 0}, -20},
          {100, {0, 0, 10, 0}, -30},
          {101, {0, 0, 20, 0}, -30},
          {std::nullopt, {0, 0, 21, 0}, -10},
          {3, {0, 0, 21, 1}, -10},
          {4, {0, 0, 30, 0}, 0}}},
        {"no return when the move already ends on the line",
         line,
         {point(100, 10, -30), point(101, 20, -10.05)},
         {{1, {0, 0, 5, 0}, -20},
          {100, {0, 0, 10, 0}, -30},
          {101, {0, 0, 20, 0}, -10.05},
          {3, {0, 0, 21, 1}, -10},
          {4, {0, 0, 30, 0}, 0}}},
        {"no return where the old line only holds its last level",
         {point(1, 5, -20), point(2, 21, -10)},
         written,
         {{1, {0, 0, 5, 0}, -20}, {100, {0, 0, 10, 0}, -30}, {101, {0, 0, 20, 0}, -30}}},
        {"no return where the strip has no line yet",
         {point(4, 30, 0)},
         written,
         {{100, {0, 0, 10, 0}, -30}, {101, {0, 0, 20, 0}, -30}, {4, {0, 0, 30, 0}, 0}}},
        {"no return without new points",
         line,
         {},
         {{1, {0, 0, 5, 0}, -20}, {3, {0, 0, 21, 1}, -10}, {4, {0, 0, 30, 0}, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The move covers 10 to 20 s and returns 1 s later, so clearing runs to 21 s plus half a
        // frame.
        expectPoints(FaderPoints::replace(row.old, channel1, 10, 20, row.with, 25, 1.0), row.want);
    }
}

TEST(FaderPointsDraw, TurnsAStrokeIntoPointsWithStepsFromAndBackToTheOldLine) {
    struct Row {
        const char* what;
        std::vector<FaderPoint> old;
        // Seconds and fader positions. Two of the rows give the samples out of time order, and the
        // result must be in order all the same.
        std::vector<StrokeSample> stroke;
        std::vector<Want> want;
    };
    // The old line stays at -20 throughout, so a step in or back has that level wherever the
    // stroke begins or ends.
    const std::vector<FaderPoint> flat{point(1, 0, -20), point(2, 100, -20)};
    // A step is two points at one time: at 10 s first the old -20, then the -10 of the stroke; at
    // 12 s first 0, then -20 again. The sample at 11 s is dropped where 0.7 lies halfway between
    // 0.6 and 0.8, but kept where it peaks at 0.8 between two of 0.43. In the second row the
    // samples are 0.04 s apart, so just the earlier one, at 12 s, counts.
    const Row rows[] = {
        {"one sample is one point", {}, {{12, 0.6}}, {{std::nullopt, {0, 0, 12, 0}, -10}}},
        {"a stroke shorter than 50 ms is one point at its start",
         {},
         {{12.04, 0.8}, {12, 0.6}},
         {{std::nullopt, {0, 0, 12, 0}, -10}}},
        {"a stroke straight in fader travel keeps its ends, stepping in and out of the line",
         flat,
         {{10, 0.6}, {11, 0.7}, {12, 0.8}},
         {{1, {0, 0, 0, 0}, -20},
          {std::nullopt, {0, 0, 10, 0}, -20},
          {std::nullopt, {0, 0, 10, 0}, -10},
          {std::nullopt, {0, 0, 12, 0}, 0},
          {std::nullopt, {0, 0, 12, 0}, -20},
          {2, {0, 1, 40, 0}, -20}}},
        {"a stroke that starts and ends on the line needs no steps; only its own stretch is replaced",
         {point(1, 0, -20), point(3, 9.96, -20), point(4, 10, -20), point(5, 12, -20), point(6, 12.04, -20),
          point(2, 100, -20)},
         {{12, 0.43}, {10, 0.43}, {11, 0.8}},
         {{1, {0, 0, 0, 0}, -20},
          {3, {0, 0, 9, 24}, -20},
          {std::nullopt, {0, 0, 10, 0}, -20},
          {std::nullopt, {0, 0, 11, 0}, 0},
          {std::nullopt, {0, 0, 12, 0}, -20},
          {6, {0, 0, 12, 1}, -20},
          {2, {0, 1, 40, 0}, -20}}},
        {"no step back where the old line does not go on",
         {point(1, 0, -20)},
         {{10, 0.6}, {12, 0.8}},
         {{1, {0, 0, 0, 0}, -20},
          {std::nullopt, {0, 0, 10, 0}, -20},
          {std::nullopt, {0, 0, 10, 0}, -10},
          {std::nullopt, {0, 0, 12, 0}, 0}}},
        {"a single point steps in but never back",
         flat,
         {{10, 0.6}},
         {{1, {0, 0, 0, 0}, -20},
          {std::nullopt, {0, 0, 10, 0}, -20},
          {std::nullopt, {0, 0, 10, 0}, -10},
          {2, {0, 1, 40, 0}, -20}}},
        {"samples without a number are left out",
         {},
         {{nan, 0.5}, {12, nan}, {12, 0.6}},
         {{std::nullopt, {0, 0, 12, 0}, -10}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Swapping the two points of a step would fail here: the line would ramp to the level of
        // the stroke and then jump back.
        expectPoints(FaderPoints::draw(row.old, channel1, row.stroke, 25), row.want);
    }
}

TEST(FaderPointsDraw, LeavesTheListAsItWasForAnEmptyStroke) {
    // Out of time order on purpose: with nothing to draw, the list must come back untouched, not
    // even sorted.
    const std::vector<FaderPoint> unsorted{point(1, 20, -20), point(2, 10, 0)};
    EXPECT_EQ(FaderPoints::draw(unsorted, channel1, {}, 25), unsorted);
}

TEST(FaderPointsInsert, PutsTheNewPointOnTheLineElseAtThePositionGiven) {
    struct Row {
        const char* what;
        double at;
        // Fader travel, not dB, and used only where the strip has no line yet at that time.
        std::optional<double> pos;
        Timecode tc;
        double level;
    };
    // Halfway between -10 dB at 10 s and 0 dB at 20 s the line is at -5, and after 20 s it holds
    // 0; the position 0.1 is ignored in both rows. Before 10 s there is no line, so the position
    // decides, or -144 when there is none. A time of -3 s is moved to the start of the day.
    const Row rows[] = {
        {"on the line between two points, whatever the position", 15, 0.1, {0, 0, 15, 0}, -5},
        {"after the last point, at its level", 30, 0.1, {0, 0, 30, 0}, 0},
        {"before the line, at the position", 5, 0.8, {0, 0, 5, 0}, 0},
        {"before the line without a position, silent", 5, std::nullopt, {0, 0, 5, 0}, -144},
        {"a position without a number counts as none", 5, nan, {0, 0, 5, 0}, -144},
        {"before the day, at its start", -3, 0.6, {0, 0, 0, 0}, -10},
    };
    const std::vector<FaderPoint> points{point(1, 10, -10), point(2, 20, 0)};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const FaderPoints::Inserted inserted = FaderPoints::insert(points, channel1, row.at, row.pos, 25);
        ASSERT_EQ(inserted.points.size(), 3u);
        // Looked up by the returned id, which also proves that the id belongs to a point in the
        // returned list.
        const auto added = std::find_if(inserted.points.begin(), inserted.points.end(),
                                        [&](const FaderPoint& p) { return p.id == inserted.id; });
        ASSERT_NE(added, inserted.points.end());
        EXPECT_EQ(added->tc, row.tc);
        EXPECT_DOUBLE_EQ(added->level, row.level);
        EXPECT_EQ(added->track, channel1);
        // Sorting again changes nothing, so the new point went in at its place in time.
        EXPECT_EQ(FaderPoints::sorted(inserted.points), inserted.points);
    }
}

TEST(FaderPointsInsert, PlacesThePointAfterEveryPointAtItsTime) {
    // Point 2 shares the time but belongs to channel2. The new point goes after it too, while its
    // level comes from the channel1 line, which is at -10 there.
    const std::vector<FaderPoint> points{point(1, 10, -10), point(2, 10, 0, channel2), point(3, 20, 0)};
    const FaderPoints::Inserted inserted = FaderPoints::insert(points, channel1, 10, std::nullopt, 25);
    ASSERT_EQ(inserted.points.size(), 4u);
    EXPECT_EQ(inserted.points[0].id, id(1));
    EXPECT_EQ(inserted.points[1].id, id(2));
    EXPECT_EQ(inserted.points[2].id, inserted.id);
    EXPECT_EQ(inserted.points[3].id, id(3));
    EXPECT_DOUBLE_EQ(inserted.points[2].level, -10);
}

TEST(FaderPointsMove, MovesTheSelectionAsOneBlockUpToItsUnselectedNeighbours) {
    struct Row {
        const char* what;
        std::vector<FaderPoint> points;
        std::unordered_set<UUID> ids;
        // Seconds for the whole selection, shortened when a neighbour or an end of the day is in
        // the way.
        double dt;
        // Added to the fader position of each selected point, on the scale from 0 to 1, so the
        // same shift changes different levels by different amounts of dB.
        double dPos;
        std::vector<Want> want;
    };
    // Point 2 has 5 s of room on either side, so shifts of 8 and -20 are cut to 5 and -5, while
    // one of 3 goes through.
    const std::vector<FaderPoint> between{point(1, 10, -10), point(2, 15, -10), point(3, 20, -10)};
    // One shift serves the whole selection, cut to the smallest room found: point 1 has 1 s before
    // point 2, so point 3 on channel2 also moves by 1 s, to 31. Stopping at a neighbour means
    // sharing its time. Selected levels are rounded to a tenth, so -12.34 becomes -12.3, while the
    // unselected -7.77 stays. With 0.2 of travel, -30 goes from 0.3 to 0.5, which is about -15.88
    // and is stored as -15.9.
    const Row rows[] = {
        {"forward it stops at the next point",
         between,
         {id(2)},
         8,
         0,
         {{1, {0, 0, 10, 0}, -10}, {2, {0, 0, 20, 0}, -10}, {3, {0, 0, 20, 0}, -10}}},
        {"back it stops at the previous point",
         between,
         {id(2)},
         -20,
         0,
         {{1, {0, 0, 10, 0}, -10}, {2, {0, 0, 10, 0}, -10}, {3, {0, 0, 20, 0}, -10}}},
        {"within its neighbours it moves freely",
         between,
         {id(2)},
         3,
         0,
         {{1, {0, 0, 10, 0}, -10}, {2, {0, 0, 18, 0}, -10}, {3, {0, 0, 20, 0}, -10}}},
        {"with nothing before it, the block stops at the day's start",
         {point(1, 2, -10), point(2, 4, -5), point(3, 9, 0)},
         {id(1), id(2)},
         -5,
         0,
         {{1, {0, 0, 0, 0}, -10}, {2, {0, 0, 2, 0}, -5}, {3, {0, 0, 9, 0}, 0}}},
        {"with nothing after it, it stops at the day's last frame",
         {point(1, 86399, -10)},
         {id(1)},
         10,
         0,
         {{1, {23, 59, 59, 24}, -10}}},
        {"two selected points keep their distance",
         {point(1, 10, -10), point(2, 15, -10), point(3, 17, -10), point(4, 20, -10)},
         {id(2), id(3)},
         5,
         0,
         {{1, {0, 0, 10, 0}, -10}, {2, {0, 0, 18, 0}, -10}, {3, {0, 0, 20, 0}, -10}, {4, {0, 0, 20, 0}, -10}}},
        {"another strip's points do not stop it, and the list is sorted again",
         {point(1, 15, -10), point(2, 16, 0, channel2)},
         {id(1)},
         3,
         0,
         {{2, {0, 0, 16, 0}, 0, channel2}, {1, {0, 0, 18, 0}, -10}}},
        {"the tightest strip limits the whole selection",
         {point(1, 15, -10), point(2, 16, -10), point(3, 30, 0, channel2)},
         {id(1), id(3)},
         5,
         0,
         {{1, {0, 0, 16, 0}, -10}, {2, {0, 0, 16, 0}, -10}, {3, {0, 0, 31, 0}, 0, channel2}}},
        {"no move still rounds the levels to a tenth",
         {point(1, 10, -12.34), point(2, 20, -7.77)},
         {id(1)},
         0,
         0,
         {{1, {0, 0, 10, 0}, -12.3}, {2, {0, 0, 20, 0}, -7.77}}},
        {"levels move in fader travel",
         {point(1, 10, -10), point(2, 20, -30)},
         {id(1), id(2)},
         0,
         0.2,
         {{1, {0, 0, 10, 0}, 0}, {2, {0, 0, 20, 0}, -15.9}}},
        {"levels stop at the top", {point(1, 10, -10)}, {id(1)}, 0, 1, {{1, {0, 0, 10, 0}, 10}}},
        {"levels stop at silence", {point(1, 10, -10)}, {id(1)}, 0, -1, {{1, {0, 0, 10, 0}, -144}}},
        {"a shift or travel without a number is none",
         {point(1, 10, -10)},
         {id(1)},
         nan,
         nan,
         {{1, {0, 0, 10, 0}, -10}}},
        {"ids that are not in the list move nothing",
         between,
         {id(9)},
         3,
         0.1,
         {{1, {0, 0, 10, 0}, -10}, {2, {0, 0, 15, 0}, -10}, {3, {0, 0, 20, 0}, -10}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        expectPoints(FaderPoints::move(row.points, row.ids, row.dt, row.dPos, 25), row.want);
    }
}

TEST(FaderPointsMove, LeavesTheListAsItWasWithoutASelection) {
    // Both the order and the -12.34 must survive, so neither sorting nor rounding may happen when
    // no ids are given.
    const std::vector<FaderPoint> unsorted{point(1, 20, -12.34), point(2, 10, 0)};
    EXPECT_EQ(FaderPoints::move(unsorted, {}, 5, 0.1, 25), unsorted);
}

// The value a nudge works on: degrees for a pan, dB for anything else.
double valueOf(const FaderPoint& p) { return p.track.isPan() ? PanLaw::pan(p.level) : p.level; }

// The number serves as the id and as the second of the time code, so it has to stay below 60.
// Degrees of a pan are turned into a stored level here and back in `valueOf`, which can cost a
// rounding error, hence the comparisons within 1e-9.
FaderPoint withValue(int n, double value, FaderTrack track = channel1) {
    return {id(n), {0, 0, n, 0}, track, track.isPan() ? PanLaw::level(value) : value};
}

TEST(FaderPointsNudge, StepsOneCommonValueToTheNextWholeStep) {
    struct Row {
        FaderTrack track;
        // In the units of `valueOf`, as is the expected value.
        double before;
        bool up;
        double after;
    };
    // Whole steps run from -60 to 10 dB, with silence as one more step below: up from -144 goes to
    // -60, down from -60 goes to -144. A value between steps goes to the next one, so -12.3
    // becomes -12 or -13. One a few hundredths off a step counts as on it: -12.96 is taken as -13
    // and goes down to -14. Pans stop at 45 and -45 degrees.
    const Row rows[] = {
        {channel1, -144, true, -60},      {channel1, -144, false, -144},
        {channel1, -143.96, true, -60},   {channel1, -60, false, -144},
        {channel1, -60, true, -59},       {channel1, -60.5, true, -60},
        {channel1, -59.5, false, -60},    {channel1, -61, true, -60},
        {channel1, -12.3, true, -12},     {channel1, -12.3, false, -13},
        {channel1, -12, true, -11},       {channel1, -12.96, false, -14},
        {channel1, -12.96, true, -12},    {channel1, 9.5, true, 10},
        {channel1, 10, true, 10},         {channel1, 0, false, -1},
        {channel1Pan, 44.5, true, 45},    {channel1Pan, 45, true, 45},
        {channel1Pan, 0, false, -1},      {channel1Pan, -45, false, -45},
        {channel1Pan, -44.2, false, -45}, {{FaderTrack::channel, 0, 3}, -144, true, -60},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(row.track) << ' ' << row.before
                                        << (row.up ? " up" : " down"));
        const std::vector<FaderPoint> nudged =
            FaderPoints::nudge({withValue(1, row.before, row.track)}, {id(1)}, row.up);
        ASSERT_EQ(nudged.size(), 1u);
        EXPECT_NEAR(valueOf(nudged[0]), row.after, 1e-9);
    }
}

TEST(FaderPointsNudge, MovesDifferentValuesTogetherKeepingTheirDifferences) {
    struct Row {
        const char* what;
        std::vector<FaderPoint> points;
        bool up;
        std::vector<double> after;
    };
    // Going up, the shift is 1 or what the highest point has left: 9.5 leaves 0.5, so -3 goes to
    // -2.5. Silent points take no part. Going down there is no such shared limit: the pan at -44.5
    // stops at -45 while the other moves a full degree, and -60.5 falls below -60 and goes silent.
    // In the last row the values are close enough to count as one, so both go from silence to -60.
    const Row rows[] = {
        {"up by what the highest has left", {withValue(1, -3), withValue(2, 9.5)}, true, {-2.5, 10}},
        {"down by a whole step", {withValue(1, -3), withValue(2, 9.5)}, false, {-4, 8.5}},
        {"a silent point stays silent and leaves the room to the others",
         {withValue(1, -144), withValue(2, -20)},
         true,
         {-144, -19}},
        {"a point falling below the floor goes silent", {withValue(1, -60.5), withValue(2, -30)}, false, {-144, -31}},
        {"one at the top holds the others", {withValue(1, 10), withValue(2, -30)}, true, {10, -30}},
        {"values a few tenths apart are not one", {withValue(1, -12), withValue(2, -12.3)}, true, {-11, -11.3}},
        {"pans count their room in degrees", {withValue(1, 44.5, channel1Pan), withValue(2, 0)}, true, {45, 0.5}},
        {"pans stop at full left", {withValue(1, -44.5, channel1Pan), withValue(2, 0, channel1Pan)}, false, {-45, -1}},
        {"a common value is judged by the first selected point",
         {withValue(1, -144), withValue(2, -143.97)},
         true,
         {-60, -60}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Selects each point of the row; unselected points are the subject of the next test.
        std::unordered_set<UUID> ids;
        for (const FaderPoint& p : row.points) ids.insert(p.id);
        const std::vector<FaderPoint> nudged = FaderPoints::nudge(row.points, ids, row.up);
        ASSERT_EQ(nudged.size(), row.after.size());
        for (std::size_t i = 0; i < nudged.size(); ++i) {
            // A nudge may change the level alone, so id, time and place in the list are compared
            // with the input.
            EXPECT_EQ(nudged[i].id, row.points[i].id);
            EXPECT_EQ(nudged[i].tc, row.points[i].tc);
            EXPECT_NEAR(valueOf(nudged[i]), row.after[i], 1e-9) << i;
        }
    }
}

TEST(FaderPointsNudge, ChangesOnlyTheSelectedPointsAndKeepsTheOrder) {
    // The times run 3, 1, 2 s, so a result that had been sorted would fail the checks by index.
    const std::vector<FaderPoint> points{withValue(3, -12), withValue(1, -6), withValue(2, -20, channel2)};
    // Id 9 is not in the list and has to be ignored, which leaves one selected value, and -6 goes
    // up to -5.
    const std::vector<FaderPoint> nudged = FaderPoints::nudge(points, {id(1), id(9)}, true);
    ASSERT_EQ(nudged.size(), 3u);
    EXPECT_EQ(nudged[0], points[0]);
    EXPECT_EQ(nudged[1].id, id(1));
    EXPECT_DOUBLE_EQ(nudged[1].level, -5);
    EXPECT_EQ(nudged[2], points[2]);
    EXPECT_EQ(FaderPoints::nudge(points, {id(9)}, true), points);
}

TEST(FaderPointsNeighbour, WalksAlongTheStripsLineOnly) {
    // Along channel1 the order is 1, 2, 3, 5: points 3 and 5 share 20 s, and their places in the
    // list decide. Point 4 has the time of point 2 but is alone on channel2.
    const std::vector<FaderPoint> points{point(3, 20, 0), point(1, 10, 0), point(4, 15, 0, channel2), point(2, 15, 0),
                                         point(5, 20, 0)};
    struct Row {
        int of;
        bool forward;
        std::optional<int> want;
    };
    // Going past either end of the line gives no neighbour, and so does an id that is not in the
    // list.
    const Row rows[] = {
        {1, true, 2},
        {2, true, 3},
        {3, true, 5},
        {5, true, std::nullopt},
        {5, false, 3},
        {2, false, 1},
        {1, false, std::nullopt},
        {4, true, std::nullopt},
        {4, false, std::nullopt},
        {9, true, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.of << (row.forward ? " forward" : " back"));
        // The list is passed unsorted, so the answer has to follow from the times and not from the
        // places in the list.
        const std::optional<UUID> got = FaderPoints::neighbour(points, id(row.of), row.forward);
        EXPECT_EQ(got, row.want ? std::optional<UUID>(id(*row.want)) : std::nullopt);
    }
}

TEST(FaderPointsEditing, HandleAnEmptyList) {
    // Drawing and inserting can begin a line from nothing and give one point. The others have
    // nothing to work on and must return an empty list, or no neighbour.
    EXPECT_TRUE(FaderPoints::replace({}, channel1, 10, 20, {}, 25, 1.0).empty());
    EXPECT_EQ(FaderPoints::draw({}, channel1, {{1, 0.5}}, 25).size(), 1u);
    EXPECT_EQ(FaderPoints::insert({}, channel1, 1, std::nullopt, 25).points.size(), 1u);
    EXPECT_TRUE(FaderPoints::move({}, {id(1)}, 1, 0, 25).empty());
    EXPECT_TRUE(FaderPoints::nudge({}, {id(1)}, true).empty());
    EXPECT_EQ(FaderPoints::neighbour({}, id(1), true), std::nullopt);
}

}  // namespace
}  // namespace tickwell
