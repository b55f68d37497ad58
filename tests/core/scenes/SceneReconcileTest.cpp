/*
 * Checks how a table of rows follows changes between an old and a new console list. Renames in
 * place are found first, then reconcile sorts the affected table names into certain renames,
 * guesses and missing names, and applyRenames carries chosen pairs into the rows. Added and
 * deleted scenes are worked out from the same two lists, less the names a rename explains. Marks
 * remember what a row was before it changed, and the last group puts rows in the console's order.
 * Names tie a row to the console throughout, so a name used twice explains nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneRows.hpp"
#include "scenes/SceneCue.hpp"

namespace tickwell {
namespace {

using testkit::row;
using testkit::untimed;
using Renames = SceneCue::Renames;

// All these rows share one time, so the ordering and marking results below that use them depend on
// number, name and table position.
SceneCue named(std::optional<std::string> name, std::int64_t scene = 1) { return row({1, 0, 0, 0}, scene, std::move(name)); }

std::vector<std::int64_t> scenesOf(const std::vector<SceneCue>& cues) {
    std::vector<std::int64_t> scenes;
    for (const SceneCue& cue : cues) scenes.push_back(cue.scene);
    return scenes;
}

TEST(SceneCueRenames, TakesANewNameAtTheSameNumber) {
    EXPECT_EQ(SceneCue::renames({{1, "Intro"}, {2, "Verse"}}, {{1, "Opening"}, {2, "Verse"}}), (Renames{{"Intro", "Opening"}}));
    // Two renames at once are both found, because each number is judged on its own names.
    EXPECT_EQ(SceneCue::renames({{1, "A"}, {2, "B"}}, {{1, "C"}, {2, "D"}}), (Renames{{"A", "C"}, {"B", "D"}}));
}

TEST(SceneCueRenames, SkipsEveryEntryThatCannotBeARenameInPlace) {
    struct Case {
        const char* why;
        SceneNames from, to;
    };
    // A pair qualifies if both lists have a non-empty name at one number, the old name is gone
    // from the new list, the new name was not in the old one, and neither is used twice. For
    // example, Verse at 1 fails when the old list had Verse at 2: that looks like a scene being
    // moved.
    const Case cases[] = {
        {"empty old list", {}, {{1, "Opening"}}},
        {"empty new list", {{1, "Intro"}}, {}},
        {"the number is gone", {{1, "Intro"}}, {{2, "Opening"}}},
        {"the same name", {{1, "Intro"}}, {{1, "Intro"}}},
        {"the old name is empty", {{1, ""}}, {{1, "Opening"}}},
        {"the new name is empty", {{1, "Intro"}}, {{1, ""}}},
        {"the old name lives on elsewhere", {{1, "Intro"}, {2, "Verse"}}, {{1, "Opening"}, {2, "Intro"}}},
        {"the new name is not new", {{1, "Intro"}, {2, "Verse"}}, {{1, "Verse"}, {3, "Chorus"}}},
        {"the old name stood twice", {{1, "Intro"}, {2, "Intro"}}, {{1, "Opening"}, {2, "Other"}}},
        {"the new name stands twice", {{1, "Intro"}, {2, "Verse"}}, {{1, "Opening"}, {2, "Opening"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(SceneCue::renames(c.from, c.to).empty());
    }
}

TEST(SceneCueReconcile, TakesARenameInPlaceAsCertain) {
    const std::vector<SceneCue> rows = {named("Intro"), named("Verse", 2)};
    const SceneCue::Reconcile verdict = SceneCue::reconcile(rows, {{1, "Intro"}, {2, "Verse"}}, {{1, "Opening"}, {2, "Verse"}});
    // Verse kept its number, so nothing else speaks against the rename and it goes under renames.
    // Members left out of the initialiser are expected to be empty.
    EXPECT_EQ(verdict, (SceneCue::Reconcile{.renames = {{"Intro", "Opening"}}}));
    EXPECT_FALSE(verdict.isEmpty());
    EXPECT_EQ(verdict.all(), (Renames{{"Intro", "Opening"}}));
}

TEST(SceneCueReconcile, OnlyGuessesARenameInPlaceWhileAnotherSceneMoved) {
    const std::vector<SceneCue> rows = {named("Intro"), named("Verse", 2)};
    // Scene 1 changed its name just as above, but Verse went from 2 to 3. Once scenes have
    // shifted, an equal number is weaker evidence, so the same pair is demoted to a guess. The
    // method all still returns it with the certain ones.
    const auto verdict = SceneCue::reconcile(rows, {{1, "Intro"}, {2, "Verse"}}, {{1, "Opening"}, {3, "Verse"}});
    EXPECT_EQ(verdict, (SceneCue::Reconcile{.guesses = {{"Intro", "Opening"}}}));
    EXPECT_EQ(verdict.all(), (Renames{{"Intro", "Opening"}}));
}

TEST(SceneCueReconcile, GuessesTheOneNewNameForTheOneLostNameAtAnyNumber) {
    const std::vector<SceneCue> rows = {named("Intro"), named("Bridge", 2)};
    const SceneNames old = {{1, "Intro"}, {2, "Bridge"}};
    // Bridge left number 2 and Bridge B appeared at 5, so no rename in place fits. One lost name
    // and one new name still pair up, whatever the numbers.
    EXPECT_EQ(SceneCue::reconcile(rows, old, {{1, "Intro"}, {5, "Bridge B"}}),
              (SceneCue::Reconcile{.guesses = {{"Bridge", "Bridge B"}}}));
    // A second new name leaves the lost one unexplained.
    EXPECT_EQ(SceneCue::reconcile(rows, old, {{1, "Intro"}, {5, "Bridge B"}, {6, "Outro"}}),
              (SceneCue::Reconcile{.missing = {"Bridge"}}));
    // So does a new name that stands at two numbers.
    EXPECT_EQ(SceneCue::reconcile(rows, old, {{1, "Intro"}, {5, "Bridge B"}, {6, "Bridge B"}}),
              (SceneCue::Reconcile{.missing = {"Bridge"}}));
}

TEST(SceneCueReconcile, GuessesByNameOnlyAmongNamesThatNoRenameTook) {
    // Intro -> Opening in place; Bridge is gone and Coda is the only name left unexplained.
    const std::vector<SceneCue> rows = {named("Intro"), named("Bridge", 2)};
    // Opening is also a new name, but the rename in place has used it. If it still counted, there
    // would be two candidates for Bridge and the guess of Coda would be lost.
    const auto verdict =
        SceneCue::reconcile(rows, {{1, "Intro"}, {2, "Bridge"}, {3, "Verse"}}, {{1, "Opening"}, {3, "Verse"}, {7, "Coda"}});
    EXPECT_EQ(verdict, (SceneCue::Reconcile{.renames = {{"Intro", "Opening"}}, .guesses = {{"Bridge", "Coda"}}}));
}

TEST(SceneCueReconcile, ListsUnexplainedNamesInAscendingOrder) {
    // The rows name Verse before Bridge, yet the result lists Bridge first, so the order does not
    // depend on the table.
    const std::vector<SceneCue> rows = {named("Verse", 2), named("Bridge", 3), named("Intro")};
    const auto verdict = SceneCue::reconcile(rows, {{1, "Intro"}, {2, "Verse"}, {3, "Bridge"}}, {{1, "Intro"}});
    EXPECT_EQ(verdict, (SceneCue::Reconcile{.missing = {"Bridge", "Verse"}}));
    EXPECT_TRUE(verdict.all().empty());
}

TEST(SceneCueReconcile, IsEmptyWhileEveryTableNameStillExists) {
    // The console renamed and moved scenes that no row is bound to; unnamed rows take no part.
    const std::vector<SceneCue> rows = {named("Verse", 2), named(std::nullopt, 4), named("", 5)};
    const auto verdict = SceneCue::reconcile(rows, {{1, "Intro"}, {2, "Verse"}}, {{1, "Opening"}, {3, "Verse"}});
    EXPECT_TRUE(verdict.isEmpty());
    EXPECT_EQ(verdict, SceneCue::Reconcile{});
}

TEST(SceneCueReconcile, FindsNoRenameWhenTheOldOrNewNameIsUsedTwice) {
    const std::vector<SceneCue> rows = {named("Intro")};
    EXPECT_EQ(SceneCue::reconcile(rows, {{1, "Intro"}, {2, "Intro"}}, {{1, "Opening"}, {2, "Other"}}),
              (SceneCue::Reconcile{.missing = {"Intro"}}));
    // The lone new name stands twice, so no guess by name either.
    EXPECT_EQ(SceneCue::reconcile(rows, {{1, "Intro"}, {2, "Verse"}}, {{1, "Opening"}, {2, "Opening"}}),
              (SceneCue::Reconcile{.missing = {"Intro"}}));
}

TEST(SceneCueAddedScenes, AreNewUniqueNamesUpToScene128InAscendingOrder) {
    // The row named Planned was waiting for a scene the console did not have. When that name turns
    // up at 4 it is no addition, as the table already has a row for it.
    const std::vector<SceneCue> rows = {named("Verse", 2), named("Planned", 9), named("", 10)};
    const SceneNames old = {{1, "Intro"}, {2, "Verse"}};
    const SceneNames current = {
        {1, "Intro"},     {2, "Verse"},     {3, "Chorus"},  // added
        {4, "Planned"},                                     // a row already names it
        {5, "Twice"},     {6, "Twice"},                     // not unique
        {7, ""},                                            // no name
        {8, "Renamed"},                                     // target of a rename
        {128, "Last"},                                      // added
        {129, "Beyond"},                                    // beyond the program changes
    };
    // Scene 128 is the last one a MIDI program change can select, since it maps to program 127.
    // Names explained by a rename are passed in, so the caller has to find the renames before
    // asking for additions.
    EXPECT_EQ(SceneCue::addedScenes(rows, old, current, {"Renamed"}), (std::vector<std::int64_t>{3, 128}));
}

TEST(SceneCueAddedScenes, AreNoneForTheFirstListEverSeen) {
    // Without an old list nothing can be called new; otherwise the first contact with a console
    // would report all its scenes as added.
    EXPECT_TRUE(SceneCue::addedScenes({}, {}, {{1, "Intro"}, {2, "Verse"}}, {}).empty());
}

TEST(SceneCueDeletedScenes, AreTableNamesTheOldListHadAndTheNewOneLacks) {
    const std::vector<SceneCue> rows = {
        named("Gone"),      named("Gone", 2),  // reported once
        named("Renamed"),                      // explained by a rename
        named("Planned"),                      // never in the old list
        named("Kept"),      named(std::nullopt), named(""),
    };
    const SceneNames old = {{1, "Gone"}, {2, "Renamed"}, {3, "Kept"}, {4, ""}};
    const SceneNames current = {{2, "New"}, {3, "Kept"}};
    // Planned is also absent from the new list, but it was not in the old one, so the console did
    // not delete it. Renamed is gone too and is left out because the caller names it as explained.
    EXPECT_EQ(SceneCue::deletedScenes(rows, old, current, {"Renamed"}), (std::set<std::string>{"Gone"}));
}

TEST(SceneCueApplyRenames, RenamesOnlyTheBoundNameOfMatchingRows) {
    SceneCue intro = named("Intro", 3);
    // The custom name, the note and the existing mark are there to show that a rename leaves them
    // alone. The scene number stays as well, and no name mark is added at this step.
    intro.customName = "Walk-in";
    intro.note = "house lights";
    intro.markScene = 2;
    const std::vector<SceneCue> rows = {intro, named("Verse", 4), named(std::nullopt, 5)};

    EXPECT_EQ(SceneCue::applyRenames(rows, {}), rows);

    // No row bears Coda, so that pair has no effect, and an empty set of pairs returns the rows as
    // they were.
    const auto renamed = SceneCue::applyRenames(rows, {{"Intro", "Opening"}, {"Coda", "Outro"}});
    SceneCue expected = intro;
    expected.sceneName = "Opening";
    EXPECT_EQ(renamed, (std::vector<SceneCue>{expected, rows[1], rows[2]}));
}

TEST(SceneCueMarked, KeepsTheFirstPreviousNumberAndClearsItWhenTheRowReturns) {
    const SceneCue original = named("Intro", 3);
    SceneCue moved = original;
    moved.scene = 5;
    // Takes the rows as they are now and as they were before, matched by id. Copying the original
    // keeps its id, which is what pairs the two.
    const auto once = SceneCue::marked({moved}, std::vector{original});
    EXPECT_EQ(once[0].markScene, 3);

    SceneCue movedAgain = once[0];
    movedAgain.scene = 7;
    // The step is from 5 to 7, but the mark from the first move stays at 3 and is not replaced by
    // 5. The row needs its previous state with the mark still on it for this to work.
    const auto twice = SceneCue::marked({movedAgain}, once);
    EXPECT_EQ(twice[0].markScene, 3);

    SceneCue back = twice[0];
    back.scene = 3;
    // Back at 3 the row equals its mark, so the mark is dropped instead of reporting a change from
    // 3 to 3.
    EXPECT_EQ(SceneCue::marked({back}, twice)[0].markScene, std::nullopt);
}

TEST(SceneCueMarked, MarksTheConsoleNameTheRowHadBeforeAndClearsItWhenItReturns) {
    const SceneCue original = named("Intro");
    SceneCue renamed = original;
    renamed.sceneName = "Opening";
    const auto once = SceneCue::marked({renamed}, std::vector{original});
    EXPECT_EQ(once[0].markName, "Intro");
    EXPECT_EQ(once[0].markScene, std::nullopt);

    SceneCue renamedAgain = once[0];
    // Losing the name altogether is a change like any other, and the mark still shows the first
    // name, Intro.
    renamedAgain.sceneName.reset();
    const auto twice = SceneCue::marked({renamedAgain}, once);
    EXPECT_EQ(twice[0].markName, "Intro");

    SceneCue back = twice[0];
    back.sceneName = "Intro";
    EXPECT_EQ(SceneCue::marked({back}, twice)[0].markName, std::nullopt);
}

TEST(SceneCueMarked, LeavesNewRowsAndRowsThatGainedANameUnmarked) {
    const SceneCue unnamed = named(std::nullopt, 2);
    SceneCue gained = unnamed;
    gained.sceneName = "Verse";
    const SceneCue fresh = named("New", 9);
    // The gained name had nothing before it to remember, and the fresh row has no earlier row with
    // its id. The rows therefore come back exactly as given, with markNew left unset too.
    const std::vector<SceneCue> now = {gained, fresh};
    EXPECT_EQ(SceneCue::marked(now, std::vector{unnamed}), now);
}

TEST(SceneCueMarked, ComparesWithTheFirstRowOfARepeatedId) {
    const SceneCue first = named("Intro", 3);
    // The copy shares its id with the first row but has another number. The mark must be 3 and not
    // 4, so the earlier entry wins when a previous table holds an id twice.
    SceneCue second = first;
    second.scene = 4;
    SceneCue now = first;
    now.scene = 6;
    EXPECT_EQ(SceneCue::marked({now}, std::vector{first, second})[0].markScene, 3);
}

TEST(SceneCueOrderedLikeConsole, PutsRowsThatCannotBeSentLast) {
    const SceneNames names = {{1, "Intro"}, {2, "Twice"}, {3, "Twice"}, {50, "Finale"}};
    // Finale and Intro each match one console scene and come first, as 1 and 50. The planned row
    // and the one with the ambiguous name follow, again by number, so scene 1 appears twice.
    const std::vector<SceneCue> rows = {
        named("Not yet", 1),  // planned
        named("Twice", 2),    // name problem
        named("Finale", 50),
        named("Intro", 1),
    };
    EXPECT_EQ(scenesOf(SceneCue::orderedLikeConsole(rows, names)), (std::vector<std::int64_t>{1, 50, 1, 2}));
    // The numbers alone cannot tell the two rows at scene 1 apart, so their ids show that Intro is
    // in front and the planned row behind.
    const auto ordered = SceneCue::orderedLikeConsole(rows, names);
    EXPECT_EQ(ordered[0].id, rows[3].id);
    EXPECT_EQ(ordered[2].id, rows[0].id);
}

TEST(SceneCueOrderedLikeConsole, SortsByNumberThenTimeWithUntimedRowsAfterInTableOrder) {
    const std::vector<SceneCue> rows = {
        untimed(2), row({3, 0, 0, 0}, 2), row({1, 0, 0, 0}, 2), untimed(2), row({5, 0, 0, 0}, 1), row({1, 0, 0, 0}, 2),
    };
    const auto ordered = SceneCue::orderedLikeConsole(rows, {});
    // Scene 1 leads although its time is the latest. Within scene 2, the two rows at 1:00 keep
    // their table order, the one at 3:00 follows, and the untimed rows close in table order. With
    // no console list, no row is held back as planned.
    const std::vector<UUID> expected = {rows[4].id, rows[2].id, rows[5].id, rows[1].id, rows[0].id, rows[3].id};
    ASSERT_EQ(ordered.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(ordered[i].id, expected[i]) << i;
}

}  // namespace
}  // namespace tickwell
