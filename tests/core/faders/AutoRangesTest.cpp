/*
 * Covers a single area as stored in JSON, then the operations on lists of areas: querying them,
 * adding or cutting a span, and clipping them to a strip's points. A strip's fader areas and mute
 * areas are separate sets, so the list calls take the track and a flag for the kind. Queries work
 * in seconds while areas hold timecodes, so the frame rate goes along with each call and edited
 * ends land on whole frames.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "AreaFixtures.hpp"
#include "faders/AutoRanges.hpp"
#include "faders/FaderPoints.hpp"

namespace tickwell {
namespace {

using AutoRanges::Span;
using nlohmann::json;
using testkit::area;
using testkit::at;
using testkit::channel1;
using testkit::channel1Pan;
using testkit::channel2;
using testkit::id;
using testkit::nan;

inline void PrintTo(const Span& span, std::ostream* os) { *os << span.from << "..." << span.to; }

// The member is an optional, and building an area with false leaves it unset, which is what keeps
// the key out of the stored form.
TEST(AutoRange, StoresTrueForAMuteAreaAndNothingForAFaderArea) {
    EXPECT_EQ(area(1, 2, true).mute, std::optional<bool>(true));
    EXPECT_EQ(area(1, 2, false).mute, std::nullopt);
    EXPECT_TRUE(area(1, 2, true).isMute());
    EXPECT_FALSE(area(1, 2, false).isMute());
}

TEST(AutoRange, WritesAFaderAreaWithoutAMuteKeyAndReadsOneBack) {
    const AutoRange fader{{FaderTrack::group, 2, 5}, {1, 0, 0, 10}, {1, 0, 2, 0}, false};
    const json stored = fader;
    EXPECT_EQ(stored, json::parse(R"({"track":{"type":1,"idx":2,"aux":5},"from":{"h":1,"m":0,"s":0,"f":10},
        "to":{"h":1,"m":0,"s":2,"f":0}})"));
    // Goes through text and back, so the check also covers parsing and not just the conversion to
    // a json object.
    EXPECT_EQ(json::parse(stored.dump()).get<AutoRange>(), fader);

    const AutoRange mute = area(3, 4, true);
    EXPECT_EQ(json(mute)["mute"], true);
    EXPECT_EQ(json(mute).get<AutoRange>(), mute);
}

// A stored false survives reading and writing, and equality compares the optional itself, so false
// and unset are different areas even though isMute gives the same answer. A stored null reads as
// unset and therefore equals the area it was made from.
TEST(AutoRange, ReadsAStoredFalseAsAFaderAreaThatDiffersFromOneWithoutTheKey) {
    const AutoRange made = area(3, 4);
    json stored = made;
    stored["mute"] = false;
    const AutoRange read = stored.get<AutoRange>();
    EXPECT_FALSE(read.isMute());
    EXPECT_EQ(read.mute, std::optional<bool>(false));
    EXPECT_NE(read, made);
    EXPECT_EQ(json(read)["mute"], false);

    stored["mute"] = nullptr;
    EXPECT_EQ(stored.get<AutoRange>(), made);
}

TEST(AutoRange, RefusesAMissingOrMistypedMemberAndWithItTheWholeList) {
    // "mute" may be missing, so the valid area is a fader area without it.
    const json valid = area(3, 4);
    // The bad values are text in place of a timecode, a timecode without its frames, a track
    // without its type and a number in place of a bool. The helper also removes each key of the
    // valid object in turn, and puts each bad object in a list behind a good one.
    testkit::expectStrictMembers<AutoRange>(valid, {{"from", "00:00:03:00"},
                                                    {"to", json::object({{"h", 0}, {"m", 0}, {"s", 4}})},
                                                    {"track", json::object({{"idx", 0}})},
                                                    {"mute", 1}});
}

TEST(AutoRanges, GiveAStripsAreasOfOneKindInSecondsByStartIgnoringEmptyOnes) {
    std::vector<AutoRange> areas{area(30, 40),
                                 area(10, 20),
                                 area(5, 8, true),
                                 area(0, 100, false, channel2),
                                 area(50, 50),
                                 area(60, 55),
                                 area(0, 5, false, channel1Pan),
                                 area(10, 25)};
    areas.back().mute = false;  // a stored false is a fader area too
    // Overlapping areas come back separately, here 10 to 20 and 10 to 25; nothing is merged on
    // reading. The areas 50 to 50 and 60 to 55 have no length and are skipped. Pan on channel 1
    // counts as a strip of its own, so its area shows up only under its own track.
    EXPECT_EQ(AutoRanges::ranges(areas, channel1, 25, false), (std::vector<Span>{{10, 20}, {10, 25}, {30, 40}}));
    EXPECT_EQ(AutoRanges::ranges(areas, channel1, 25, true), (std::vector<Span>{{5, 8}}));
    EXPECT_EQ(AutoRanges::ranges(areas, channel1Pan, 25, false), (std::vector<Span>{{0, 5}}));
    EXPECT_TRUE(AutoRanges::ranges(areas, channel1Pan, 25, true).empty());
    EXPECT_TRUE(AutoRanges::ranges({}, channel1, 25, false).empty());
}

TEST(AutoRanges, ContainTheStartOfAnAreaButNotItsEnd) {
    const std::vector<AutoRange> areas{area(10, 20), area(30, 40, true)};
    // At 20 s the first area is already over. 35 s lies inside an area too, but a mute area, which
    // does not count when asking for the fader.
    const std::pair<double, bool> fader[] = {{9.999, false}, {10, true}, {19.999, true}, {20, false}, {35, false}};
    for (const auto& [t, want] : fader) EXPECT_EQ(AutoRanges::contains(areas, channel1, t, 25, false), want) << t;
    EXPECT_TRUE(AutoRanges::contains(areas, channel1, 30, 25, true));
    EXPECT_FALSE(AutoRanges::contains(areas, channel1, 40, 25, true));
    EXPECT_FALSE(AutoRanges::contains(areas, channel2, 15, 25, false));
}

TEST(AutoRanges, CoverASpanWithinAMillisecondOfOneAreaButNotOfTwoTogether) {
    const std::vector<AutoRange> areas{area(10, 20), area(20, 30)};
    struct Row {
        double from;
        double to;
        bool covered;
    };
    // Each end may stick out by up to a millisecond: 9.9995 is half a millisecond early and
    // passes, 9.998 is two early and fails. 15 to 25 fails although the two areas meet at 20
    // without a gap, because one area has to hold the whole span.
    const Row rows[] = {
        {10, 20, true}, {9.9995, 20.0005, true}, {9.998, 20, false}, {10, 20.002, false},
        {12, 18, true}, {15, 25, false},         {20, 30, true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(AutoRanges::covers(areas, channel1, row.from, row.to, 25, false), row.covered)
            << row.from << "..." << row.to;
    }
    EXPECT_FALSE(AutoRanges::covers(areas, channel1, 12, 18, 25, true));
}

TEST(AutoRanges, AddAndCutSpansMergingThemAndSnappingToWholeFrames) {
    struct Row {
        const char* what;
        std::vector<Span> before;  // the strip's fader areas
        double from;
        double to;
        bool add;
        std::vector<std::pair<Timecode, Timecode>> after;
    };
    // Ends go to the frame grid: 19.92 s is frame 498 at 25 fps, or 19:23, and 10.01 s becomes
    // 10:00. Spans are held within the day, so 86000 to 90000 s starts at 23:53:20 and ends on
    // frame 23:59:59:24; midnight itself would read as 0 and put the end before the start. Cutting
    // 10 to 19.995 out of 10 to 20 leaves 5 ms, too short to keep.
    const Row rows[] = {
        {"an area that touches merges", {{20, 30}}, 10, 20, true, {{{0, 0, 10, 0}, {0, 0, 30, 0}}}},
        {"an area within a millisecond merges", {{20, 30}}, 10, 19.9995, true, {{{0, 0, 10, 0}, {0, 0, 30, 0}}}},
        {"an area 80 ms away stays apart",
         {{20, 30}},
         10,
         19.92,
         true,
         {{{0, 0, 10, 0}, {0, 0, 19, 23}}, {{0, 0, 20, 0}, {0, 0, 30, 0}}}},
        {"an area inside another vanishes into it", {{10, 30}}, 12, 14, true, {{{0, 0, 10, 0}, {0, 0, 30, 0}}}},
        {"an area bridging two joins them", {{10, 15}, {20, 25}}, 14, 21, true, {{{0, 0, 10, 0}, {0, 0, 25, 0}}}},
        {"ends given backwards are swapped", {}, 20, 10.01, true, {{{0, 0, 10, 0}, {0, 0, 20, 0}}}},
        {"a span before the day starts at 0", {}, -5, 3, true, {{{0, 0, 0, 0}, {0, 0, 3, 0}}}},
        {"an area ends on the day's last frame, not on a wrapped midnight",
         {},
         86000,
         90000,
         true,
         {{{23, 53, 20, 0}, {23, 59, 59, 24}}}},
        {"a cut in the middle leaves both sides",
         {{10, 20}},
         12,
         14,
         false,
         {{{0, 0, 10, 0}, {0, 0, 12, 0}}, {{0, 0, 14, 0}, {0, 0, 20, 0}}}},
        {"a rest of 5 ms is dropped", {{10, 20}}, 10, 19.995, false, {}},
        {"a cut that misses keeps the area", {{10, 20}}, 20, 25, false, {{{0, 0, 10, 0}, {0, 0, 20, 0}}}},
        {"a cut over the start keeps the end", {{10, 20}, {30, 40}}, -5, 35, false, {{{0, 0, 35, 0}, {0, 0, 40, 0}}}},
        {"a cut from after the day's end cuts nothing",
         {{10, 20}},
         90000,
         95000,
         false,
         {{{0, 0, 10, 0}, {0, 0, 20, 0}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<AutoRange> areas;
        for (const Span& span : row.before) areas.push_back(area(span.from, span.to));
        std::vector<AutoRange> want;
        // The expected ends are given as timecodes, so the comparison is exact to the frame
        // instead of depending on rounded seconds.
        for (const auto& [from, to] : row.after) want.push_back({channel1, from, to, false});
        EXPECT_EQ(AutoRanges::set(areas, channel1, row.from, row.to, row.add, 25, false), want);
    }
}

// The list has to come back untouched, unsorted and with its empty area still in it, so a refused
// edit does not even tidy up.
TEST(AutoRanges, ChangeNothingForASpanOfTenMillisecondsOrNoNumber) {
    const std::vector<AutoRange> areas{area(20, 30), area(5, 6), area(1, 1)};
    EXPECT_EQ(AutoRanges::set(areas, channel1, 10, 10.01, true, 25, false), areas);
    EXPECT_EQ(AutoRanges::set(areas, channel1, 10, 10, true, 25, false), areas);
    EXPECT_EQ(AutoRanges::set(areas, channel1, nan, 25, false, 25, false), areas);
    EXPECT_EQ(AutoRanges::set(areas, channel1, 10, nan, true, 25, false), areas);
}

TEST(AutoRanges, SetKeepsOtherStripsAndKindsInPlaceAndMovesTheEditedOnesToTheEnd) {
    const std::vector<AutoRange> areas{area(40, 50), area(0, 100, false, channel2),  area(5, 8, true),
                                       area(60, 60), area(1, 2, false, channel1Pan), area(70, 65, true)};
    // The edited strip and kind is rebuilt: its areas leave their places, the empty 60 to 60 is
    // dropped, and the rest follow the untouched areas in order of start. The backwards mute area
    // 70 to 65 stays here because it is of the other kind, and goes in the mute edit below, where
    // 5 to 8 merges with 6 to 30 into 5 to 30.
    EXPECT_EQ(AutoRanges::set(areas, channel1, 10, 20, true, 25, false),
              (std::vector<AutoRange>{area(0, 100, false, channel2), area(5, 8, true), area(1, 2, false, channel1Pan),
                                      area(70, 65, true), area(10, 20), area(40, 50)}));
    EXPECT_EQ(AutoRanges::set(areas, channel1, 6, 30, true, 25, true),
              (std::vector<AutoRange>{area(40, 50), area(0, 100, false, channel2), area(60, 60),
                                      area(1, 2, false, channel1Pan), area(5, 30, true)}));
}

TEST(AutoRanges, SnapAnAreaToTheFramesOfTheGivenRate) {
    // 1.02 s is 30.6 frames at 30 fps and goes to frame 31, or 1:01; 2.49 s is 74.7 frames and
    // goes to 75, or 2:15, which reads back as 2.5 s.
    const std::vector<AutoRange> added = AutoRanges::set({}, channel1, 1.02, 2.49, true, 30, true);
    EXPECT_EQ(added, (std::vector<AutoRange>{{channel1, {0, 0, 1, 1}, {0, 0, 2, 15}, true}}));
    EXPECT_EQ(AutoRanges::ranges(added, channel1, 30, true), (std::vector<Span>{{1 + 1 / 30.0, 2.5}}));
}

TEST(AutoRanges, ClipFaderAreasToTheStretchOfTheirStripsPoints) {
    // Random ids will do, since the result holds areas and no points.
    const auto point = [](double seconds, FaderTrack track = channel1) {
        return FaderPoint(UUID::random(), at(seconds), track, -10);
    };
    struct Row {
        const char* what;
        std::vector<AutoRange> areas;
        std::vector<FaderPoint> points;
        std::vector<AutoRange> want;
    };
    // The stretch runs from a strip's earliest point to its latest, whatever their order in the
    // list, and takes two points to exist. With points at 10 and 50 s, 8 to 12 becomes 10 to 12
    // and 45 to 60 becomes 45 to 50. An end of 10.01 s is stored as frame 10:00, so that area
    // merely touches the first point and has no length left.
    const Row rows[] = {
        {"an area over the points shrinks to them", {area(0, 100)}, {point(50), point(10)}, {area(10, 50)}},
        {"a strip with areas but no points keeps none", {area(0, 100)}, {point(10, channel2), point(20, channel2)}, {}},
        {"one point is no stretch", {area(0, 100)}, {point(10)}, {}},
        {"areas outside the points go, the others are clipped each",
         {area(0, 5), area(8, 12), area(30, 40), area(45, 60)},
         {point(10), point(50)},
         {area(10, 12), area(30, 40), area(45, 50)}},
        {"an area that ends at the first point leaves nothing", {area(0, 10.01)}, {point(10), point(20)}, {}},
        {"mute areas are left out",
         {area(0, 100, true), area(0, 100, false, channel2)},
         {point(10), point(20), point(30, channel2), point(40, channel2)},
         {area(30, 40, false, channel2)}},
        {"empty areas are ignored", {area(30, 20)}, {point(10), point(50)}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(AutoRanges::betweenPoints(row.areas, row.points, 25), row.want);
    }
}

}  // namespace
}  // namespace tickwell
