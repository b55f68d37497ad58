/*
 * Checks what is left to play once cues are limited to the areas of their strip, for faders
 * through playCues and for mutes through playMutes. Tables of rows give the cues, the areas and
 * the expected result, and a helper for each kind compares the two in order. An expected cue
 * either names the source cue whose id it keeps or is an entry, made at the start of an area to
 * bring the strip to the state its earlier cues left it in. Times are at 25 fps throughout.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AreaFixtures.hpp"
#include "ExpectEach.hpp"
#include "faders/AutoRanges.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/FaderPoints.hpp"

namespace tickwell {
namespace {

using testkit::area;
using testkit::at;
using testkit::channel1;
using testkit::channel2;
using testkit::id;

// The note stays empty, so expectPlayed can tell a cue that came through from an entry, whose note
// is "auto-start".
FaderCue cue(int n, double seconds, double level, double fade, FaderTrack track = channel1) {
    return {id(n), at(seconds), track, level, fade, ""};
}

// A cue that should play: the id of the cue it comes from, or none for an entry cue.
struct Want {
    std::optional<int> from;
    Timecode tc;
    double level;
    double fade;
    FaderTrack track = channel1;
};

// A cue with a source must keep that cue's id and empty note; one without must be marked as an
// entry. The fade gets a tolerance because a cut or shortened fade is a difference of times, such
// as 12.12 - 10.52, which need not come out exactly as 1.6.
void expectPlayed(const std::vector<FaderCue>& got, const std::vector<Want>& want) {
    testkit::expectEach(got, want, [](const FaderCue& cue, const Want& w) {
        EXPECT_EQ(cue.tc, w.tc);
        EXPECT_EQ(cue.track, w.track);
        EXPECT_DOUBLE_EQ(cue.level, w.level);
        EXPECT_NEAR(cue.fade, w.fade, 1e-9);
        if (w.from) {
            EXPECT_EQ(cue.id, id(*w.from));
            EXPECT_EQ(cue.note, "");
        } else {
            EXPECT_EQ(cue.note, "auto-start");
            // The rows number their cues from 1 and stay below 10, so this shows that an entry
            // does not borrow the id of a source cue.
            for (int n = 1; n <= 9; ++n) EXPECT_NE(cue.id, id(n));
        }
    });
}

// An area holds its start but not its end. The line is the level the strip's cues describe over
// time, including those outside the area, so a cue that does not play itself can still decide the
// entry's level.
TEST(AutoRangesPlayCues, PlayOnlyInsideFaderAreasWithAnEntryAtEachStart) {
    struct Row {
        const char* what;
        std::vector<FaderCue> cues;
        std::vector<AutoRange> areas;
        std::vector<Want> want;
    };
    // An entry normally takes 0.5 s and aims at the line's level at that later moment: with a jump
    // to 0 dB at 10.2 s, the entry at 10 s already heads for 0. A 30 s fade begun at 0 s has 20 s
    // left at 10 s, so the entry takes those 20 s; with 0.4 s left it takes 0.5 s. A fade from -20
    // to -10 dB over 10 s, begun at 12 s and cut at 20 s, has run 8 of its 10 s and stops at -12
    // dB. At 25 fps 19.96 s is frame 19:24, the last one inside an area ending at 20 s.
    const Row rows[] = {
        {"a strip without a fader area plays nothing",
         {cue(1, 5, -20, 0), cue(2, 12, -10, 3)},
         {area(0, 100, true), area(0, 100, false, channel2)},
         {}},
        {"the entry heads for the line half a second in; a cue after the area does not play",
         {cue(1, 5, -20, 0), cue(2, 12, -10, 3), cue(3, 25, 0, 0)},
         {area(10, 20)},
         {{std::nullopt, {0, 0, 10, 0}, -20, 0.5}, {2, {0, 0, 12, 0}, -10, 3}}},
        {"a fade past the area's end stops there at the line's level",
         {cue(1, 5, -20, 0), cue(2, 12, -10, 10), cue(3, 25, 0, 0)},
         {area(10, 20)},
         {{std::nullopt, {0, 0, 10, 0}, -20, 0.5}, {2, {0, 0, 12, 0}, -12, 8}}},
        {"a fade still running into the area carries on to its level",
         {cue(1, 0, 0, 30)},
         {area(10, 60)},
         {{std::nullopt, {0, 0, 10, 0}, 0, 20}}},
        {"a fade that ends within half a second of the start leaves the entry to the line",
         {cue(1, 0, -10, 10.4)},
         {area(10, 60)},
         {{std::nullopt, {0, 0, 10, 0}, -10, 0.5}}},
        {"the entry reads the line where it will be, not where it is",
         {cue(1, 0, -20, 0), cue(2, 10.2, 0, 0)},
         {area(10, 20)},
         {{std::nullopt, {0, 0, 10, 0}, 0, 0.5}, {2, {0, 0, 10, 5}, 0, 0}}},
        {"a cue at the start is the entry and fades at least half a second",
         {cue(1, 5, -20, 0), cue(2, 10, -10, 0)},
         {area(10, 20)},
         {{2, {0, 0, 10, 0}, -10, 0.5}}},
        {"a longer fade at the start stays",
         {cue(1, 5, -20, 0), cue(2, 10, -10, 2)},
         {area(10, 20)},
         {{2, {0, 0, 10, 0}, -10, 2}}},
        {"cutting at the end wins over lengthening at the start",
         {cue(1, 5, -20, 0), cue(2, 10, -10, 0.4)},
         {area(10, 10.2)},
         {{2, {0, 0, 10, 0}, -15, 0.2}}},
        {"a cue a frame before the start only leads in; the end frame is outside",
         {cue(1, 9.96, -30, 0), cue(2, 19.96, -10, 0), cue(3, 20, 0, 0)},
         {area(10, 20, false, channel2), area(10, 20)},
         {{std::nullopt, {0, 0, 10, 0}, -30, 0.5}, {2, {0, 0, 19, 24}, -10, 0}}},
        {"with no cue before the area there is no line and no entry",
         {cue(2, 19.96, -10, 0), cue(3, 20, 0, 0)},
         {area(10, 20)},
         {{2, {0, 0, 19, 24}, -10, 0}}},
        {"each area and each strip on its own, sorted by time",
         {cue(1, 1, -20, 0), cue(4, 2, -5, 0, channel2), cue(2, 12, -10, 0), cue(3, 33, 0, 0)},
         {area(30, 40), area(10, 20), area(5, 15, false, channel2)},
         {{std::nullopt, {0, 0, 5, 0}, -5, 0.5, channel2},
          {std::nullopt, {0, 0, 10, 0}, -20, 0.5},
          {2, {0, 0, 12, 0}, -10, 0},
          {std::nullopt, {0, 0, 30, 0}, -10, 0.5},
          {3, {0, 0, 33, 0}, 0, 0}}},
    };
    for (const Row& row : rows) {
        // Names the row in a failure, since the line reported lies in the shared helper.
        SCOPED_TRACE(row.what);
        expectPlayed(AutoRanges::playCues(row.cues, row.areas, 25), row.want);
    }
}

// A move that leaves its first point a frame after the strip enters the area (as the cues of
// points do) would cut the entry short and start from wherever the fader was: it waits until the
// entry has arrived, and ends where it would have.
TEST(AutoRangesPlayCues, AMoveThatStartsDuringTheEntryWaitsForItToArrive) {
    // The line's level half a second into a move from -20 dB at 10.2 s to -10 dB at 12 s.
    const double joined =
        FaderPoints::levelFromPosition(FaderLaw::position(-20) + (FaderLaw::position(-10) - FaderLaw::position(-20)) / 6);
    struct Row {
        const char* what;
        std::vector<FaderCue> cues;
        std::vector<Want> want;
    };
    // The entry arrives at 10.5 s, which falls between frames, so a waiting move starts on the
    // next one, 10:13 or 10.52 s. The first move would end at 10.04 + 2.08 = 12.12 s and keeps
    // that end with a fade of 1.6 s; the second ends at 12 s, leaving 1.48 s. Its entry aims at
    // joined because 0.3 s of the 1.8 s move, one sixth, has passed by 10.5 s.
    const Row rows[] = {
        {"a move from the point at the start",
         {cue(1, 10, -10, 0), cue(2, 10.04, -3, 2.08)},
         {{1, {0, 0, 10, 0}, -10, 0.5}, {2, {0, 0, 10, 13}, -3, 1.6}}},
        {"a move from a point inside the entry made for the area",
         {cue(1, 5, -20, 0), cue(2, 10.2, -10, 1.8)},
         {{std::nullopt, {0, 0, 10, 0}, joined, 0.5}, {2, {0, 0, 10, 13}, -10, 1.48}}},
        {"a move that ends within the entry stays",
         {cue(1, 10, -10, 0), cue(2, 10.04, -8, 0.2), cue(3, 10.52, -3, 1)},
         {{1, {0, 0, 10, 0}, -10, 0.5}, {2, {0, 0, 10, 1}, -8, 0.2}, {3, {0, 0, 10, 13}, -3, 1}}},
        {"a move that starts once the entry has arrived stays",
         {cue(1, 10, -10, 0), cue(2, 10.52, -3, 1)},
         {{1, {0, 0, 10, 0}, -10, 0.5}, {2, {0, 0, 10, 13}, -3, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        expectPlayed(AutoRanges::playCues(row.cues, {area(10, 20)}, 25), row.want);
    }
}

// Both entries derive from the same cue, so an id taken from the source or reused between areas
// would show up here as a duplicate.
TEST(AutoRangesPlayCues, GiveEveryEntryANewId) {
    const std::vector<FaderCue> played = AutoRanges::playCues({cue(1, 0, -20, 0)}, {area(10, 20), area(30, 40)}, 25);
    // Stops the test before the indexing below could run past the end of the list.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_NE(played[0].id, played[1].id);
}

MuteCue mute(int n, double seconds, bool on, FaderTrack track = channel1) { return {id(n), at(seconds), track, on}; }

// The mute counterpart of Want: a mute is on or off, so there is no level or fade to expect.
struct Switch {
    std::optional<int> from;  // none for an entry cue
    Timecode tc;
    bool on;
    FaderTrack track = channel1;
};

// Ids are compared where a source cue is named; an entry is matched by its time, state and strip.
void expectSwitches(const std::vector<MuteCue>& got, const std::vector<Switch>& want) {
    testkit::expectEach(got, want, [](const MuteCue& cue, const Switch& w) {
        EXPECT_EQ(cue.tc, w.tc);
        EXPECT_EQ(cue.on, w.on);
        EXPECT_EQ(cue.track, w.track);
        if (w.from) {
            EXPECT_EQ(cue.id, id(*w.from));
        }
    });
}

TEST(AutoRangesPlayMutes, PlayOnlyInsideMuteAreasStatingTheMuteAtEachStart) {
    struct Row {
        const char* what;
        std::vector<MuteCue> cues;
        std::vector<AutoRange> areas;
        std::vector<Switch> want;
    };
    // An entry repeats the state set by the latest cue before the area, by time and not by list
    // position: off at 8 s beats on at 3 s even when listed first. In the last row the area at 30
    // s starts unmuted because of the cue at 15 s, although that cue lies in an earlier area. A
    // cue exactly on the start replaces the entry, and without an earlier cue there is no state to
    // repeat.
    const Row rows[] = {
        {"the state before the area is stated at its start",
         {mute(1, 5, true), mute(2, 15, false)},
         {area(10, 20, true)},
         {{std::nullopt, {0, 0, 10, 0}, true}, {2, {0, 0, 15, 0}, false}}},
        {"no cue before the start gives no entry",
         {mute(2, 15, true)},
         {area(10, 20, true)},
         {{2, {0, 0, 15, 0}, true}}},
        {"a cue at the start is its own entry; one at the end does not play",
         {mute(1, 5, true), mute(2, 10, false), mute(3, 20, true)},
         {area(10, 20, true)},
         {{2, {0, 0, 10, 0}, false}}},
        {"the latest earlier state counts, whatever the list order",
         {mute(2, 8, false), mute(1, 3, true)},
         {area(10, 20, true)},
         {{std::nullopt, {0, 0, 10, 0}, false}}},
        {"fader areas and other strips' areas do not let mutes play",
         {mute(1, 5, true), mute(2, 15, false)},
         {area(0, 100), area(0, 100, true, channel2)},
         {}},
        {"each strip in its own areas, sorted by time",
         {mute(1, 5, true), mute(2, 15, false), mute(3, 1, false, channel2), mute(4, 35, true)},
         {area(10, 20, true), area(30, 40, true), area(12, 14, true, channel2)},
         {{std::nullopt, {0, 0, 10, 0}, true},
          {std::nullopt, {0, 0, 12, 0}, false, channel2},
          {2, {0, 0, 15, 0}, false},
          {std::nullopt, {0, 0, 30, 0}, false},
          {4, {0, 0, 35, 0}, true}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        expectSwitches(AutoRanges::playMutes(row.cues, row.areas, 25), row.want);
    }
}

}  // namespace
}  // namespace tickwell
