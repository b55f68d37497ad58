/*
 * Pins down how a table of scene rows becomes a list of named timecode segments. The expected
 * lists show timed firings in time order, their starts pulled earlier by the preroll and their
 * lengths measured to the next start, with untimed rows behind them. The last timed segment has no
 * successor and takes the given fallback length, as untimed rows do. Where whole lists are
 * compared, order, labels, starts and lengths all count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SceneRows.hpp"
#include "scenes/SceneCue.hpp"

namespace tickwell {
namespace {

using testkit::extra;
using testkit::row;
using testkit::untimed;
using Song = SceneCue::LTCSong;

std::vector<Song> songs(const std::vector<SceneCue>& table, int preroll, int lastSeconds, const SceneNames& names = {}) {
    return SceneCue::ltcSongs(table, names, preroll, lastSeconds);
}

TEST(LTCSongs, EachSegmentStartsThePrerollEarlyAndLastsToTheNext) {
    // The rows stand out of time order. With the preroll, Intro starts at 1:00:05:05 and Song at
    // 1:02:55:00; from 1:00:05 to 1:02:55 is 170 seconds, the five frames taking nothing off.
    const std::vector<SceneCue> table{row({1, 3, 0, 0}, 2, "Song"), row({1, 0, 10, 5}, 1, "Intro")};
    EXPECT_EQ(songs(table, 5, 300), (std::vector<Song>{
                                        {"Intro", Timecode{1, 0, 5, 5}, 170},
                                        {"Song", Timecode{1, 2, 55, 0}, 300},
                                    }));
}

TEST(LTCSongs, NumbersFurtherFiringsOfARowAfterItsLabel) {
    SceneCue intro = row({1, 0, 0, 0}, 1, "Intro");
    intro.moreTimes = {extra({1, 5, 0, 0})};
    SceneCue unnamed = row({2, 0, 0, 0}, 12);
    // The switched-off time at 2:01:30 neither starts a segment nor uses up a number: 2:02 is
    // still "12 3", and the segment from 2:01 lasts the full 60 seconds.
    unnamed.moreTimes = {extra({2, 1, 0, 0}), extra({2, 1, 30, 0}, std::nullopt, true), extra({2, 2, 0, 0})};
    SceneCue custom = row({3, 0, 0, 0}, 4, "Verse");
    custom.customName = "Chorus";
    custom.moreTimes = {extra({3, 1, 0, 0})};

    EXPECT_EQ(songs({intro, unnamed, custom}, 0, 60), (std::vector<Song>{
                                                          {"Intro", Timecode{1, 0, 0, 0}, 300},
                                                          {"Intro 2", Timecode{1, 5, 0, 0}, 3300},
                                                          {"12", Timecode{2, 0, 0, 0}, 60},
                                                          {"12 2", Timecode{2, 1, 0, 0}, 60},
                                                          {"12 3", Timecode{2, 2, 0, 0}, 3480},
                                                          {"Chorus", Timecode{3, 0, 0, 0}, 60},
                                                          {"Chorus 2", Timecode{3, 1, 0, 0}, 60},
                                                      }));
}

TEST(LTCSongs, ConsecutiveFiringsOfOneNameMakeOneSegment) {
    // The first two rows merge into one A from 1:00 to 1:02, which is 120 seconds. The A at 1:04
    // comes after B, so it is a segment of its own, without a number because it is its row's first
    // firing.
    const std::vector<SceneCue> table{
        row({1, 0, 0, 0}, 1, "A"),
        row({1, 1, 0, 0}, 2, "A"),
        row({1, 2, 0, 0}, 3, "B"),
        row({1, 4, 0, 0}, 4, "A"),
    };
    EXPECT_EQ(songs(table, 0, 90), (std::vector<Song>{
                                       {"A", Timecode{1, 0, 0, 0}, 120},
                                       {"B", Timecode{1, 2, 0, 0}, 120},
                                       {"A", Timecode{1, 4, 0, 0}, 90},
                                   }));
}

TEST(LTCSongs, FiringsAtOneTimeKeepTableOrderAndLastAtLeastASecond) {
    // Later and First share one time, so the gap of zero is raised to one second. Earliest is ten
    // frames ahead, less than a second, and also gets 1.
    const std::vector<SceneCue> table{row({1, 0, 0, 10}, 2, "Later"), row({1, 0, 0, 10}, 1, "First"),
                                      row({1, 0, 0, 0}, 3, "Earliest")};
    EXPECT_EQ(songs(table, 0, 30), (std::vector<Song>{
                                       {"Earliest", Timecode{1, 0, 0, 0}, 1},
                                       {"Later", Timecode{1, 0, 0, 10}, 1},
                                       {"First", Timecode{1, 0, 0, 10}, 30},
                                   }));
}

TEST(LTCSongs, ManyFiringsAtTwoTimesKeepTableOrderWithinEachTime) {
    std::vector<SceneCue> table;
    std::vector<Song> expected;
    // Even scenes fire one second after odd ones, so the two times alternate in the table. With
    // this many equal times, a sort that is not stable is likely to disturb the order.
    for (int scene = 1; scene <= 40; ++scene) table.push_back(row({1, 0, scene % 2 == 0 ? 1 : 0, 0}, scene));
    for (int scene = 1; scene <= 39; scene += 2) expected.push_back({std::to_string(scene), Timecode{1, 0, 0, 0}, 1});
    expected.back().seconds = 1;
    for (int scene = 2; scene <= 40; scene += 2) expected.push_back({std::to_string(scene), Timecode{1, 0, 1, 0}, 1});
    expected.back().seconds = 45;
    EXPECT_EQ(songs(table, 0, 45), expected);
}

TEST(LTCSongs, APrerollBeforeMidnightStartsAtZeroWithoutFrames) {
    struct Case {
        Timecode at;
        int preroll;
        Timecode start;
    };
    // Three seconds less five would fall before midnight, so the start becomes zero and the ten
    // frames go too. Five less five lands exactly on second zero and keeps them.
    const Case cases[] = {
        {{0, 0, 3, 10}, 5, {0, 0, 0, 0}},
        {{0, 0, 5, 10}, 5, {0, 0, 0, 10}},
        {{0, 0, 6, 10}, 5, {0, 0, 1, 10}},
        {{2, 0, 0, 7}, 0, {2, 0, 0, 7}},
        {{2, 0, 0, 7}, 3600, {1, 0, 0, 7}},
    };
    for (const Case& c : cases) {
        const auto result = songs({row(c.at, 1, "X")}, c.preroll, 10);
        ASSERT_EQ(result.size(), 1u);
        EXPECT_EQ(result[0].start, c.start) << c.at.text(false) << " preroll " << c.preroll;
    }
}

TEST(LTCSongs, UntimedRowsFollowWithoutAStartUnlessTheirNameIsTaken) {
    // The untimed Intro is dropped because a timed row bears that name, and the second Encore
    // because the first already took it. The row without a name goes by its scene number, 7.
    const std::vector<SceneCue> table{
        untimed(5, "Encore"), row({1, 0, 0, 0}, 1, "Intro"), untimed(2, "Intro"), untimed(6, "Encore"),
        untimed(7),           untimed(8, "Bows"),
    };
    EXPECT_EQ(songs(table, 2, 240), (std::vector<Song>{
                                        {"Intro", Timecode{0, 59, 58, 0}, 240},
                                        {"Encore", std::nullopt, 240},
                                        {"7", std::nullopt, 240},
                                        {"Bows", std::nullopt, 240},
                                    }));
}

TEST(LTCSongs, PlannedRowsGiveNoSegment) {
    const SceneNames console{{1, "Intro"}, {2, "Song"}};
    // "Not yet" is missing from the console's list, so it does not cut Intro short at 1:01: Intro
    // runs on to 1:02, 120 seconds. The unnamed row is labelled by its number, not by the
    // console's name for it.
    const std::vector<SceneCue> table{row({1, 0, 0, 0}, 1, "Intro"), row({1, 1, 0, 0}, 3, "Not yet"),
                                      untimed(4, "Later"), row({1, 2, 0, 0}, 2)};
    EXPECT_EQ(songs(table, 0, 100, console), (std::vector<Song>{
                                                 {"Intro", Timecode{1, 0, 0, 0}, 120},
                                                 {"2", Timecode{1, 2, 0, 0}, 100},
                                             }));
    // Nothing is planned while the console's list is unknown.
    EXPECT_EQ(songs(table, 0, 100).size(), 4u);
}

}  // namespace
}  // namespace tickwell
