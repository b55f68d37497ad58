/*
 * Tests the tab that makes LTC audio files, from its plain helpers up to the whole view. Texts,
 * guide lines and the selection are checked alone; LTCFileTab then shows an LTCFileView over an
 * LTCFileMaker in a window. Its tests change the maker or send mouse and key events, then compare
 * the maker's rows with what cells, buttons and labels show. The view catches up with the maker in
 * the event loop, so events are drained between a change and a look at the view. Questions and
 * folder panels are answered from queues in `prompts`, which must be filled before the step that
 * asks.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <fstream>

#include "KeyTyping.hpp"
#include "LibLTC.hpp"
#include "WindowTesting.hpp"
#include "app/LTCFileMaker.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Card.hpp"
#include "views/common/Palette.hpp"
#include "views/ltcfiles/LTCFileCell.hpp"
#include "views/ltcfiles/LTCFileRowView.hpp"
#include "views/ltcfiles/LTCFileRows.hpp"
#include "views/ltcfiles/LTCFileSelection.hpp"
#include "views/ltcfiles/LTCFileTableLayout.hpp"
#include "views/ltcfiles/LTCFileTexts.hpp"
#include "views/ltcfiles/LTCFileView.hpp"

namespace tickwell {
namespace {

using Column = LTCFileMaker::Column;

TEST(LTCFileTexts, PickerOptionsFollowTheLanguagesDecimalMark) {
    for (const bool estonian : {false, true}) {
        LanguageFlag::shared().switchTo(estonian, false);
        EXPECT_EQ(LTCFileTexts::rateOption(FrameRate::fps2997df), estonian ? "29,97 DF fps" : "29.97 DF fps");
        EXPECT_EQ(LTCFileTexts::rateOption(FrameRate::fps25), "25 fps");
        EXPECT_EQ(LTCFileTexts::sampleRateOption(44100), estonian ? "44,1 kHz" : "44.1 kHz");
        EXPECT_EQ(LTCFileTexts::sampleRateOption(48000), "48 kHz");
        // The level is written with the minus sign U+2212, not a hyphen, and keeps its decimal
        // even when that is zero, unlike "48 kHz" above.
        EXPECT_EQ(LTCFileTexts::levelOption(-18), estonian ? QStringLiteral("\u221218,0 dBFS") : QStringLiteral("\u221218.0 dBFS"));
        EXPECT_EQ(LTCFileTexts::createTitle(1), estonian ? "Tee fail" : "Create file");
        // Only a single file drops the number from the title; zero is counted like a plural.
        EXPECT_EQ(LTCFileTexts::createTitle(0), estonian ? "Tee 0 faili" : "Create 0 files");
        EXPECT_EQ(LTCFileTexts::deleteSelectedTitle(3), estonian ? "Eemalda valitud (3)" : "Delete selected (3)");
    }
    // The language is shared by the whole process, so it goes back to English for the tests that
    // run later.
    LanguageFlag::shared().switchTo(false, false);
}

TEST(LTCFileTableLayout, GuideLinesLieBetweenTheColumns) {
    // At a width of 900 the gaps between the lines are 140, 90 and 130, and the last line stands
    // 59 before the right edge.
    EXPECT_EQ(LTCFileTableLayout::guideLines(900), (std::vector<qreal>{481, 621, 711, 841}));
}

struct LTCFileSelectionCase : ::testing::Test {
    std::vector<UUID> rows{UUID::random(), UUID::random(), UUID::random(), UUID::random(), UUID::random()};
    LTCFileSelection s;
    // Turns row positions into ids, because the selection holds ids and takes the row order anew
    // with each call.
    std::set<UUID> pick(std::initializer_list<std::size_t> at) const {
        std::set<UUID> ids;
        for (std::size_t i : at) ids.insert(rows[i]);
        return ids;
    }
};

// The two flags of click() are Shift, then Ctrl. A plain click selects one row, Ctrl toggles a
// row, and Shift selects the range from the anchor.
TEST_F(LTCFileSelectionCase, ClicksWithShiftAndCtrl) {
    s.click(rows, 2, false, false);
    EXPECT_EQ(s.ids(), pick({2}));
    s.click(rows, 4, false, true);
    EXPECT_EQ(s.ids(), pick({2, 4}));
    EXPECT_EQ(s.anchor(), rows[4]);
    s.click(rows, 4, false, true);
    EXPECT_EQ(s.ids(), pick({2}));
    s.click(rows, 1, false, false);
    s.click(rows, 4, true, false);
    EXPECT_EQ(s.ids(), pick({1, 2, 3, 4}));
    // The Shift+click on row 4 left the anchor at row 1, so this range runs from 1 up to 0 and
    // drops rows 2 to 4.
    s.click(rows, 0, true, false);
    EXPECT_EQ(s.ids(), pick({0, 1}));
    // A click beside the rows with Shift held keeps the selection; without it, both the selection
    // and the anchor are cleared.
    s.click(rows, std::nullopt, true, false);
    EXPECT_EQ(s.ids(), pick({0, 1}));
    s.click(rows, std::nullopt, false, false);
    EXPECT_TRUE(s.empty());
    EXPECT_FALSE(s.anchor());
}

TEST_F(LTCFileSelectionCase, MarqueeSelectsTheRowsItSpans) {
    s.beginMarquee(false);
    s.marquee(rows, 70, 200, 32);  // from below the rows up into row 3
    // Rows are 32 high, so 70 falls into index 2 (64 up to 96), and 200 lies past the end of the
    // last row at 160: indices 2 to 4 are spanned.
    EXPECT_EQ(s.ids(), pick({2, 3, 4}));
    // Each call replaces the span of the call before. 100 falls into index 3 (96 up to 128), so
    // index 2 is let go again as the marquee shrinks.
    s.marquee(rows, 100, 200, 32);
    EXPECT_EQ(s.ids(), pick({3, 4}));
    s.marquee(rows, 170, 300, 32);
    EXPECT_TRUE(s.empty());
    s.click(rows, 0, false, false);
    // With true the marquee adds to what is selected when it begins: row 0 stays, and 130 to 140
    // lies within index 4 (128 up to 160).
    s.beginMarquee(true);
    s.marquee(rows, 130, 140, 32);
    EXPECT_EQ(s.ids(), pick({0, 4}));
    EXPECT_EQ(LTCFileSelection::rowAt(-1, 32, 5), std::nullopt);
    // Five rows of 32 cover 0 to 159; 160 is already below the last row.
    EXPECT_EQ(LTCFileSelection::rowAt(159, 32, 5), 4u);
    EXPECT_EQ(LTCFileSelection::rowAt(160, 32, 5), std::nullopt);
}

// The 24-bit mono samples of a written file, as floats.
std::vector<float> samples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> out;
    // The samples are taken to begin at byte 44, the size of a plain WAV header, so this reads
    // only files without further chunks before the data. The condition stops before a sample of
    // fewer than three bytes.
    for (std::size_t i = 44; i + 2 < bytes.size(); i += 3) {
        const auto b = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + k])); };
        // The three little-endian bytes go into the upper 24 bits, and the shift back by 8 carries
        // the sign down. Bytes FF FF FF become 0xFFFFFF00 and then -1; without the detour they
        // would read as 16777215.
        std::int32_t v = static_cast<std::int32_t>((b(0) << 8) | (b(1) << 16) | (b(2) << 24)) >> 8;
        // 8388608 is 2 to the power of 23, so the lowest sample, -8388608, becomes -1.0 and the
        // highest stays just below 1.0.
        out.push_back(static_cast<float>(v) / 8388608.0f);
    }
    return out;
}

// The tab in a window, over a maker that keeps its settings in a temporary folder. The order of
// the members matters: the maker is built on the settings and the tab on the maker, and
// destruction runs the other way, so the host goes before both.
struct LTCFileTab : testkit::WindowTest {
    testkit::TempDir settingsDir;
    UserDefaults settings{settingsDir / "ltc.json"};
    LTCFileMaker maker{settings};
    std::unique_ptr<testkit::Host> host;
    LTCFileView* tab = nullptr;
    std::filesystem::path out = dir / "out";

    // A test may call this again after resetting `host` and `controller`, as the loops over the
    // languages do. started() comes first because the tab is built from the controller's parts.
    LTCFileView& opened() {
        started(false);
        std::filesystem::create_directories(out);
        tab = new LTCFileView(controller->scenes(), controller->rowCommits(), controller->prompts(), maker, FrameRate::allCases);
        host = std::make_unique<testkit::Host>(tab);
        EXPECT_TRUE(host->open({980, 640}));
        testkit::drainEvents();
        return *tab;
    }
    // Matches the whole text, so a lookup also checks the title with its language and count. The
    // result is null when no button reads so, which some tests expect.
    BoxButton* button(const QString& text) const {
        for (BoxButton* b : tab->findChildren<BoxButton*>()) {
            if (b->text() == text) return b;
        }
        return nullptr;
    }
    // Saves the window as an image to look at; no test compares it with anything.
    void picture(const QString& name) {
        testkit::drainEvents();
        testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/tab-ltcfiles-%1.png").arg(name));
    }
    // Replaces the rows with `count` new ones named "Song 1", "Song 2" and so on. The start is
    // left as addRow() sets it, and with the lengths used here those starts do not overlap. The
    // rows to remove are taken from the view, so it has to be up to date with the maker when this
    // is called.
    void rows(int count, const std::string& length) {
        for (const UUID& id : tab->rows().ids()) maker.removeRow(id);
        for (int i = 0; i < count; ++i) {
            maker.addRow();
            maker.setField(maker.rows().back().id, Column::name, "Song " + std::to_string(i + 1));
            maker.setField(maker.rows().back().id, Column::length, length);
        }
        testkit::drainEvents();
    }
};

TEST_F(LTCFileTab, ARunFromTheTabWritesFilesThatDecodeWithProgressShown) {
    for (const bool estonian : {false, true}) {
        LanguageFlag::shared().switchTo(estonian, false);
        opened();
        rows(3, "20");
        // Empties the folder, so that the second language's run counts only its own files below.
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        // The folder must be queued before the click, because the run is expected to be under way
        // as soon as the click returns.
        prompts.files.push_back({out});
        BoxButton* create = button(estonian ? "Tee 3 faili" : "Create 3 files");
        ASSERT_NE(create, nullptr);
        ASSERT_TRUE(create->isEnabled());
        QTest::mouseClick(create, Qt::LeftButton);
        ASSERT_TRUE(maker.running());
        ASSERT_EQ(prompts.panels.back().prompt, estonian ? "Tee siia" : "Create Here");
        // Waits until the run is partly done, so that the picture shows the progress and the
        // Cancel button can be looked for while it exists.
        ASSERT_TRUE(testkit::spinUntil([&] { return maker.progress() > 0.2; }));
        EXPECT_NE(button(estonian ? "Katkesta" : "Cancel"), nullptr);
        picture(estonian ? "running-et" : "running-en");
        ASSERT_TRUE(testkit::spinUntil([&] { return !maker.running(); }, std::chrono::seconds(60)));
        picture(estonian ? "done-et" : "done-en");
        for (const LTCFileRow& row : maker.rows()) {
            EXPECT_EQ(maker.results().at(row.id).kind, LTCFileMaker::Status::Kind::ok);
            // The file is decoded at the maker's own sample rate and frame rate. This asks only
            // that some time code words are found, not which ones.
            const auto words = testkit::LibLTC::decode(samples(out / maker.fileName(row)), maker.sampleRate(), maker.rate());
            ASSERT_FALSE(words.empty());
        }
        std::size_t files = 0;
        // Goes through the whole folder rather than the expected names, so a leftover file fails
        // the test by its extension or by the count.
        for (const auto& entry : std::filesystem::directory_iterator(out)) {
            EXPECT_EQ(entry.path().extension(), ".wav");
            ++files;
        }
        EXPECT_EQ(files, 3u);
        // The window goes before the controller, since the tab in it uses the controller's scenes,
        // row commits and prompts.
        host.reset();
        controller.reset();
    }
    LanguageFlag::shared().switchTo(false, false);
}

TEST_F(LTCFileTab, CancelLeavesNoTemporaryFile) {
    opened();
    // Long rows keep the run busy until the click on Cancel reaches it.
    rows(2, "10:00");
    prompts.files.push_back({out});
    maker.create();
    ASSERT_TRUE(testkit::spinUntil([&] { return maker.progress() > 0; }));
    QTest::mouseClick(button("Cancel"), Qt::LeftButton);
    ASSERT_TRUE(testkit::spinUntil([&] { return !maker.running(); }));
    // The folder must be empty after cancelling; whatever is left is reported with its path.
    for (const auto& entry : std::filesystem::directory_iterator(out)) ADD_FAILURE() << entry.path();
    EXPECT_EQ(maker.results().at(maker.rows()[0].id).kind, LTCFileMaker::Status::Kind::failed);
}

TEST_F(LTCFileTab, InvalidAndOverlappingRowsAreRedAndBlockCreating) {
    opened();
    rows(3, "5:00");
    const auto& views = tab->rows().rowViews();
    ASSERT_EQ(views.size(), 3u);
    EXPECT_FALSE(views[0]->cell(Column::start).invalid());
    // Nine hours is well formed but refused as a length, while the start below is no time code at
    // all. Each marks only the cell of its own column.
    maker.setField(maker.rows()[1].id, Column::length, "9:00:00");
    maker.setField(maker.rows()[2].id, Column::start, "25:61");
    testkit::drainEvents();
    EXPECT_TRUE(views[1]->cell(Column::length).invalid());
    EXPECT_TRUE(views[2]->cell(Column::start).invalid());
    // The length is made valid again first, so that only the overlap can turn cells red from here
    // on.
    maker.setField(maker.rows()[1].id, Column::length, "5:00");
    // Rows 0 and 2 now start together and both last 5:00, so both starts are marked, although only
    // one was edited. Row 1 between them in the list stays unmarked.
    maker.setField(maker.rows()[2].id, Column::start, maker.rows()[0].start);
    testkit::drainEvents();
    EXPECT_TRUE(views[0]->cell(Column::start).invalid());
    EXPECT_TRUE(views[2]->cell(Column::start).invalid());
    EXPECT_FALSE(views[1]->cell(Column::start).invalid());
    // The title still counts all three rows; the button is only disabled.
    EXPECT_FALSE(button("Create 3 files")->isEnabled());
    picture("overlap-en");
}

TEST_F(LTCFileTab, MarqueeAndKeysSelectAndDelete) {
    opened();
    rows(5, "1:00");
    LTCFileRows& stack = tab->rows();
    const int h = static_cast<int>(stack.rowHeight());
    // From the empty area below the rows up into the third row.
    const QPoint from(400, 5 * h + 20);
    QTest::mousePress(&stack, Qt::LeftButton, {}, from);
    // The drag ends 5 pixels inside the row at index 2. Together with the start below row 4 that
    // spans indices 2, 3 and 4, hence three selected rows.
    QTest::mouseMove(&stack, QPoint(400, 2 * h + 5));
    // This move is built by hand to state which buttons are held: none caused the event, but the
    // left one is down, as in a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(400, 2 * h + 5), stack.mapToGlobal(QPointF(400, 2 * h + 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&stack, &move);
    QTest::mouseRelease(&stack, Qt::LeftButton, {}, QPoint(400, 2 * h + 5));
    EXPECT_EQ(stack.selection().ids().size(), 3u);
    ASSERT_NE(button("Delete selected (3)"), nullptr);
    EXPECT_TRUE(button("Delete selected (3)")->isVisible());

    // The keys go to the window and not to a cell, where Delete and Ctrl+A would edit the text
    // instead of acting on rows.
    QTest::keyClick(host.get(), Qt::Key_Delete);
    testkit::drainEvents();
    EXPECT_EQ(maker.rows().size(), 2u);
    EXPECT_TRUE(stack.selection().empty());

    // Select all needs exactly Ctrl. The selection is empty since the deletion, so Ctrl+Shift+A
    // would show at once if it selected anything.
    QTest::keyClick(host.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(stack.selection().empty());
    QTest::keyClick(host.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(stack.selection().ids().size(), 2u);
    QTest::keyClick(host.get(), Qt::Key_Escape);
    EXPECT_TRUE(stack.selection().empty());
}

// The marquee is drawn over the rows' cells, not under them.
TEST_F(LTCFileTab, TheMarqueeIsDrawnOverTheCells) {
    opened();
    rows(4, "1:00");
    LTCFileRows& stack = tab->rows();
    const int h = static_cast<int>(stack.rowHeight());
    // The drag runs from 20 pixels below the fourth row up to 5 pixels inside the second, which
    // makes three rows; its left edge stays at x = 300, where the colour is read.
    const QPoint from(300, 4 * h + 20);
    const QPoint to(420, h + 5);
    // The marquee's left edge, halfway down the third row: inside its name cell.
    const QPoint edge(300, 2 * h + h / 2);
    // Without a widget at this point the test would prove nothing, as there would be no cell to
    // cover the marquee.
    ASSERT_NE(stack.childAt(edge), nullptr) << "a row's widget lies there";
    QTest::mousePress(&stack, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), stack.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&stack, &move);
    testkit::drainEvents();
    ASSERT_TRUE(stack.marqueeRect());
    // Taken while the button is still down, because the marquee goes away with the release.
    const QColor during = testkit::grabbed(stack).pixelColor(edge);
    picture(QStringLiteral("marquee-en"));
    QTest::mouseRelease(&stack, Qt::LeftButton, {}, to);
    testkit::drainEvents();
    EXPECT_EQ(stack.selection().ids().size(), 3u);
    // The rows are still selected after the release, so the change of colour at this point comes
    // from the marquee's edge and not from the selection's highlight.
    EXPECT_GT(testkit::distance(during, testkit::grabbed(stack).pixelColor(edge)), 20);
}

// An answer for the queue of questions. In these tests button 0 carries the action out and button
// 1 declines it; `fields` holds the texts entered in the question's fields, in their order.
Prompts::Answer pressed(std::size_t button, std::vector<std::string> fields = {}) {
    return Prompts::Answer{.button = button, .suppressed = false, .checks = {}, .fields = std::move(fields)};
}

TEST_F(LTCFileTab, ImportFromScenesReplacesTheRowsAndTheirSelection) {
    opened();
    rows(2, "5:00");
    // Selects the old rows, so that the check at the end can tell that importing clears the
    // selection.
    tab->rows().selection().selectAll(tab->rows().ids());
    controller->scenes().setCues({SceneCue(UUID::random(), {1, 0, 0, 0}, 1, "", std::string("Intro")),
                         SceneCue(UUID::random(), {1, 3, 0, 0}, 2, "", std::string("Finale"))});
    // The fields are the seconds to start ahead of each scene and the length for the last one.
    // With 2, the scene at 01:00:00:00 starts its file at 00:59:58:00. Its length is the distance
    // to the next scene, 3:00; "Finale" has no next scene and takes 4:00.
    prompts.answers.push_back(pressed(0, {"2", "4:00"}));
    QTest::mouseClick(button("Import from Scenes"), Qt::LeftButton);
    testkit::drainEvents();
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(prompts.alerts[0].message, "Import from Scenes");
    ASSERT_EQ(maker.rows().size(), 2u);
    // There were two rows before as well, so the names, not the count, show that the rows were
    // replaced.
    EXPECT_EQ(maker.rows()[0].name, "Intro");
    EXPECT_EQ(maker.rows()[0].start, "00:59:58:00");
    EXPECT_EQ(maker.rows()[0].length, "3:00");
    EXPECT_EQ(maker.rows()[1].length, "4:00");
    EXPECT_EQ(tab->rows().rowViews()[1]->cell(Column::name).text(), "Finale");
    EXPECT_TRUE(tab->rows().selection().empty());
    EXPECT_EQ(button("Delete selected (2)"), nullptr);
}

// Every edit is written to the list at once, and the list is redrawn after each: keys typed
// before that redraw are still in the cell, never eaten by it.
TEST_F(LTCFileTab, KeysTypedFasterThanTheListIsRedrawnAllReachIt) {
    opened();
    rows(1, "5:00");
    const struct {
        Column column;
        const char* typed;
    } typings[] = {
        {Column::name, "abcdefghijklmnopqrstuvwxyz"},
        {Column::name, "Encore Song"},
        {Column::length, "0:30"},
    };
    for (const auto& typing : typings) {
        for (const testkit::Pace& pace : testkit::paces) {
            SCOPED_TRACE(std::string(pace.name) + ", " + typing.typed);
            // Each round starts from another value, otherwise the text left by the round before
            // would already be the expected one and lost keys would go unnoticed.
            maker.setField(maker.rows()[0].id, typing.column, "old");
            testkit::drainEvents();
            LTCFileCell& cell = tab->rows().rowViews().at(0)->cell(typing.column);
            testkit::retypeAndReturn(cell, QString::fromUtf8(typing.typed), pace);
            // The list and the cell are both compared: a redraw with an older value could leave
            // the cell wrong while the list is right, or the other way round.
            EXPECT_EQ(maker.field(maker.rows()[0].id, typing.column), typing.typed);
            EXPECT_EQ(cell.text().toStdString(), typing.typed);
        }
    }
}

// Tab and Shift+Tab move down and up the column and leave the table at its ends; the arrows move
// the same way but stay at the ends. A start left half typed is completed when the focus leaves.
TEST_F(LTCFileTab, TabShiftTabAndArrowsMoveAlongTheColumnAndALeftStartIsCompleted) {
    opened();
    rows(3, "5:00");
    const auto& views = tab->rows().rowViews();
    auto cell = [&](std::size_t row, Column column) -> LTCFileCell& { return views.at(row)->cell(column); };
    auto focusedAt = [&](std::size_t row, Column column) {
        // The focus may arrive only after some turns of the event loop, so this waits up to two
        // seconds instead of looking once.
        return testkit::spinUntil([&] { return QApplication::focusWidget() == &cell(row, column); }, std::chrono::seconds(2));
    };
    const struct {
        std::size_t from;
        Column column;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::optional<std::size_t> to;  // none: no cell keeps the focus
        const char* described;
    } moves[] = {
        {0, Column::length, Qt::Key_Tab, Qt::NoModifier, 1, "Tab moves down"},
        {1, Column::length, Qt::Key_Tab, Qt::NoModifier, 2, "Tab stays in its column"},
        {2, Column::name, Qt::Key_Tab, Qt::NoModifier, std::nullopt, "Tab in the last row leaves"},
        {2, Column::start, Qt::Key_Backtab, Qt::ShiftModifier, 1, "Shift+Tab moves up"},
        {0, Column::name, Qt::Key_Backtab, Qt::ShiftModifier, std::nullopt, "Shift+Tab in the first row leaves"},
        {0, Column::start, Qt::Key_Down, Qt::NoModifier, 1, "Down moves down"},
        {2, Column::start, Qt::Key_Down, Qt::NoModifier, 2, "Down in the last row stays"},
        {1, Column::name, Qt::Key_Up, Qt::NoModifier, 0, "Up moves up"},
        {0, Column::length, Qt::Key_Up, Qt::NoModifier, 0, "Up in the first row stays"},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.described);
        QTest::mouseClick(&cell(move.from, move.column), Qt::LeftButton);
        // Makes sure the click has put the focus where the move begins; otherwise a wrong start
        // could look like a wrong move.
        ASSERT_TRUE(focusedAt(move.from, move.column));
        testkit::keyToFocus(move.key, move.modifiers);
        if (move.to) {
            EXPECT_TRUE(focusedAt(*move.to, move.column));
        } else {
            // There is no cell to wait for here, so the events run out first and then no widget at
            // all may have the focus.
            testkit::drainEvents();
            EXPECT_EQ(QApplication::focusWidget(), nullptr);
        }
    }

    // The minutes of the second start blanked by hand, then Tab: the blanks become zeros.
    const std::string second = maker.rows()[1].start;
    QTest::mouseClick(&cell(1, Column::start), Qt::LeftButton);
    ASSERT_TRUE(focusedAt(1, Column::start));
    // Entered with its whole text selected; then the caret goes after the minutes.
    ASSERT_TRUE(testkit::spinUntil([&] { return cell(1, Column::start).selectedText().size() == 11; }, std::chrono::seconds(2)));
    testkit::keyToFocus(Qt::Key_Home);
    // Five steps from the start put the caret behind "HH:MM", so the two Backspaces below hit the
    // minutes' digits.
    for (int i = 0; i < 5; ++i) testkit::keyToFocus(Qt::Key_Right);
    testkit::drainEvents();
    for (int i = 0; i < 2; ++i) {
        testkit::keyToFocus(Qt::Key_Backspace);
        testkit::drainEvents();
    }
    // Backspace leaves a blank in place of the digit, so the length stays 11. A start of
    // "01:05:00:00", for example, would now read "01:  :00:00", and the Tab below makes it
    // "01:00:00:00".
    const std::string blanked = second.substr(0, 3) + "  " + second.substr(5);
    EXPECT_EQ(maker.rows()[1].start, blanked) << "each edit reaches the list at once";
    testkit::keyToFocus(Qt::Key_Tab);
    ASSERT_TRUE(focusedAt(2, Column::start));
    EXPECT_EQ(maker.rows()[1].start, second.substr(0, 3) + "00" + second.substr(5));
    EXPECT_EQ(cell(1, Column::start).text().toStdString(), maker.rows()[1].start);
    // A start that is no mask is left as it is.
    QTest::mouseClick(&cell(0, Column::start), Qt::LeftButton);
    ASSERT_TRUE(focusedAt(0, Column::start));
    // Typing over the whole selection leaves the short text "12:", whose colon comes from the
    // typing help and not from a key.
    testkit::keyToFocus(Qt::Key_A, Qt::ControlModifier);
    for (const char key : {'1', '2'}) QTest::keyClicks(QApplication::focusWidget(), QString(QChar(key)));
    testkit::drainEvents();
    testkit::keyToFocus(Qt::Key_Return);
    testkit::drainEvents();
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    // Only a mask of full length is completed in this table; the short text stays as typed when
    // Return ends the editing.
    EXPECT_EQ(maker.rows()[0].start, "12:");
}

// A column pasted into a cell, by the cell's own paste or by Ctrl+V, with its question.
struct LTCFileTabPaste : LTCFileTab {
    // The length cell of the first row as first built. A paste that adds a row builds the row
    // views again, so after one the cell has to be looked up anew and this pointer left alone.
    LTCFileCell* cell = nullptr;

    void SetUp() override {
        opened();
        rows(2, "5:00");
        cell = &tab->rows().rowViews()[0]->cell(Column::length);
        cell->setFocus();
        ASSERT_TRUE(testkit::spinUntil([&] { return QApplication::focusWidget() == cell; }));
    }
    std::vector<std::string> lengths() const {
        // This local list hides the fixture's folder of the same name.
        std::vector<std::string> out;
        for (const LTCFileRow& row : maker.rows()) out.push_back(row.length);
        return out;
    }
};

TEST_F(LTCFileTabPaste, ACellsPasteOfLinesFillsItsColumnAfterTheReplaceQuestion) {
    // The line break at the end makes no fourth line, and the carriage returns must not get into
    // the values.
    QGuiApplication::clipboard()->setText(QStringLiteral("1:00\r\n2:00\r\n3:00\r\n"));
    // The first round declines, to show that neither the list nor the cell keeps anything of the
    // paste.
    prompts.answers.push_back(pressed(1));
    cell->selectAll();
    cell->paste();
    // The question is waited for here, as it need not have been asked by the time paste() returns.
    ASSERT_TRUE(testkit::spinUntil([&] { return prompts.alerts.size() == 1; }));
    // Three lines are pasted, but only two rows have a length to replace; the third line would get
    // a new row.
    EXPECT_EQ(prompts.alerts[0].message, "Replace 2 existing value(s)?");
    EXPECT_EQ(prompts.alerts[0].information, "3 lines are pasted from the selected row down.");
    testkit::drainEvents();
    EXPECT_EQ(lengths(), (std::vector<std::string>{"5:00", "5:00"}));
    // The cell shows the list's value again, not the lines.
    EXPECT_EQ(cell->text(), "5:00");

    prompts.answers.push_back(pressed(0));
    // Declining added no row, so the cell is still the same one and can be used for the second
    // round.
    cell->selectAll();
    cell->paste();
    ASSERT_TRUE(testkit::spinUntil([&] { return maker.rows().size() == 3; }));
    EXPECT_EQ(lengths(), (std::vector<std::string>{"1:00", "2:00", "3:00"}));
    testkit::drainEvents();
    EXPECT_EQ(tab->rows().rowViews()[2]->cell(Column::length).text(), "3:00");
    // The footer tells what happened.
    bool shown = false;
    // The label is found by its exact text and must be visible; a hidden one with the same text
    // does not count.
    for (const QLabel* label : tab->findChildren<QLabel*>()) shown = shown || (label->isVisible() && label->text() == "3 row(s) pasted, 1 new.");
    EXPECT_TRUE(shown);
    picture("pasted-en");
}

TEST_F(LTCFileTabPaste, CtrlVPastesAColumnOnlyWithExactlyCtrlAndSeveralLines) {
    // Ctrl+Shift+V is the cell's own.
    QGuiApplication::clipboard()->setText(QStringLiteral("1:00\n2:00\n3:00"));
    // With Shift held the column paste must not start: no row is added and nothing is asked,
    // although the clipboard holds three lines.
    QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    testkit::drainEvents();
    EXPECT_EQ(maker.rows().size(), 2u);
    EXPECT_TRUE(prompts.alerts.empty());

    // A single line is the cell's own paste.
    QGuiApplication::clipboard()->setText(QStringLiteral("7:00"));
    // A single line goes in at the caret like ordinary text, so the old value has to be selected
    // to be replaced.
    cell->selectAll();
    QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
    testkit::drainEvents();
    EXPECT_TRUE(prompts.alerts.empty());
    EXPECT_EQ(lengths(), (std::vector<std::string>{"7:00", "5:00"}));

    QGuiApplication::clipboard()->setText(QStringLiteral("1:00\n2:00\n3:00"));
    prompts.answers.push_back(pressed(0));
    // Nothing is selected this time: a column paste sets whole values, wherever the caret stands.
    QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
    // With Ctrl+V the question is already asked and answered when keyClick() returns, so there is
    // no waiting here.
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(lengths(), (std::vector<std::string>{"1:00", "2:00", "3:00"}));
    testkit::drainEvents();
    // The rows are built again for the row added; the cell keeps the focus.
    EXPECT_EQ(tab->rows().rowViews()[0]->cell(Column::length).text(), "1:00");
    EXPECT_EQ(tab->rows().focusedCell(), &tab->rows().rowViews()[0]->cell(Column::length));
    EXPECT_EQ(maker.notice(), "3 row(s) pasted, 1 new.");
}

TEST_F(LTCFileTab, TheSettingsCardIsAsHighAsItsTexts) {
    for (const bool estonian : {false, true}) {
        LanguageFlag::shared().switchTo(estonian, false);
        opened();
        // The hint wraps, so the narrower window may need more lines for it, and the card has to
        // follow its height.
        for (const int width : {980, 820}) {
            host->resize(width, 640);
            testkit::drainEvents();
            const auto* card = tab->findChild<Card*>();
            ASSERT_NE(card, nullptr);
            const QLabel* hint = nullptr;
            for (const QLabel* label : card->findChildren<QLabel*>()) {
                // The space at the end of the search text passes over a label that reads just
                // "Sample rate".
                if (label->text().startsWith(QStringLiteral("Sample rate "))) hint = label;
            }
            ASSERT_NE(hint, nullptr);
            // Padding 14 below the hint, which shows all its lines.
            const int hintBottom = hint->mapTo(card, QPoint(0, hint->height())).y();
            EXPECT_EQ(card->height() - hintBottom, 14) << width;
            // The check of the padding alone would also pass with a hint that is cut off, so its
            // height must be enough for all its lines at this width.
            EXPECT_GE(hint->height(), hint->heightForWidth(hint->width())) << width;
            picture(QStringLiteral("card-%1-%2").arg(estonian ? "et" : "en").arg(width));
        }
        host.reset();
        controller.reset();
    }
    LanguageFlag::shared().switchTo(false, false);
}

// The colour of the text drawn in `label`.
QColor inkOf(QLabel& label) { return testkit::ink(testkit::grabbed(label), label.rect(), Palette::panel); }

TEST_F(LTCFileTab, TheFooterMessageTakesTheColourOfItsKind) {
    // Also as first shown, after the tab was put into its window.
    opened();
    QLabel* message = nullptr;
    for (QLabel* label : tab->findChildren<QLabel*>()) {
        // The label is found by the text it shows first. The pointer is kept, since the same label
        // shows each later message.
        if (label->text().startsWith(QStringLiteral("Length is"))) message = label;
    }
    ASSERT_NE(message, nullptr);
    // The colour is read back from drawn pixels, so a small distance is allowed instead of asking
    // for equality.
    EXPECT_LE(testkit::distance(inkOf(*message), Palette::dim), 8);
    rows(2, "5:00");
    // Both rows now have the same start, and the overlap replaces the hint with the red message.
    maker.setField(maker.rows()[1].id, Column::start, maker.rows()[0].start);
    testkit::drainEvents();
    EXPECT_TRUE(message->text().startsWith(QStringLiteral("Red rows overlap")));
    EXPECT_LE(testkit::distance(inkOf(*message), Palette::red), 8);
    // Both rows already have names, so the paste asks before it replaces them.
    prompts.answers.push_back(pressed(0));
    maker.pasteColumn("A\nB", Column::name, maker.rows()[0].id);
    testkit::drainEvents();
    // Two lines fill two existing rows, so the message has no part about new ones. The rows still
    // overlap, yet the paste's message is shown in place of the red one.
    EXPECT_EQ(message->text(), "2 row(s) pasted.");
    EXPECT_LE(testkit::distance(inkOf(*message), Palette::text), 8);
}

}  // namespace
}  // namespace tickwell
