/*
 * Covers what a single scene row answers about itself and how rows are bound to the console's
 * scene names. Firings expand a row into one copy for each active time; delay, program and display
 * name are derived from its fields; isSane judges whether its numbers are possible. The name
 * checks and rebind compare rows with a map from scene number to name, where a name is useful only
 * if one scene bears it. An empty map means the console is still unknown, not that it has no
 * scenes.
 */
#include <gtest/gtest.h>

#include <limits>

#include "SceneRows.hpp"
#include "scenes/SceneCue.hpp"

namespace tickwell {
namespace {

using testkit::extra;
using testkit::row;
using testkit::untimed;

TEST(SceneCueFirings, AreTheMainTimeThenEverySwitchedOnExtraTimeWithTheRowsIdAndScene) {
    SceneCue cue = row({10, 0, 0, 0}, 7, "Verse");
    cue.delay = 5;
    cue.markNew = true;
    // The middle time is switched off, so the row yields three firings out of four times: 10:00,
    // 10:01 and 10:03.
    cue.moreTimes = {extra({10, 1, 0, 0}), extra({10, 2, 0, 0}, 3, true), extra({10, 3, 0, 0}, 12)};

    const std::vector<SceneCue> firings = cue.firings();
    ASSERT_EQ(firings.size(), 3u);
    const Timecode times[] = {{10, 0, 0, 0}, {10, 1, 0, 0}, {10, 3, 0, 0}};
    // The extra time's delay replaces the row's, absent included.
    const std::optional<std::int64_t> delays[] = {5, std::nullopt, 12};
    for (std::size_t i = 0; i < firings.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(firings[i].tc, times[i]);
        EXPECT_EQ(firings[i].delay, delays[i]);
        EXPECT_EQ(firings[i].id, cue.id);
        EXPECT_EQ(firings[i].scene, 7);
        EXPECT_EQ(firings[i].sceneName, "Verse");
        EXPECT_EQ(firings[i].markNew, true);
        // A firing carries no extra times of its own, so expanding it again could not multiply it.
        EXPECT_FALSE(firings[i].moreTimes);
    }
}

TEST(SceneCueFirings, AnExtraTimeWithADelayDelaysARowWithout) {
    SceneCue cue = row({1, 0, 0, 0}, 2);
    // The delay of an extra time belongs to that time alone: the main firing stays without one
    // although the extra has 12.
    cue.moreTimes = {extra({1, 0, 30, 0}, 12)};
    const auto firings = cue.firings();
    ASSERT_EQ(firings.size(), 2u);
    EXPECT_EQ(firings[0].delay, std::nullopt);
    EXPECT_EQ(firings[1].delay, 12);
}

TEST(SceneCueFirings, AnUntimedRowHasNoneAndNoExtraTimes) {
    SceneCue cue = untimed(3);
    // The extra time is stored but stays out of use while the row is untimed. Switching the row
    // back on below brings it back, so noTime hides the extra times without deleting them.
    cue.moreTimes = {extra({1, 0, 0, 0})};
    EXPECT_FALSE(cue.hasTime());
    EXPECT_TRUE(cue.firings().empty());
    EXPECT_TRUE(cue.extraTimes().empty());

    cue.noTime = false;
    EXPECT_TRUE(cue.hasTime());
    EXPECT_EQ(cue.extraTimes().size(), 1u);
    EXPECT_EQ(cue.firings().size(), 2u);
}

TEST(SceneCue, ClampsTheDelayToZeroToSixtySeconds) {
    // The last input is 2 to the power 40, whose low 32 bits are all zero. Narrowing to int before
    // clamping would give 0 instead of 60, so the clamp has to work on the 64-bit value.
    const std::pair<std::optional<std::int64_t>, int> cases[] = {
        {std::nullopt, 0}, {-3, 0}, {0, 0}, {5, 5}, {60, 60}, {75, 60}, {std::int64_t{1} << 40, 60},
    };
    for (const auto& [delay, seconds] : cases) {
        SceneCue cue = row({}, 1);
        cue.delay = delay;
        EXPECT_EQ(cue.delaySeconds(), seconds) << delay.value_or(-999);
    }
}

TEST(SceneCue, ProgramIsTheSceneLessOneClampedToMidi) {
    // Scene 1 is program 0 and scene 128 is program 127, the top of the MIDI range; 129 and above
    // stay at 127. For the smallest 64-bit number, subtracting one before clamping would overflow,
    // so the lower bound has to be applied first.
    const std::pair<std::int64_t, int> cases[] = {{1, 0}, {2, 1}, {0, 0}, {-5, 0}, {128, 127}, {129, 127}, {200, 127},
        {std::numeric_limits<std::int64_t>::min(), 0}, {std::numeric_limits<std::int64_t>::max(), 127}};
    for (const auto& [scene, program] : cases) EXPECT_EQ(row({}, scene).program(), program) << scene;
}

TEST(SceneCue, DisplayNamePrefersANonEmptyCustomName) {
    struct Case {
        std::optional<std::string> customName, sceneName;
        std::string display;
        bool hasCustomName;
    };
    // An empty custom name counts as none and falls through to the scene name. With neither, the
    // result is an empty string, not the scene number.
    const Case cases[] = {
        {"Opener", "Intro", "Opener", true},
        {"", "Intro", "Intro", false},
        {std::nullopt, "Intro", "Intro", false},
        {std::nullopt, "", "", false},
        {"", std::nullopt, "", false},
        {std::nullopt, std::nullopt, "", false},
    };
    for (const Case& c : cases) {
        SceneCue cue = row({}, 1, c.sceneName);
        cue.customName = c.customName;
        EXPECT_EQ(cue.displayName(), c.display) << c.display;
        EXPECT_EQ(cue.hasCustomName(), c.hasCustomName) << c.display;
    }
}

TEST(SceneCue, IsMarkedByAnyChangeMark) {
    SceneCue cue = row({}, 1);
    EXPECT_FALSE(cue.isMarked());
    // The marks differ in what counts as set. markNew has to be true, since a stored false is no
    // mark, while markScene and markName count by presence, so even an empty previous name marks
    // the row.
    cue.markNew = false;
    EXPECT_FALSE(cue.isMarked());
    cue.markNew = true;
    EXPECT_TRUE(cue.isMarked());
    cue.markNew.reset();
    cue.markScene = 4;
    EXPECT_TRUE(cue.isMarked());
    cue.markScene.reset();
    cue.markName = "";
    EXPECT_TRUE(cue.isMarked());
}

TEST(SceneCue, NameProblemsAndPlannedRowsAgainstTheConsoleList) {
    // A borne twice is a name problem, because the name cannot tell which scene is meant. A name
    // found nowhere, such as B, makes the row planned instead, so the two answers exclude each
    // other in these cases.
    const SceneNames twins{{1, "A"}, {2, "A"}, {3, "C"}};
    struct Case {
        SceneNames names;
        std::optional<std::string> sceneName;
        bool nameProblem, planned;
    };
    const Case cases[] = {
        {twins, "A", true, false},
        {twins, "B", false, true},
        {twins, "C", false, false},
        {twins, "a", false, true},  // names compare case-sensitively
        {twins, std::nullopt, false, false},
        {twins, "", false, false},
        {{}, "A", false, false},  // nothing known of the console yet
        {{}, "B", false, false},
    };
    for (const Case& c : cases) {
        // The name alone does not identify a case, since A and B appear both with and without a
        // list.
        SCOPED_TRACE(c.sceneName.value_or("(none)") + (c.names.empty() ? " without a list" : ""));
        const SceneCue cue = row({}, 1, c.sceneName);
        EXPECT_EQ(cue.hasNameProblem(c.names), c.nameProblem);
        EXPECT_EQ(cue.isPlanned(c.names), c.planned);
        // The same against the list's names counted once, as whole tables ask.
        const SceneNameCounts counts(c.names);
        EXPECT_EQ(cue.hasNameProblem(counts), c.nameProblem);
        EXPECT_EQ(cue.isPlanned(counts), c.planned);
    }
}

TEST(SceneCue, IsSaneOnlyWithPossibleTimesAndSceneNumbers) {
    struct Case {
        const char* what;
        SceneCue cue;
        bool sane;
    };
    // Applies one change to a row that is otherwise sane, so a false result is due to that change.
    const auto with = [](auto change) {
        SceneCue cue = row({10, 20, 30, 24}, 5);
        change(cue);
        return cue;
    };
    // Scenes run from 1 to 100000 and frames up to 59. An untimed row still has its own time
    // checked, but its extra times are passed over. On a timed row even a switched-off extra time
    // must be possible.
    const Case cases[] = {
        {"a plain row", row({10, 20, 30, 24}, 5), true},
        {"the last possible time", row({23, 59, 59, 59}, 1), true},
        {"scene 100000", row({}, 100000), true},
        {"scene 100001", row({}, 100001), false},
        {"scene 0", row({}, 0), false},
        {"scene -1", row({}, -1), false},
        {"24:00:00:00", row({24, 0, 0, 0}, 1), false},
        {"10:00:00:60", row({10, 0, 0, 60}, 1), false},
        {"10:60:00:00", row({10, 60, 0, 0}, 1), false},
        {"10:00:60:00", row({10, 0, 60, 0}, 1), false},
        {"a negative minute", row({10, -1, 0, 0}, 1), false},
        {"a negative frame", row({10, 0, 0, -1}, 1), false},
        {"an untimed row with an impossible time", with([](SceneCue& c) { c.noTime = true; c.tc = {25, 0, 0, 0}; }), false},
        {"mark scene 0", with([](SceneCue& c) { c.markScene = 0; }), false},
        {"mark scene 100000", with([](SceneCue& c) { c.markScene = 100000; }), true},
        {"an impossible extra time", with([](SceneCue& c) { c.moreTimes = {extra({10, 0, 0, 75})}; }), false},
        {"a switched-off impossible extra time", with([](SceneCue& c) { c.moreTimes = {extra({-1, 0, 0, 0}, {}, true)}; }), false},
        {"an impossible extra time of an untimed row",
         with([](SceneCue& c) { c.noTime = true; c.moreTimes = {extra({99, 0, 0, 0})}; }), true},
        {"delays and names are not looked at",
         with([](SceneCue& c) { c.delay = -100; c.sceneName = ""; c.moreTimes = {extra({1, 0, 0, 0}, 1000)}; }), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.cue.isSane(), c.sane) << c.what;
}

TEST(SceneCue, SaneNamesDropsImpossibleSceneNumbers) {
    // Both bounds are tried from either side: 0 goes and 1 stays, 100000 stays and 100001 goes.
    const SceneNames names{{-1, "x"}, {0, "y"}, {1, "A"}, {100000, "B"}, {100001, "z"}};
    EXPECT_EQ(SceneCue::saneNames(names), (SceneNames{{1, "A"}, {100000, "B"}}));
}

TEST(SceneCueRebind, FollowsNamesToTheirNumbersAndNamesUnnamedRowsByNumber) {
    const SceneNames names{{1, "A"}, {2, "B"}};
    // The name decides over the number: the row says scene 1 but is bound to B, which the console
    // has at 2, so it moves there. Unnamed rows go the other way and take the name found at their
    // number.
    SceneCue movesByName = row({1, 0, 0, 0}, 1, "B");
    movesByName.note = "kept";
    movesByName.delay = 4;
    const SceneCue unknownName = row({}, 3, "C");
    const SceneCue alreadyRight = row({}, 1, "A");
    const SceneCue unnamedKnown = row({}, 1);
    const SceneCue emptyNameKnown = row({}, 2, "");
    const SceneCue unnamedUnknown = row({}, 7, "");
    const std::vector<SceneCue> table{movesByName, unknownName, alreadyRight, unnamedKnown, emptyNameKnown, unnamedUnknown};

    const SceneCue::Rebound rebound = SceneCue::rebind(table, names);
    // Moved counts changed numbers only, so the row that was already right and the rows that
    // merely gained a name add nothing. Missing counts C alone; the unnamed row at unknown scene 7
    // is not missing.
    EXPECT_EQ(rebound.moved, 1);
    EXPECT_EQ(rebound.missing, 1);
    ASSERT_EQ(rebound.cues.size(), table.size());

    // Comparing the whole row shows that the number is all that changes: the note and delay
    // survive, and rebind sets no mark.
    SceneCue moved = movesByName;
    moved.scene = 2;
    EXPECT_EQ(rebound.cues[0], moved);
    EXPECT_EQ(rebound.cues[1], unknownName);
    EXPECT_EQ(rebound.cues[2], alreadyRight);
    EXPECT_EQ(rebound.cues[3].sceneName, "A");
    EXPECT_EQ(rebound.cues[4].sceneName, "B");
    // The empty name becomes an absent one when the console has nothing at that number.
    EXPECT_EQ(rebound.cues[5].sceneName, std::nullopt);
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(rebound.cues[i].id, table[i].id);
}

TEST(SceneCueRebind, CountsANameBorneByTwoScenesAsMissing) {
    const SceneNames names{{1, "A"}, {4, "A"}, {5, "B"}};
    // A stands at scenes 1 and 4, so rows bound to it keep their numbers, even the one at 5, which
    // the console calls B. The row bound to B has a unique target and moves from 1 to 5.
    const std::vector<SceneCue> table{row({}, 2, "A"), row({}, 5, "A"), row({}, 1, "B")};
    const auto rebound = SceneCue::rebind(table, names);
    EXPECT_EQ(rebound.missing, 2);
    EXPECT_EQ(rebound.moved, 1);
    EXPECT_EQ(rebound.cues[0].scene, 2);
    EXPECT_EQ(rebound.cues[1].scene, 5);
    EXPECT_EQ(rebound.cues[2].scene, 5);
}

TEST(SceneCueRebind, WithoutAConsoleListUnbindsUnnamedRowsAndMissesNamedOnes) {
    // With no list to look in, the named row counts as missing and stays untouched, while the
    // empty name is still tidied to an absent one.
    const std::vector<SceneCue> table{row({}, 1, ""), row({}, 2, "A")};
    const auto rebound = SceneCue::rebind(table, {});
    EXPECT_EQ(rebound.moved, 0);
    EXPECT_EQ(rebound.missing, 1);
    EXPECT_EQ(rebound.cues[0].sceneName, std::nullopt);
    EXPECT_EQ(rebound.cues[1], table[1]);
}

}  // namespace
}  // namespace tickwell
