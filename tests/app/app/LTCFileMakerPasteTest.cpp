/*
 * Checks how text pasted into one column of the song table is split into lines, checked, asked
 * about and written into the rows. Each test stores rows as JSON, builds a maker over that store
 * and pastes from a chosen row down, then reads back the table, the notice and the recorded
 * questions. The fixture's prompts answer in place of dialogs, so a test sets the answer or the
 * pasteboard before the paste that needs it. Pastes that come through a cell edit, and notices
 * that time out, need the event loop to run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "MakerSettings.hpp"
#include "QtEvents.hpp"
#include "app/LTCFileMaker.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {
namespace {

using Column = LTCFileMaker::Column;
using Status = LTCFileMaker::Status;

// A maker over stored rows of these (name, start, length), whose replace question answers
// `answer` and whose pasteboard holds `board`.
struct LTCFileColumnPaste : ::testing::Test, testkit::MakerSettings {
    int answer = 0;
    std::vector<std::string> asked;  // message and informative text of each question
    std::optional<std::string> board;
    int editingEnded = 0;
    std::unique_ptr<LTCFileMaker> made;

    // The rows go through the settings store, because a maker reads its rows when it is built.
    // Each row needs three strings: name, start and length.
    LTCFileMaker& maker(const std::vector<std::vector<std::string>>& rows) {
        std::vector<LTCFileRow> stored;
        for (const auto& row : rows) stored.push_back({UUID::random(), row[0], row[1], row[2]});
        const std::string json = nlohmann::ordered_json(stored).dump();
        d.set("ltcFileRows", UserDefaults::Data(json.begin(), json.end()));
        made = std::make_unique<LTCFileMaker>(d);
        made->setPrompts({
            .chooseFolder = {},
            .ask = [this](const std::string& message, const std::string& informative, const std::vector<std::string>& buttons) {
                asked.insert(asked.end(), {message, informative});
                // The order of the buttons gives the answers their meaning: 0 is replace, 1 is
                // cancel.
                EXPECT_EQ(buttons, (std::vector<std::string>{isEstonian() ? "Asenda" : "Replace", isEstonian() ? "Katkesta" : "Cancel"}));
                return answer;
            },
            .endEditing = [this] { ++editingEnded; },
            .pasteboard = [this] { return board; },
        });
        return *made;
    }
    std::vector<std::vector<std::string>> table() const {
        std::vector<std::vector<std::string>> rows;
        for (const LTCFileRow& row : made->rows()) rows.push_back({row.name, row.start, row.length});
        return rows;
    }
    // Takes the id from the current rows; a row that does not exist throws and fails the test.
    UUID id(std::size_t row) const { return made->rows().at(row).id; }
};

TEST_F(LTCFileColumnPaste, CarriageReturnLineFeedLinesFillTheColumnAndAddRows) {
    LTCFileMaker& m = maker({{"Song 1", "01:00:00:00", "4:00"}});
    // A carriage return with a line feed ends one line, not two, so this is A and B and then empty
    // lines. B has no row to go to, so one is added with no start and with the length 4:00 of the
    // row above.
    m.pasteColumn("A\r\nB\r\n\r\n", Column::name, id(0));
    EXPECT_EQ(table(), (std::vector<std::vector<std::string>>{{"A", "01:00:00:00", "4:00"}, {"B", "", "4:00"}}));
    EXPECT_EQ(m.notice(), "2 row(s) pasted, 1 new.");
    // The trailing empty lines count for nothing, in the question too.
    EXPECT_EQ(asked, (std::vector<std::string>{"Replace 1 existing value(s)?", "2 lines are pasted from the selected row down."}));
    EXPECT_EQ(editingEnded, 1);
    // A second maker over the same store shows that the paste was saved, not just kept in memory.
    EXPECT_EQ(LTCFileMaker(d).rows(), m.rows());
}

TEST_F(LTCFileColumnPaste, StartsAreNormalisedAndValuesThatDoNotFitAreSkipped) {
    LTCFileMaker& m = maker({{"Song 1", "", "5:00"}, {"Song 2", "", "5:00"}});
    // What follows the tab plays no part: the first value is 01000000, stored as 01:00:00:00. The
    // second is no time, so Song 2 keeps its empty start.
    m.pasteColumn("01000000\tx\nfoo", Column::start, id(0));
    EXPECT_EQ(table(), (std::vector<std::vector<std::string>>{{"Song 1", "01:00:00:00", "5:00"}, {"Song 2", "", "5:00"}}));
    EXPECT_EQ(m.notice(), "1 row(s) pasted, 1 skipped (empty or not valid).");

    // Lone carriage returns end lines too; a length is kept as written; an empty line in the
    // middle is a value, skipped, and its row is added all the same.
    m.pasteColumn(" 1:30 \r\r7:00\r99:99:99:99", Column::length, id(1));
    // Four lines from row 2 reach down to row 5, so three rows are added. They begin with the
    // length 5:00 that the last row had before the paste, not with the 1:30 just written; the
    // empty line and 99:99:99:99 leave it so.
    EXPECT_EQ(table(), (std::vector<std::vector<std::string>>{{"Song 1", "01:00:00:00", "5:00"},
                                                              {"Song 2", "", "1:30"},
                                                              {"Song 3", "", "5:00"},
                                                              {"Song 4", "", "7:00"},
                                                              {"Song 5", "", "5:00"}}));
    EXPECT_EQ(m.notice(), "2 row(s) pasted, 3 new, 2 skipped (empty or not valid).");
}

TEST_F(LTCFileColumnPaste, AsksBeforeReplacingValuesAndCancelChangesNothing) {
    LTCFileMaker& m = maker({{"Intro", "01:00:00:00", "5:00"}, {"Verse", "02:00:00:00", "5:00"}, {"", "03:00:00:00", "5:00"}});
    const UUID first = id(0);
    m.setField(first, Column::name, "Intro");

    // Equal values and empty fields are not replacements.
    m.pasteColumn("Intro\n\nBridge", Column::name, first);
    // Intro meets the same name, the empty line leaves Verse alone, and Bridge fills an empty
    // name, so nothing is lost and nothing is asked.
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(m.rows()[2].name, "Bridge");

    const std::vector<LTCFileRow> before = m.rows();
    // The notice of the paste before is still up; a cancelled paste must not clear or replace it.
    const std::optional<std::string> notice = m.notice();
    answer = 1;
    m.pasteColumn("One\nTwo\nThree\nFour", Column::name, first);
    ASSERT_EQ(asked.size(), 2u);
    // Intro, Verse and Bridge would be lost. The fourth line goes to a new row, so it counts among
    // the lines but not among the values.
    EXPECT_EQ(asked[0], "Replace 3 existing value(s)?");
    EXPECT_EQ(asked[1], "4 lines are pasted from the selected row down.");
    EXPECT_EQ(m.rows(), before);
    EXPECT_EQ(m.notice(), notice);

    answer = 0;
    m.pasteColumn("One\nTwo\nThree\nFour", Column::name, first);
    EXPECT_EQ(m.rows().size(), 4u);
    EXPECT_EQ(m.rows()[3].name, "Four");
    EXPECT_EQ(m.notice(), "4 row(s) pasted, 1 new.");
}

TEST_F(LTCFileColumnPaste, EmptiesTheResultsAndIgnoresAMissingRowOrNoValues) {
    LTCFileMaker& m = maker({{"Song 1", "01:00:00:00", "5:00"}});
    // No row has this id, so there is nowhere to start. The next paste has a row but only blank
    // lines, and neither of them gets as far as ending the edit.
    m.pasteColumn("A\nB", Column::name, UUID::random());
    m.pasteColumn("\n \n\t\n", Column::name, id(0));
    EXPECT_EQ(table(), (std::vector<std::vector<std::string>>{{"Song 1", "01:00:00:00", "5:00"}}));
    EXPECT_FALSE(m.notice());
    EXPECT_EQ(editingEnded, 0);
}

TEST_F(LTCFileColumnPaste, ABlockOfLinesInACellIsPastedOnTheNextTurn) {
    LTCFileMaker& m = maker({{"Song 1", "01:00:00:00", "5:00"}, {"Song 2", "02:00:00:00", "5:00"}});
    // A value with a line break is not stored in the cell. It becomes a paste from that row down,
    // which waits for the event loop, so the name is still the old one right after the call.
    m.setField(id(0), Column::name, "A\nB");
    EXPECT_EQ(m.rows()[0].name, "Song 1");
    testkit::drainEvents();
    EXPECT_EQ(table()[0][0], "A");
    EXPECT_EQ(table()[1][0], "B");

    // The pasteboard's text stands for the block when the cell holds it around the cell's old text.
    board = "X\nY";
    // Row 2 is called B since the first paste, so the cell's text is the old B followed by the
    // pasteboard's X and Y. Without the pasteboard the first line would be BX.
    m.setField(id(1), Column::name, "BX\nY");
    testkit::drainEvents();
    EXPECT_EQ(table(), (std::vector<std::vector<std::string>>{{"A", "01:00:00:00", "5:00"}, {"X", "02:00:00:00", "5:00"},
                                                              {"Y", "", "5:00"}}));
}

TEST_F(LTCFileColumnPaste, SpeaksEstonian) {
    // The language flag is shared by the whole process, so it is switched back before the test
    // ends.
    LanguageFlag::shared().switchTo(true, false);
    LTCFileMaker& m = maker({{"Lugu 1", "", "5:00"}});
    answer = 1;
    m.pasteColumn("Uus\n\nLõpp", Column::name, id(0));
    EXPECT_EQ(asked[0], "Kas asendan 1 olemasolevat väärtust?");
    EXPECT_EQ(asked[1], "3 rida kleebitakse valitud reast allapoole.");
    // Both starts are free to fill, so no question comes up and the answer 1 cannot cancel this
    // paste. The x is skipped and the time goes to a new row.
    m.pasteColumn("x\n01:00:00:00", Column::start, id(0));
    LanguageFlag::shared().switchTo(false, false);
    // Still Estonian after the switch back: the notice keeps the words it was made with.
    EXPECT_EQ(m.notice(), "Kleebiti 1 rida, 1 uut, 1 jäi vahele (tühi või vigane).");
    EXPECT_EQ(m.rows()[1].name, "Lugu 2");
}

TEST_F(LTCFileColumnPaste, TheNoticeGoesAfterEightSecondsUnlessAnotherReplacedIt) {
    using namespace std::chrono_literals;
    LTCFileMaker& m = maker({{"Song 1", "01:00:00:00", "5:00"}});
    const auto first = std::chrono::steady_clock::now();
    m.pasteColumn("A\nB", Column::name, id(0));
    // Puts over a second between the two pastes, so that their notices run out at clearly
    // different times.
    testkit::spinUntil([&] { return std::chrono::steady_clock::now() - first > 1s; }, 2s);
    m.pasteColumn("C\nD\nE", Column::name, id(0));
    const std::string second = "3 row(s) pasted, 1 new.";
    EXPECT_EQ(m.notice(), second);
    // The first paste's time is up: the second notice stays.
    testkit::spinUntil([&] { return std::chrono::steady_clock::now() - first > 8200ms; }, 9s);
    EXPECT_EQ(m.notice(), second);
    // The second notice began a little over 1 s after the first, so it ends a little over 9 s in,
    // within the 2 s waited here from 8.2 s.
    EXPECT_TRUE(testkit::spinUntil([&] { return !m.notice(); }, 2s));
}

}  // namespace
}  // namespace tickwell
