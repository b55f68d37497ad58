/*
 * Tests a single automation point: an id, a time code, a strip and a level. The constructor clamps
 * the level, but assigning the field or reading JSON does not, so `isSane` accepts a loud finite
 * level and rejects what clamping cannot mend. Storing refuses a non-finite level, and reading
 * refuses an absent or mistyped member.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "AutomationTestSupport.hpp"
#include "faders/FaderPoint.hpp"

namespace tickwell {
namespace {

using nlohmann::json;
using testkit::channel1;
using testkit::id;
using testkit::inf;
using testkit::nan;

TEST(FaderPoint, ClampsTheLevelWhenMade) {
    // Positive infinity goes to -144 and not to the upper limit of 10, because a non-finite level
    // counts as silence.
    const std::pair<double, double> rows[] = {{20, 10}, {-200, -144}, {nan, -144}, {inf, -144}, {-inf, -144}, {-6.3, -6.3}};
    for (const auto& [level, want] : rows) {
        EXPECT_EQ(FaderPoint(id(1), {}, channel1, level).level, want) << level;
    }
}

TEST(FaderPoint, IsSaneOnlyForADayTimeASupportedStripAndAFiniteLevel) {
    struct Row {
        const char* what;
        Timecode tc;
        FaderTrack track;
        double level;
        bool sane;
    };
    // The first two rows sit on edges that still pass: frame 59, idx 511, aux 63, and aux -1 for a
    // pan. A level of 30 passes as well, although the constructor would limit it to 10.
    const Row rows[] = {
        {"plain", {23, 59, 59, 59}, {FaderTrack::lr, 511, 63}, 0, true},
        {"pan", {0, 0, 0, 0}, {FaderTrack::channel, 0, -1}, -15, true},
        {"hour 24", {24, 0, 0, 0}, channel1, 0, false},
        {"negative minute", {0, -1, 0, 0}, channel1, 0, false},
        {"frame 60", {0, 0, 0, 60}, channel1, 0, false},
        {"idx 512", {0, 0, 0, 0}, {FaderTrack::channel, 512}, 0, false},
        {"aux 64", {0, 0, 0, 0}, {FaderTrack::channel, 0, 64}, 0, false},
        {"unsupported kind", {0, 0, 0, 0}, {26, 0}, 0, false},
        {"NaN level", {0, 0, 0, 0}, channel1, nan, false},
        {"loud", {0, 0, 0, 0}, channel1, 30, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FaderPoint point(id(1), row.tc, row.track, 0);
        // Assigned afterwards, as the constructor would turn the NaN into -144 and the row would
        // look sane.
        point.level = row.level;
        EXPECT_EQ(point.isSane(), row.sane);
    }
}

TEST(FaderPoint, StoresAllFourMembersAndReadsTheLevelBackUnclamped) {
    const FaderPoint point(id(3), {10, 0, 5, 2}, {FaderTrack::fx, 1, 12}, -7.5);
    const json stored = point;
    EXPECT_EQ(stored, json::parse(R"({"id":"00000000-0000-4000-8000-000000000003","tc":{"h":10,"m":0,"s":5,"f":2},
        "track":{"type":2,"idx":1,"aux":12},"level":-7.5})"));
    // Goes through text, so the level must also survive printing and parsing.
    EXPECT_EQ(json::parse(stored.dump()).get<FaderPoint>(), point);

    json loud = stored;
    loud["level"] = 25;
    EXPECT_EQ(loud.get<FaderPoint>().level, 25);
}

TEST(FaderPoint, RefusesAMissingOrMistypedMemberAndWithItTheWholeList) {
    const json valid = FaderPoint(id(3), {10, 0, 5, 2}, channel1, -7.5);
    // The id is one digit short, the time code is an array in place of an object, and the track
    // has a type but no idx. Such near misses must fail too, not be filled in with defaults.
    testkit::expectStrictMembers<FaderPoint>(valid, {
        {"id", "00000000-0000-4000-8000-00000000000"}, {"tc", json::array({10, 0, 5, 2})},
        {"track", json::object({{"type", 0}})},        {"level", "-7.5"},
        {"level", nullptr},
    });
}

TEST(FaderPoint, RefusesToStoreALevelThatJsonCannotHold) {
    for (double level : {nan, inf, -inf}) {
        FaderPoint point(id(1), {}, channel1, 0);
        point.level = level;
        EXPECT_THROW({ const json stored = point; }, json::exception) << level;
        // A storable point comes first, to show that one bad entry is enough to refuse the list.
        EXPECT_THROW(json(std::vector<FaderPoint>{FaderPoint(id(2), {}, channel1, 0), point}), json::exception) << level;
    }
}

}  // namespace
}  // namespace tickwell
