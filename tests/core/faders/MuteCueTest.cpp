/*
 * Checks mute cues as stored data: which ones are sane, how a loaded list is cleaned, and how
 * strictly their JSON is read. Cleaning filters with the same limits on time and strip that
 * isSane() shows, then leaves a list in time order with distinct ids.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "AutomationTestSupport.hpp"
#include "faders/MuteCue.hpp"

namespace tickwell {
namespace {

using nlohmann::json;
using testkit::channel1;
using testkit::id;

TEST(MuteCue, IsSaneForADayTimeAndASupportedStripWhateverItsAux) {
    struct Row {
        const char* what;
        Timecode tc;
        FaderTrack track;
        bool sane;
    };
    // The aux is not checked, so 100 and -7 pass here although FaderTrack::auxIsValid() refuses
    // them. Time, kind and index still have to be in range.
    const Row rows[] = {
        {"plain", {23, 59, 59, 59}, {FaderTrack::matrix, 511}, true},
        {"aux 100", {0, 0, 0, 0}, {FaderTrack::channel, 0, 100}, true},
        {"aux -7", {0, 0, 0, 0}, {FaderTrack::channel, 0, -7}, true},
        {"hour 24", {24, 0, 0, 0}, channel1, false},
        {"negative frame", {0, 0, 0, -1}, channel1, false},
        {"idx 600", {0, 0, 0, 0}, {FaderTrack::channel, 600}, false},
        {"unsupported kind", {0, 0, 0, 0}, {9, 0}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ((MuteCue{id(1), row.tc, row.track, true}.isSane()), row.sane);
    }
}

TEST(MuteCue, CleanedDropsWhatCannotPlayRenewsRepeatedIdsAndSortsByTime) {
    const std::vector<MuteCue> loaded{
        {id(1), {24, 0, 0, 0}, channel1, true},
        {id(2), {0, 0, 9, 0}, {FaderTrack::channel, 600}, true},
        {id(3), {0, 0, 8, 0}, channel1, true},
        {id(3), {0, 0, 5, 0}, channel1, false},
        {id(4), {0, 0, 5, 0}, {FaderTrack::channel, 0, 100}, true},
    };
    // Hour 24 and index 600 drop two of the five cues. The id shared by the next two stays with
    // the first in the loaded list, the one at 8 seconds, so ids must be settled before sorting
    // moves the 5-second cue ahead. The two cues at 5 seconds keep their loaded order.
    const std::vector<MuteCue> cleaned = MuteCue::cleaned(loaded);
    ASSERT_EQ(cleaned.size(), 3u);
    EXPECT_EQ(cleaned[0].tc, (Timecode{0, 0, 5, 0}));
    EXPECT_FALSE(cleaned[0].on);
    EXPECT_NE(cleaned[0].id, id(3));
    EXPECT_EQ(cleaned[1].id, id(4));
    EXPECT_EQ(cleaned[2], loaded[2]);
}

TEST(MuteCue, StoresAllFourMembersAndReadsThemBack) {
    const MuteCue cue{id(9), {0, 1, 2, 3}, {FaderTrack::group, 2, 5}, true};
    const json stored = cue;
    EXPECT_EQ(stored, json::parse(R"({"id":"00000000-0000-4000-8000-000000000009","tc":{"h":0,"m":1,"s":2,"f":3},
        "track":{"type":1,"idx":2,"aux":5},"on":true})"));
    EXPECT_EQ(json::parse(stored.dump()).get<MuteCue>(), cue);
}

TEST(MuteCue, RefusesAMissingOrMistypedMemberAndWithItTheWholeList) {
    const json valid = MuteCue{id(9), {0, 1, 2, 3}, channel1, false};
    // "on" must be a real boolean: 1 is refused just like a text or null.
    testkit::expectStrictMembers<MuteCue>(valid, {{"on", 1}, {"on", "true"}, {"on", nullptr}, {"tc", json::object({{"h", 0}})}});
}

}  // namespace
}  // namespace tickwell
