/*
 * Checks the table helpers that work on plain rows without a scheduler: default times, rows that
 * share a moment, repeated ids, moving rows and filling in missing times. They return new values,
 * so the tests compare results with the rows they passed in. An untimed row has noTime set to
 * true, while an empty or false value means the row has a time, and several tests depend on that
 * difference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneRows.hpp"
#include "scenes/SceneCue.hpp"

namespace tickwell {
namespace {

using testkit::extra;
using testkit::row;
using testkit::untimed;

// Minutes, seconds and frames are dropped and the hour goes up by one, wrapping from 23 to 0. With
// no time given the result is the same as for midnight, 01:00:02:00.
TEST(SceneTable, DefaultTimeIsTwoSecondsIntoTheNextHour) {
    EXPECT_EQ(SceneCue::defaultTime(std::nullopt), (Timecode{1, 0, 2, 0}));
    EXPECT_EQ(SceneCue::defaultTime(Timecode{3, 25, 10, 12}), (Timecode{4, 0, 2, 0}));
    EXPECT_EQ(SceneCue::defaultTime(Timecode{0, 0, 0, 0}), (Timecode{1, 0, 2, 0}));
    EXPECT_EQ(SceneCue::defaultTime(Timecode{23, 59, 0, 0}), (Timecode{0, 0, 2, 0}));
}

TEST(SceneTable, SameTimeIDsAreRowsFiringAtTheMomentOfAnotherRow) {
    const SceneCue a = row({10, 0, 0, 5}, 1);
    const SceneCue b = row({10, 0, 0, 5}, 2);
    const SceneCue c = row({10, 0, 0, 6}, 3);
    SceneCue ownRepeat = row({11, 0, 0, 0}, 4);
    ownRepeat.moreTimes = {extra({11, 5, 0, 0}), extra({11, 0, 0, 0})};
    SceneCue untimedAtC = untimed(5);
    untimedAtC.tc = {10, 0, 0, 6};
    SceneCue switchedOffAtC = row({12, 0, 0, 0}, 6);
    // An extra time can be switched off by itself while its row stays timed. Neither this one nor
    // the untimed row counts at 10:00:00:06, so c stands alone there.
    switchedOffAtC.moreTimes = {extra({10, 0, 0, 6}, std::nullopt, true)};
    SceneCue extraAtOther = row({13, 0, 0, 0}, 7);
    extraAtOther.moreTimes = {extra({11, 5, 0, 0})};

    const std::vector<SceneCue> table{a, b, c, ownRepeat, untimedAtC, switchedOffAtC, extraAtOther};
    // Rows a and b meet on their main times, ownRepeat and extraAtOther only through their extra
    // times at 11:05:00:00. Frames matter: c is one frame after a and b and is left out.
    EXPECT_EQ(SceneCue::sameTimeIDs(table), (std::unordered_set<UUID>{a.id, b.id, ownRepeat.id, extraAtOther.id}));
}

TEST(SceneTable, WithUniqueIDsRenewsOnlyRepeatedIds) {
    SceneCue first = row({1, 0, 0, 0}, 1);
    const SceneCue second = row({2, 0, 0, 0}, 2);
    SceneCue third = row({3, 0, 0, 0}, 3);
    third.id = first.id;
    third.note = "copy";

    const auto unique = SceneCue::withUniqueIDs({first, second, third});
    ASSERT_EQ(unique.size(), 3u);
    EXPECT_EQ(unique[0], first);
    EXPECT_EQ(unique[1], second);
    EXPECT_NE(unique[2].id, first.id);
    EXPECT_NE(unique[2].id, second.id);
    // The new id is random, so it is copied into the expected row; the comparison then shows that
    // the note and the rest came through unchanged.
    SceneCue renewed = third;
    renewed.id = unique[2].id;
    EXPECT_EQ(unique[2], renewed);
}

// Gaps are numbered from 0 above the first row to count below the last. Moving down means landing
// behind the target row: index 2 by 1 targets row 3, which is gap 4, while by -1 it is gap 1. A
// move that ends where it began after clamping has no gap.
TEST(SceneTable, DropGapClampsTheMoveToTheTable) {
    struct Case {
        int index, delta, count;
        std::optional<int> gap;
    };
    const Case cases[] = {
        {2, 0, 5, std::nullopt}, {2, 1, 5, 4},  {2, -1, 5, 1}, {2, 9, 5, 5},
        {2, -9, 5, 0},           {0, -1, 5, std::nullopt},     {4, 1, 5, std::nullopt},
        {4, -4, 5, 0},           {0, 4, 5, 5},  {0, 3, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SceneCue::dropGap(c.index, c.delta, c.count), c.gap)
            << "index " << c.index << " delta " << c.delta << " count " << c.count;
    }
}

// The target is clamped but the start is not: moving index 1 by 9 ends at the last place, while a
// start of 7, 4 or -1 in a list of four returns it unchanged.
TEST(SceneTable, MovedPutsTheElementAtTheClampedPosition) {
    const std::vector<std::string> list{"a", "b", "c", "d"};
    struct Case {
        int from, by;
        std::vector<std::string> result;
    };
    const Case cases[] = {
        {1, 2, {"a", "c", "d", "b"}},  {1, 9, {"a", "c", "d", "b"}}, {2, -5, {"c", "a", "b", "d"}},
        {3, -1, {"a", "b", "d", "c"}}, {0, 0, list},                 {7, 1, list},
        {-1, 1, list},                 {4, -1, list},
    };
    for (const Case& c : cases) EXPECT_EQ(SceneCue::moved(list, c.from, c.by), c.result) << c.from << " by " << c.by;
    EXPECT_EQ(SceneCue::moved(std::vector<int>{}, 0, 1), std::vector<int>{});
}

TEST(SceneTableFillTimes, FillsNothingWithAStepBelowOneSecond) {
    const std::vector<SceneCue> table{untimed(1), untimed(2)};
    for (int step : {0, -60}) {
        const auto result = SceneCue::fillTimes(table, {1, 0, 0, 0}, step);
        EXPECT_EQ(result.filled, 0);
        EXPECT_EQ(result.cues, table);
    }
}

TEST(SceneTableFillTimes, StepsPastTimesCloserThanHalfAStepAndKeepsTheFirstFrames) {
    const SceneCue timed = row({1, 1, 10, 3}, 9);
    const std::vector<SceneCue> table{untimed(1), timed, untimed(2), untimed(3)};
    const auto result = SceneCue::fillTimes(table, {1, 0, 0, 12}, 60);
    EXPECT_EQ(result.filled, 3);
    ASSERT_EQ(result.cues.size(), 4u);
    EXPECT_EQ(result.cues[0].tc, (Timecode{1, 0, 0, 12}));
    EXPECT_EQ(result.cues[1], timed);
    EXPECT_EQ(result.cues[2].tc, (Timecode{1, 2, 0, 12}));  // 01:01:00 lies 10 s from 01:01:10
    EXPECT_EQ(result.cues[3].tc, (Timecode{1, 3, 0, 12}));
    // Filling empties noTime instead of setting it to false.
    for (const SceneCue& cue : result.cues) EXPECT_EQ(cue.noTime, std::nullopt);
}

TEST(SceneTableFillTimes, ExactlyHalfAStepAwayIsFarEnough) {
    // Step 60 from 01:00:00 next to one timed row.
    const std::pair<Timecode, Timecode> rows[] = {
        {{1, 0, 30, 0}, {1, 0, 0, 0}},
        {{0, 59, 30, 0}, {1, 0, 0, 0}},
        {{1, 0, 29, 0}, {1, 1, 0, 0}},
        {{0, 59, 31, 0}, {1, 1, 0, 0}},
    };
    // Half a step is 30 seconds and counts in both directions. A row exactly 30 seconds away
    // leaves 01:00:00 usable, but at 29 seconds the fill moves on a whole step to 01:01:00.
    for (const auto& [timed, expected] : rows) {
        const auto result = SceneCue::fillTimes({row(timed, 1), untimed(2)}, {1, 0, 0, 0}, 60);
        EXPECT_EQ(result.cues[1].tc, expected) << timed.text(false);
    }
}

TEST(SceneTableFillTimes, IgnoresExtraTimesAndRowsSwitchedOnExplicitly) {
    SceneCue withExtra = row({5, 0, 0, 0}, 1);
    // This extra time equals the start time, yet the untimed row still gets 01:00:00:00, because
    // only main times block a slot.
    withExtra.moreTimes = {extra({1, 0, 0, 0})};
    SceneCue explicitlyTimed = row({2, 0, 0, 0}, 2);
    explicitlyTimed.noTime = false;
    const auto result = SceneCue::fillTimes({withExtra, explicitlyTimed, untimed(3)}, {1, 0, 0, 0}, 60);
    EXPECT_EQ(result.filled, 1);
    EXPECT_EQ(result.cues[0], withExtra);
    EXPECT_EQ(result.cues[1], explicitlyTimed);
    EXPECT_EQ(result.cues[2].tc, (Timecode{1, 0, 0, 0}));
}

TEST(SceneTableFillTimes, StopsAtTheEndOfTheDay) {
    const std::vector<SceneCue> table{untimed(1), untimed(2), untimed(3)};
    // The step after 23:59:30 would be past midnight. Times do not wrap, so the fill ends there
    // and the remaining rows stay untimed.
    const auto result = SceneCue::fillTimes(table, {23, 59, 30, 5}, 60);
    EXPECT_EQ(result.filled, 1);
    EXPECT_EQ(result.cues[0].tc, (Timecode{23, 59, 30, 5}));
    EXPECT_EQ(result.cues[0].noTime, std::nullopt);
    EXPECT_EQ(result.cues[1], table[1]);
    EXPECT_EQ(result.cues[2], table[2]);

    // 23:59:59 is the last second that can be given.
    const auto last = SceneCue::fillTimes({row({23, 59, 58, 0}, 1), untimed(2), untimed(3)}, {23, 59, 58, 0}, 1);
    EXPECT_EQ(last.filled, 1);
    EXPECT_EQ(last.cues[1].tc, (Timecode{23, 59, 59, 0}));
    EXPECT_EQ(last.cues[2].noTime, true);
}

}  // namespace
}  // namespace tickwell
