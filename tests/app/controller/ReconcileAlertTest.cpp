/*
 * Checks the alert that reports differences between the scene table and LV1. Findings go in,
 * layout() picks the kind of alert, alert() builds its texts, buttons and check box, and choice()
 * turns the engineer's answer into two decisions: use the new names, and remove the rows of
 * deleted scenes. moves() is tested on its own and makes the lines about changed scene numbers.
 * The functions take all they need as arguments, apart from the language, which is shared by the
 * process.
 */
#include <gtest/gtest.h>

#include "app/controller/ReconcileAlert.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {
namespace {

using Layout = ReconcileAlert::Layout;

// The engineer's answer: the button pressed and the check boxes as left.
Prompts::Answer answer(std::size_t button, std::vector<bool> checks = {}) {
    Prompts::Answer answer;
    answer.button = button;
    answer.checks = std::move(checks);
    return answer;
}

// The time has a default because most callers care only about the scene number and name.
SceneCue timed(std::int64_t scene, std::string name, Timecode tc = {1, 0, 0, 0}) {
    return SceneCue(UUID::random(), tc, scene, "", std::move(name));
}

// Holds one certain rename and one guess. Either is listed under Renamed, but the guess gets a
// note asking the engineer to check it.
ReconcileAlert::Findings renamed() {
    ReconcileAlert::Findings findings;
    findings.verdict.renames = {{"Intro", "Opening"}};
    findings.verdict.guesses = {{"Bridge", "Bridge B"}};
    return findings;
}

TEST(ReconcileAlert, TakesItsLayoutFromWhatItHasToSay) {
    ReconcileAlert::Findings nothing;
    ReconcileAlert::Findings deleted;
    deleted.timedDeleted = {timed(2, "Verse")};
    ReconcileAlert::Findings moved;
    moved.moves = {"Verse: 2 \u2192 3"};
    ReconcileAlert::Findings everything = renamed();
    // Renames decide the layout even when rows were deleted too. The removal then becomes a check
    // box instead of a pair of buttons.
    everything.timedDeleted = deleted.timedDeleted;
    everything.moves = moved.moves;
    const struct {
        ReconcileAlert::Findings findings;
        Layout layout;
        std::vector<std::string> buttons;
        std::size_t checks;
        std::optional<std::size_t> dismiss;
    } cases[] = {
        {nothing, Layout::none, {"OK"}, 0, std::nullopt},
        {moved, Layout::ok, {"OK"}, 0, std::nullopt},
        {deleted, Layout::removeRows, {"Remove rows", "Keep as planned"}, 0, 1},
        {renamed(), Layout::renames, {"Use new names", "Keep old names"}, 0, 1},
        {everything, Layout::renames, {"Use new names", "Keep old names"}, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReconcileAlert::layout(c.findings), c.layout);
        // With nothing to say there is no alert to build, so the remaining columns of that case
        // are not looked at.
        if (c.layout == Layout::none) continue;
        const Prompts::Alert alert = ReconcileAlert::alert(c.findings, false);
        EXPECT_EQ(alert.buttons, c.buttons);
        // An ASSERT, because the lines below read the first check box.
        ASSERT_EQ(alert.checks.size(), c.checks);
        if (c.checks == 1) {
            EXPECT_EQ(alert.checks[0].title, "Remove rows of deleted scenes");
            // The box starts ticked, so an engineer who does not touch it removes the rows.
            EXPECT_TRUE(alert.checks[0].checked);
        }
        // Closing the alert any other way is the second choice.
        EXPECT_EQ(alert.dismissButton, c.dismiss);
    }
}

TEST(ReconcileAlert, ListsEverySectionInItsOrderWithTheTextsThatGoWithIt) {
    ReconcileAlert::Findings findings = renamed();
    // The second row has no name, so its line in the text begins with the two spaces before the
    // time.
    findings.timedDeleted = {timed(4, "Solo", {1, 2, 3, 4}), SceneCue(UUID::random(), {0, 0, 1, 0}, 5, "")};
    findings.moves = {"Verse: 2 \u2192 3"};
    // The flag picks the heading and the first line: false speaks of changes made while Tickwell
    // was not connected, true of differences between the table and LV1.
    const Prompts::Alert alert = ReconcileAlert::alert(findings, false);
    EXPECT_EQ(alert.message, "Scenes changed in LV1");
    EXPECT_EQ(alert.information,
              "Changed while Tickwell was not connected:\n\n"
              "Deleted in LV1 (these rows have a time):\n"
              "Solo  (01:02:03:04)\n"
              "  (00:00:01:00)\n"
              "\n"
              "Renamed:\n"
              "Intro \u2192 Opening\n"
              "Bridge \u2192 Bridge B  (moved, check)\n"
              "\n"
              "New position (scene number):\n"
              "Verse: 2 \u2192 3\n"
              "\n"
              "Times and notes stay with the rows. Changed rows are marked in the table until you press Clear marks.\n"
              "Keep old names: rows keep the old scene names. If LV1 no longer has that name, the row becomes planned and is "
              "not sent.\n"
              "Planned rows stay in the table but are not sent until LV1 has a scene with that name.");
}

TEST(ReconcileAlert, OnlyMovedRowsSayWhereTheyWentAndThatTheyAreMarked) {
    ReconcileAlert::Findings findings;
    // The second line is that of a row without a name, which goes by its scene number.
    findings.moves = {"Verse: 2 \u2192 3", "4: 4 \u2192 5"};
    const Prompts::Alert alert = ReconcileAlert::alert(findings, true);
    EXPECT_EQ(alert.message, "Differences between the table and LV1");
    // The closing text leaves out the sentences about old names and planned rows, since this alert
    // offers neither choice.
    EXPECT_EQ(alert.information,
              "LV1 differs from the table:\n\n"
              "New position (scene number):\n"
              "Verse: 2 \u2192 3\n"
              "4: 4 \u2192 5\n"
              "\n"
              "Times and notes stay with the rows. Changed rows are marked in the table until you press Clear marks.");
}

TEST(ReconcileAlert, ShowsFifteenLinesOfALongListAndCountsTheRest) {
    // The limit itself, the first count above it, and one well above it.
    for (const std::size_t count : {15u, 16u, 20u}) {
        ReconcileAlert::Findings findings;
        for (std::size_t i = 0; i < count; ++i) {
            findings.timedDeleted.push_back(timed(static_cast<std::int64_t>(i + 1), "Gone " + std::to_string(i + 1)));
            // Both lists get the same length, so that each one has to be cut on its own.
            findings.moves.push_back("Row " + std::to_string(i + 1) + ": 1 \u2192 2");
        }
        const std::string text = ReconcileAlert::alert(findings, false).information;
        // The two spaces and the bracket belong to the row's line, so the match ends exactly at
        // the number.
        EXPECT_NE(text.find("Gone 15  ("), std::string::npos);
        EXPECT_EQ(text.find("Gone 16  ("), std::string::npos);
        EXPECT_NE(text.find("Row 15: "), std::string::npos);
        EXPECT_EQ(text.find("Row 16: "), std::string::npos);
        // For 16 rows this reads "and 1 more", for 20 "and 5 more".
        const std::string more = "\u2026 and " + std::to_string(count - 15) + " more\n";
        if (count == 15) {
            EXPECT_EQ(text.find("\u2026 and"), std::string::npos);
        } else {
            // Once under the deleted rows and once under the moves.
            const std::size_t first = text.find(more);
            ASSERT_NE(first, std::string::npos);
            // Searching from one character after the first match finds the second one, under the
            // other heading.
            EXPECT_NE(text.find(more, first + 1), std::string::npos);
        }
    }
}

TEST(ReconcileAlert, ReadsTheAnswerOfEachLayout) {
    ReconcileAlert::Findings withBox = renamed();
    withBox.timedDeleted = {timed(2, "Verse")};
    ReconcileAlert::Findings deleted;
    deleted.timedDeleted = withBox.timedDeleted;
    ReconcileAlert::Findings moved;
    moved.moves = {"Verse: 2 \u2192 3"};
    // When there is a check box it alone decides the removal, whichever button was pressed;
    // without renames the first of two buttons does. useNewNames stays true wherever no question
    // about names was asked, and an answer without check boxes must be accepted for renames alone.
    const struct {
        ReconcileAlert::Findings findings;
        Prompts::Answer answer;
        bool useNewNames;
        bool remove;
    } cases[] = {
        {renamed(), answer(0), true, false},
        {renamed(), answer(1), false, false},
        {withBox, answer(0, {true}), true, true},
        {withBox, answer(0, {false}), true, false},
        {withBox, answer(1, {true}), false, true},
        {withBox, answer(1, {false}), false, false},
        {deleted, answer(0), true, true},
        {deleted, answer(1), true, false},
        {moved, answer(0), true, false},
    };
    for (const auto& c : cases) {
        // The findings are needed again to read the answer, because button 0 means new names in
        // one layout and removal in another.
        const ReconcileAlert::Choice choice = ReconcileAlert::choice(c.findings, c.answer);
        EXPECT_EQ(choice.useNewNames, c.useNewNames);
        EXPECT_EQ(choice.remove, c.remove);
    }
}

TEST(ReconcileAlert, ListsAMovedNameOnceAndNamesUnnamedRowsByTheirNumber) {
    // Two rows share the name Verse and scene 2 but must give one line between them.
    const std::vector<SceneCue> before{
        timed(2, "Verse"),
        timed(2, "Verse", {2, 0, 0, 0}),
        SceneCue(UUID::random(), {1, 0, 0, 0}, 7, ""),
        timed(1, "Intro"),
        timed(9, "Old"),
    };
    // Verse moved to 3, Intro stays, Old was renamed to New at 10; an unnamed row keeps its number.
    const SceneNames list{{1, "Intro"}, {3, "Verse"}, {7, "Seven"}, {10, "New"}};
    // The rename pair is what links the row Old at 9 to New at 10, as the list has no Old any
    // more. The lines follow the order of the rows, and a renamed row is shown under its new name.
    EXPECT_EQ(ReconcileAlert::moves(before, list, {{"Old", "New"}}),
              (std::vector<std::string>{"Verse: 2 \u2192 3", "New: 9 \u2192 10"}));
    // Every named row is still at its number here. The unnamed row 7 is not in this list at all,
    // and that is not reported as a move either.
    EXPECT_TRUE(ReconcileAlert::moves(before, {{1, "Intro"}, {2, "Verse"}, {9, "Old"}}, {}).empty());
}

TEST(ReconcileAlert, SpeaksEstonian) {
    LanguageFlag::shared().switchTo(true, false);
    ReconcileAlert::Findings findings;
    findings.timedDeleted = {timed(2, "Verse")};
    const Prompts::Alert alert = ReconcileAlert::alert(findings, true);
    // The texts are already made, so the language can go back before a check has a chance to fail.
    LanguageFlag::shared().switchTo(false, false);
    EXPECT_EQ(alert.message, "Erinevused tabeli ja LV1 vahel");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Eemalda read", "Jäta planeerituks"}));
    // Compares the first line alone, up to the line break, which is enough to show the language
    // and the wording for true.
    EXPECT_EQ(alert.information.substr(0, alert.information.find('\n')), "LV1 erineb tabelist:");
}

}  // namespace
}  // namespace tickwell
