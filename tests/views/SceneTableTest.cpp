#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <memory>

#include "WindowTesting.hpp"
#include "support/Json.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/CommitField.hpp"
#include "views/common/ElidedLabel.hpp"
#include "views/common/LazyRows.hpp"
#include "views/common/Palette.hpp"
#include "views/scenes/CellButton.hpp"
#include "views/scenes/CueRow.hpp"
#include "views/scenes/LV1SceneButton.hpp"
#include "views/scenes/SceneTable.hpp"
#include "views/scenes/ScenesView.hpp"
#include "views/scenes/SceneTableFooter.hpp"
#include "views/scenes/SceneTableHeader.hpp"
#include "views/scenes/SceneTableToolbar.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using SceneTableOrder::SortKey;

SceneCue cue(std::int64_t scene, Timecode tc, std::string note = "") { return SceneCue(UUID::random(), tc, scene, std::move(note)); }

CueTime extra(Timecode tc) { return CueTime{.id = UUID::random(), .tc = tc, .delay = std::nullopt, .noTime = std::nullopt}; }

// A table of `count` rows, scene n at 01:00:n0:00 for the first rows.
std::vector<SceneCue> rowsOf(int count) {
    std::vector<SceneCue> cues;
    for (int i = 0; i < count; ++i) cues.push_back(cue(i % 128 + 1, Timecode::fromFrameNumber(90000 + i * 250, FrameRate::fps25)));
    return cues;
}

struct SceneTableInAWindow : testkit::WindowTest {
    std::unique_ptr<testkit::Host> host;
    SceneTable* table = nullptr;

    SceneTable& opened(std::vector<SceneCue> cues, QSize size = {1200, 600}) {
        started(false);
        controller->scenes().setCues(std::move(cues));
        table = new SceneTable(ScenesView::tableAreas(*controller));
        host = std::make_unique<testkit::Host>(table);
        EXPECT_TRUE(host->open(size));
        testkit::drainEvents();
        return *table;
    }
    const std::vector<SceneCue>& cues() const { return controller->scenes().sceneTableState().cues; }
    CueRow& shown(std::size_t index) {
        CueRow* row = table->row(table->displayedIDs().at(index));
        EXPECT_NE(row, nullptr);
        return *row;
    }
    static void click(QWidget& widget) {
        QTest::mouseClick(&widget, Qt::LeftButton);
        testkit::drainEvents();
    }
    static void type(QWidget& field, const QString& keys) {
        for (QChar key : keys) {
            QTest::keyClicks(&field, QString(key));
            testkit::drainEvents();
        }
    }
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, modifiers);
        testkit::drainEvents();
    }
    // Clicks into a cell and replaces its text, one key at a time.
    static void retype(QLineEdit& field, const QString& keys) {
        click(field);
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
        testkit::drainEvents();
        type(field, keys);
    }
    std::int64_t writes() const { return controller->timelineRev(); }
};

TEST_F(SceneTableInAWindow, TypedTimesScenesNotesAndNamesAreStoredOnceEach) {
    opened({cue(1, {1, 0, 0, 0}), cue(2, {1, 0, 10, 0}), cue(3, {1, 0, 20, 0})});
    const UUID first = cues()[0].id;

    // A short time, then Tab: the row commits once, and the cell shows the full time.
    std::int64_t before = writes();
    retype(shown(0).timeField(), QStringLiteral("010203"));
    EXPECT_EQ(writes(), before);  // nothing is stored while typing
    key(Qt::Key_Tab);
    EXPECT_EQ(cues()[0].tc, (Timecode{0, 1, 2, 3}));
    EXPECT_EQ(writes(), before + 1);
    EXPECT_EQ(table->row(first)->timeField().text(), QStringLiteral("00:01:02:03"));
    // Tab went down the same column.
    EXPECT_EQ(table->focus(), (CueField{cues()[1].id, CueField::time}));

    // A scene number, then a click into the note of the same row: the move commits the row.
    before = writes();
    retype(shown(1).sceneField(), QStringLiteral("+7"));
    click(shown(1).noteField());
    EXPECT_EQ(cues()[1].scene, 7);
    EXPECT_EQ(writes(), before + 1);
    // The note goes in with every key; Return ends editing and stores nothing more.
    before = writes();
    type(shown(1).noteField(), QStringLiteral("Go"));
    EXPECT_EQ(cues()[1].note, "Go");
    EXPECT_EQ(writes(), before + 2);
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_FALSE(table->focus());
    EXPECT_EQ(writes(), before + 2);

    // An own name, and a refused scene number: red while typed, the stored number on commit.
    retype(shown(2).nameField(), QStringLiteral("Finale"));
    EXPECT_EQ(cues()[2].customName, "Finale");
    retype(shown(2).sceneField(), QStringLiteral("129"));
    EXPECT_TRUE(shown(2).sceneField().property("bad").toBool());
    before = writes();
    key(Qt::Key_Return);
    EXPECT_EQ(cues()[2].scene, 3);
    EXPECT_EQ(shown(2).sceneField().text(), QStringLiteral("3"));
    EXPECT_FALSE(shown(2).sceneField().property("bad").toBool());
    EXPECT_EQ(writes(), before);
    EXPECT_EQ(prompts.beeps, 0);  // the main cells refuse silently

    // A delay: refused with a beep when out of range, shown as "+n" once stored.
    CommitField& delay = shown(0).delayField(0);
    retype(delay, QStringLiteral("61"));
    key(Qt::Key_Return);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(cues()[0].delay, std::nullopt);
    retype(delay, QStringLiteral("5 s"));
    key(Qt::Key_Return);
    EXPECT_EQ(cues()[0].delay, 5);
    click(shown(1).noteField());
    EXPECT_EQ(delay.text(), QStringLiteral("+5"));
}

// Clearing the main time of a row with two extra times puts the first extra time in its place.
// Clicking on through the row's cells commits the row each time; the cell shows the time that
// took the place, so no further time is lost.
TEST_F(SceneTableInAWindow, ClearingTheMainTimeKeepsBothExtraTimesWhileClickingThroughTheRow) {
    SceneCue row = cue(1, {1, 0, 0, 0});
    row.moreTimes = std::vector{extra({1, 10, 0, 0}), extra({1, 20, 0, 0})};
    opened({row, cue(2, {2, 0, 0, 0})});
    CueRow& shownRow = shown(0);
    retype(shownRow.timeField(), QString());
    click(shownRow.sceneField());
    EXPECT_EQ(cues()[0].tc, (Timecode{1, 10, 0, 0}));
    ASSERT_EQ(cues()[0].extraTimes().size(), 1u);
    EXPECT_EQ(shownRow.timeField().text(), QStringLiteral("01:10:00:00"));
    click(shownRow.noteField());
    click(shownRow.nameField());
    click(shownRow.timeField());
    click(shown(1).noteField());
    EXPECT_TRUE(cues()[0].hasTime());
    EXPECT_EQ(cues()[0].tc, (Timecode{1, 10, 0, 0}));
    ASSERT_EQ(cues()[0].extraTimes().size(), 1u);
    EXPECT_EQ(cues()[0].extraTimes()[0].tc, (Timecode{1, 20, 0, 0}));
}

TEST_F(SceneTableInAWindow, ArrowsAndTabMoveDownTheColumnAndEndEditingAtTheEdges) {
    opened(rowsOf(4));
    click(shown(2).noteField());
    key(Qt::Key_Down);
    EXPECT_EQ(table->focus(), (CueField{cues()[3].id, CueField::note}));
    key(Qt::Key_Down);  // the last row: nowhere to go
    EXPECT_EQ(table->focus(), (CueField{cues()[3].id, CueField::note}));
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(table->focus(), (CueField{cues()[0].id, CueField::note}));
    key(Qt::Key_Backtab, Qt::ShiftModifier);  // the first row backwards: commits and ends editing
    EXPECT_FALSE(table->focus());
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(SceneTableInAWindow, ExtraTimesAreAddedFocusedAndShownOrFolded) {
    opened({cue(1, {1, 0, 0, 0}), cue(2, {2, 0, 0, 0})});
    // A main time still being typed is stored before the new time copies it.
    retype(shown(0).timeField(), QStringLiteral("01300000"));
    click(shown(0).addTimeButton());
    ASSERT_EQ(cues()[0].extraTimes().size(), 1u);
    EXPECT_EQ(cues()[0].tc, (Timecode{1, 30, 0, 0}));
    EXPECT_EQ(controller->scenes().sceneTableState().newCueTimeID, cues()[0].extraTimes()[0].id);
    ASSERT_EQ(shown(0).extraLines(), 1u);
    CommitField& added = shown(0).extraField(0);
    // It stands under the main time, 16 points into the time column as that one.
    EXPECT_EQ(added.mapTo(&shown(0), QPoint(0, 0)).x(), shown(0).timeField().mapTo(&shown(0), QPoint(0, 0)).x());
    EXPECT_EQ(added.width(), shown(0).timeField().width());
    ASSERT_TRUE(testkit::spinUntil([&] { return added.hasFocus(); }, 2s));
    testkit::drainEvents();  // its text selected, as before a person's first key
    EXPECT_EQ(added.text(), QString());
    EXPECT_EQ(added.placeholderText(), QStringLiteral("--:--:--:--"));
    // The commit itself lets the new time go, not the mark's one-second timer: it is checked
    // before the event loop could run that timer again.
    type(added, QStringLiteral("01400000"));
    QTest::keyClick(&added, Qt::Key_Return);
    EXPECT_EQ(controller->scenes().sceneTableState().newCueTimeID, std::nullopt);
    testkit::drainEvents();
    EXPECT_EQ(cues()[0].extraTimes()[0].tc, (Timecode{1, 40, 0, 0}));
    EXPECT_EQ(table->rows().rowTop(1), CueRow::height(cues()[0]));
    EXPECT_GT(CueRow::height(cues()[0]), CueRow::oneLineHeight);

    // The second line's add button puts its time after it.
    click(shown(0).extraAddButton(0));
    ASSERT_EQ(cues()[0].extraTimes().size(), 2u);
    EXPECT_FALSE(cues()[0].extraTimes()[1].hasTime());

    // Folded: the count button says how many, and the lines go with their delay fields.
    click(shown(0).disclosure());
    EXPECT_EQ(cues()[0].collapsed, true);
    EXPECT_EQ(shown(0).extraLines(), 0u);
    EXPECT_TRUE(shown(0).countButton().isVisible());
    EXPECT_EQ(shown(0).countButton().toolTip(), QStringLiteral("2 more time(s). Click to show."));
    EXPECT_EQ(CueRow::height(cues()[0]), CueRow::oneLineHeight);
    click(shown(0).countButton());
    EXPECT_EQ(shown(0).extraLines(), 2u);
    EXPECT_FALSE(shown(0).countButton().isVisible());

    // Removing asks first.
    prompts.answers.push_back({.button = 0, .suppressed = false, .checks = {}, .fields = {}});
    click(shown(0).extraRemoveButton(1));
    EXPECT_EQ(cues()[0].extraTimes().size(), 1u);
}

TEST_F(SceneTableInAWindow, HeaderClicksSortAscendingThenDescendingThenNotAtAll) {
    SceneCue untimedRow = cue(9, {0, 0, 0, 0});
    untimedRow.noTime = true;
    opened({cue(1, {3, 0, 0, 0}), untimedRow, cue(2, {1, 0, 0, 0}), cue(3, {2, 0, 0, 0})});
    const auto scenes = [&] {
        std::vector<std::int64_t> out;
        for (const UUID& id : table->displayedIDs()) {
            for (const SceneCue& c : cues()) {
                if (c.id == id) out.push_back(c.scene);
            }
        }
        return out;
    };
    click(table->header().title(SortKey::time));
    EXPECT_EQ(scenes(), (std::vector<std::int64_t>{2, 3, 1, 9}));
    EXPECT_EQ(table->header().label(SortKey::time), QStringLiteral("Time ▲"));
    // Editing a sorted row's time does not move it.
    controller->scenes().setTime(cues()[0].id, {0, 30, 0, 0});
    testkit::drainEvents();
    EXPECT_EQ(scenes(), (std::vector<std::int64_t>{2, 3, 1, 9}));
    click(table->header().title(SortKey::time));
    EXPECT_EQ(scenes(), (std::vector<std::int64_t>{3, 2, 1, 9}));
    EXPECT_EQ(table->header().label(SortKey::time), QStringLiteral("Time ▼"));
    click(table->header().title(SortKey::time));
    EXPECT_EQ(scenes(), (std::vector<std::int64_t>{1, 9, 2, 3}));
    EXPECT_EQ(table->header().label(SortKey::time), QStringLiteral("Time"));
    // The table's own order never changed.
    EXPECT_EQ(cues()[0].scene, 1);
}

TEST_F(SceneTableInAWindow, DraggingByTwoRowsMovesTheRowAndPastTheTopPutsItFirst) {
    opened(rowsOf(5));
    const std::vector<UUID> ids = table->displayedIDs();
    click(table->header().title(SortKey::scene));
    click(table->header().title(SortKey::scene));  // descending: 5 4 3 2 1
    // The first shown row (scene 5) two rows down, dragged by its handle.
    CueRow& row = shown(0);
    ASSERT_TRUE(row.dragHandle()->isVisible());
    QWidget* handle = row.dragHandle();
    // The pointer moves on the screen; the row moves under it.
    const QPoint start = handle->mapToGlobal(QPoint(6, 10));
    const auto at = [&](int dy) { return handle->mapFromGlobal(start + QPoint(0, dy)); };
    QTest::mousePress(handle, Qt::LeftButton, {}, at(0));
    for (int dy = 4; dy <= 2 * CueRow::oneLineHeight; dy += 8) QTest::mouseMove(handle, at(dy));
    QTest::mouseMove(handle, at(2 * CueRow::oneLineHeight));
    testkit::drainEvents();
    EXPECT_EQ(table->dropGap(), 3);
    EXPECT_TRUE(table->dropLine().isVisible());
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at(2 * CueRow::oneLineHeight));
    testkit::drainEvents();
    EXPECT_FALSE(table->dropGap());
    EXPECT_FALSE(table->sort());  // the order on screen became the table's
    EXPECT_EQ(table->displayedIDs(), (std::vector<UUID>{ids[3], ids[2], ids[4], ids[1], ids[0]}));
    EXPECT_EQ(std::vector<UUID>({cues()[0].id, cues()[1].id, cues()[2].id, cues()[3].id, cues()[4].id}), table->displayedIDs());

    // Past the first row: no drop line, and the row stays first.
    table->dragChanged(ids[3], -3.0 * CueRow::oneLineHeight);
    EXPECT_FALSE(table->dropGap());
    table->dragEnded(ids[3], -3.0 * CueRow::oneLineHeight);
    testkit::drainEvents();
    EXPECT_EQ(cues()[0].id, ids[3]);
    // Less than half a row moves nothing.
    table->dragEnded(ids[2], 0.4 * CueRow::oneLineHeight);
    testkit::drainEvents();
    EXPECT_EQ(cues()[1].id, ids[2]);

    // Armed: no handles.
    controller->scenes().setSceneDestination(0);
    controller->scenes().setScenesArmed(true);
    testkit::drainEvents();
    EXPECT_FALSE(shown(0).dragHandle()->isVisible());
    EXPECT_FALSE(shown(0).timeField().isEnabled());
    EXPECT_DOUBLE_EQ(shown(0).cellsOpacity(), 0.7);
    controller->scenes().setScenesArmed(false);
}

TEST_F(SceneTableInAWindow, CtrlZBringsDeletedRowsBackOnlyOutsideTextDialogsAndArming) {
    opened(rowsOf(3));
    controller->setConfirmRowDelete(false);
    const UUID second = cues()[1].id;
    click(shown(1).deleteButton());
    ASSERT_EQ(cues().size(), 2u);
    EXPECT_TRUE(table->footer().undoBanner().isVisible());
    EXPECT_EQ(table->footer().deletionMessage().text(), QStringLiteral("Row 2 deleted (01:00:10:00)."));

    // In a text field the key belongs to the text.
    click(shown(0).noteField());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cues().size(), 2u);
    key(Qt::Key_Return);
    // With Shift it is another key.
    QTest::keyClick(host.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(cues().size(), 2u);
    // Under a dialog it is the dialog's.
    {
        QDialog dialog(host.get());
        dialog.setModal(true);
        dialog.show();
        testkit::drainEvents();
        QTest::keyClick(&dialog, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(cues().size(), 2u);
    }
    testkit::drainEvents();
    QTest::keyClick(host.get(), Qt::Key_Z, Qt::ControlModifier);
    testkit::drainEvents();
    ASSERT_EQ(cues().size(), 3u);
    EXPECT_EQ(cues()[1].id, second);
    EXPECT_FALSE(table->footer().undoBanner().isVisible());

    // Hidden: the rows can no longer come back.
    click(shown(0).deleteButton());
    click(table->footer().hideButton());
    EXPECT_TRUE(controller->scenes().sceneTableState().deletedRows.empty());
    QTest::keyClick(host.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cues().size(), 2u);
}

TEST_F(SceneTableInAWindow, ToolbarTakesOneRowWhenWideAndTwoWhenNarrow) {
    // A console session's scene names and marked rows, as a show in progress has them.
    SceneNames names;
    for (std::int64_t scene = 1; scene <= 42; ++scene) names[scene] = "Song " + std::to_string(scene);
    store.setJSON("sceneNames", Json::encode(names));
    store.set("sessionName", std::string("Spring tour 2026 main stage"));
    std::vector<SceneCue> marked = rowsOf(3);
    for (SceneCue& c : marked) c.markNew = true;
    opened(marked, {1400, 500});
    SceneTableToolbar& toolbar = table->toolbar();
    const auto top = [&](QWidget& widget) { return widget.mapTo(&toolbar, QPoint()).y(); };
    EXPECT_EQ(toolbar.sessionLine().text(), QString::fromUtf8("LV1 Scenes: Spring tour 2026 main stage · 42"));
    EXPECT_EQ(toolbar.clearMarksButton().text(), QStringLiteral("Clear marks (3)"));
    EXPECT_FALSE(toolbar.isTwoRows());
    EXPECT_NEAR(top(toolbar.addRowButton()) + toolbar.addRowButton().height() / 2,
                top(toolbar.title()) + toolbar.title().height() / 2, 2);
    host->resize(900, 500);
    testkit::drainEvents();
    EXPECT_TRUE(toolbar.isTwoRows());
    EXPECT_GT(top(toolbar.addRowButton()), top(toolbar.title()) + 10);
    // The commands stand at the trailing edge of the second row.
    EXPECT_NEAR(toolbar.addRowButton().mapTo(&toolbar, QPoint(toolbar.addRowButton().width(), 0)).x(), toolbar.width() - 12, 1);
    // Not connected to a console: no order switch, and the import reads a session file.
    EXPECT_FALSE(toolbar.followToggle().isVisible());
    EXPECT_EQ(toolbar.importButton().text(), QStringLiteral("Import LV1 Scenes"));

    // Without time code only "Add current time" waits; armed, the adding commands wait too.
    EXPECT_FALSE(toolbar.addCurrentButton().isEnabled());
    EXPECT_EQ(toolbar.addCurrentButton().toolTip(), QStringLiteral("Needs running time code."));
    EXPECT_FALSE(toolbar.fillButton().isEnabled());  // no untimed row
    click(toolbar.clearMarksButton());
    EXPECT_FALSE(toolbar.clearMarksButton().isVisible());
    click(toolbar.addRowButton());
    EXPECT_EQ(cues().size(), 4u);
    controller->scenes().setSceneDestination(0);
    controller->scenes().setScenesArmed(true);
    testkit::drainEvents();
    EXPECT_FALSE(toolbar.addRowButton().isEnabled());
    EXPECT_EQ(toolbar.addCurrentButton().toolTip(), QStringLiteral("Turn off Armed to add rows."));
    controller->scenes().setScenesArmed(false);
}

TEST_F(SceneTableInAWindow, TheLiveRowIsScrolledIntoViewUnlessTheEngineerIsBusy) {
    opened(rowsOf(300), {1200, 500});
    // The scroll bar takes its width from the rows; titles stay over their columns.
    ASSERT_TRUE(table->rows().verticalScrollBar()->isVisible());
    const auto x = [&](QWidget& widget) { return widget.mapTo(table, QPoint()).x(); };
    EXPECT_EQ(x(table->header().title(SortKey::lv1)), x(shown(0).lv1Button()));
    EXPECT_EQ(x(table->header().title(SortKey::note)), x(shown(0).noteField()));
    EXPECT_EQ(table->tableWidth(), table->rows().viewport()->width());
    controller->scenes().setSceneDestination(0);
    const auto sendAndPoll = [&](std::size_t index) {
        controller->midi().sendNow(cues().at(index));
        controller->poll();
        testkit::drainEvents();
    };
    // A cell being edited: the table stays.
    click(shown(0).noteField());
    sendAndPoll(250);
    EXPECT_EQ(controller->scenes().liveRowID(), cues()[250].id);
    EXPECT_EQ(table->rows().verticalScrollBar()->value(), 0);
    key(Qt::Key_Return);

    sendAndPoll(200);
    // The eased scroll brings the live row in at the bottom first: its neighbour below is bound
    // only once the scroll has carried the live row up towards the middle.
    ASSERT_TRUE(testkit::spinUntil(
        [&] {
            return table->row(cues()[200].id) != nullptr && table->row(cues()[201].id) != nullptr &&
                   table->rows().verticalScrollBar()->value() > 150 * CueRow::oneLineHeight;
        },
        2s));
    CueRow& live = *table->row(cues()[200].id);
    EXPECT_TRUE(live.isLive());
    // Rows that scrolled out of view were bound to the rows that came in: each shows its own row.
    EXPECT_EQ(live.timeField().text(), QString::fromStdString(cues()[200].tc.text(false)));
    EXPECT_EQ(live.sceneField().text(), QString::number(cues()[200].scene));
    CueRow& neighbour = *table->row(cues()[201].id);
    EXPECT_FALSE(neighbour.isLive());

    // Scrolled by the engineer: left alone for 10 s.
    testkit::spinUntil([] { return false; }, 900ms);
    table->rows().verticalScrollBar()->setValue(0);
    sendAndPoll(280);
    testkit::spinUntil([] { return false; }, 400ms);
    EXPECT_EQ(table->rows().verticalScrollBar()->value(), 0);
}

// Scrolled by a screen, the rows that left the view serve the rows that came in without being
// hidden: each commits for its new row, and none keeps typing of the old one to undo.
TEST_F(SceneTableInAWindow, RowsScrolledOutOfViewServeTheRowsComingInAndCommitForThem) {
    opened(rowsOf(300), {1200, 500});
    CueRow* first = &shown(0);
    retype(first->noteField(), QStringLiteral("Doors"));
    key(Qt::Key_Return);
    ASSERT_TRUE(first->noteField().isUndoAvailable());

    table->rows().verticalScrollBar()->setValue(100 * CueRow::oneLineHeight);
    testkit::drainEvents();
    EXPECT_EQ(table->row(cues()[0].id), nullptr);
    std::size_t index = 100;
    while (index < 120 && table->row(cues()[index].id) != first) ++index;
    ASSERT_LT(index, 120u) << "the first row's widget was not reused";
    CueRow& reused = *first;
    EXPECT_TRUE(reused.isVisible());
    EXPECT_EQ(reused.noteField().text(), QString());
    EXPECT_FALSE(reused.noteField().isUndoAvailable());

    // Typed without leaving the cells, then committed by the Controller: the new row gets both.
    reused.timeField().setText(QStringLiteral("02:00:00:00"));
    reused.delayField(0).setText(QStringLiteral("4"));
    controller->rowCommits().commitAll();
    EXPECT_EQ(cues()[index].tc, (Timecode{2, 0, 0, 0}));
    EXPECT_EQ(cues()[index].delay, 4);
    EXPECT_EQ(cues()[0].tc, Timecode::fromFrameNumber(90000, FrameRate::fps25));
    EXPECT_EQ(cues()[0].delay, std::nullopt);
}

// A widget that showed a row with extra times serves a row with other extra times: its lines
// show the new row's times and commit to them, and the row it left keeps its own.
TEST_F(SceneTableInAWindow, ExtraTimesOfARowScrolledInAreItsOwnInAWidgetThatServedAnotherRow) {
    std::vector<SceneCue> rows = rowsOf(300);
    rows[0].moreTimes = std::vector{extra({1, 0, 0, 5}), extra({1, 0, 0, 6})};
    for (std::size_t i = 60; i < 200; ++i) rows[i].moreTimes = std::vector{extra({2, 0, 0, static_cast<int>(i % 25)})};
    opened(rows, {1200, 500});
    CueRow* first = &shown(0);
    ASSERT_EQ(first->extraLines(), 2u);

    table->rows().verticalScrollBar()->setValue(table->rows().verticalScrollBar()->maximum() / 2);
    testkit::drainEvents();
    std::size_t index = 0;
    while (index < cues().size() && table->row(cues()[index].id) != first) ++index;
    ASSERT_LT(index, cues().size()) << "the first row's widget was not reused";
    ASSERT_EQ(cues()[index].extraTimes().size(), 1u) << "it serves a row without an extra time";
    CueRow& reused = *first;
    ASSERT_EQ(reused.extraLines(), 1u);
    const CueTime own = cues()[index].extraTimes()[0];
    EXPECT_EQ(reused.extraField(0).text(), QString::fromStdString(own.tc.text(false)));
    reused.extraField(0).setText(QStringLiteral("03:00:00:00"));
    reused.delayField(1).setText(QStringLiteral("7"));
    controller->rowCommits().commitAll();
    EXPECT_EQ(cues()[index].extraTimes()[0].tc, (Timecode{3, 0, 0, 0}));
    EXPECT_EQ(cues()[index].extraTimes()[0].delay, 7);
    EXPECT_EQ(cues()[0].extraTimes()[0].tc, (Timecode{1, 0, 0, 5}));
    EXPECT_EQ(cues()[0].extraTimes()[0].delay, std::nullopt);

    table->rows().verticalScrollBar()->setValue(0);
    testkit::drainEvents();
    CueRow& back = shown(0);
    ASSERT_EQ(back.extraLines(), 2u);
    EXPECT_EQ(back.extraField(1).text(), QStringLiteral("01:00:00:06"));
}

// A jump into view ends a following scroll still under way, which would carry the row away again.
TEST_F(SceneTableInAWindow, AJumpToARowEndsAnEasedScroll) {
    opened(rowsOf(300), {1200, 500});
    table->rows().centreOn(CueRow::key(controller->scenes().sceneTableState().showGeneration, cues()[250].id), 300);
    table->rows().ensureVisible(CueRow::key(controller->scenes().sceneTableState().showGeneration, cues()[40].id));
    const int jumped = table->rows().verticalScrollBar()->value();
    testkit::spinUntil([] { return false; }, 500ms);
    EXPECT_EQ(table->rows().verticalScrollBar()->value(), jumped);
    EXPECT_NE(table->row(cues()[40].id), nullptr);
}

TEST_F(SceneTableInAWindow, ConsoleScenesAreChosenFromTheMenuAndDuplicatesAndPlannedRowsShow) {
    SceneNames names{{3, "Verse"}, {1, "Intro"}, {200, "Far"}, {4, "Verse"}};
    store.setJSON("sceneNames", Json::encode(names));
    SceneCue named = cue(3, {1, 0, 0, 0});
    named.sceneName = "Verse";
    named.customName = "Mine";
    SceneCue planned = cue(9, {1, 0, 10, 0});
    planned.sceneName = "Encore";
    opened({named, planned});
    CueRow& row = shown(0);
    // Numbers above 128 are not offered; the rest in ascending order.
    std::vector<QString> items;
    for (const auto& item : row.lv1MenuItems()) items.push_back(item.second);
    EXPECT_EQ(items, (std::vector<QString>{QStringLiteral("1  Intro"), QStringLiteral("3  Verse"), QStringLiteral("4  Verse")}));
    // Over MIDI the duplicate is not counted; by name it is, in amber with its help.
    EXPECT_EQ(row.lv1Button().look().duplicates, 0);
    EXPECT_EQ(row.lv1Button().look().ink, Palette::red);  // the name is borne by two scenes
    controller->scenes().setSceneDestination(SceneRecallState::networkDestination);
    testkit::drainEvents();
    EXPECT_EQ(row.lv1Button().look().duplicates, 2);
    EXPECT_TRUE(row.lv1Button().toolTip().startsWith(QStringLiteral("LV1 has 2 scenes with this name.")));
    // Choosing a scene takes its number and name and drops the own name.
    row.chooseScene(1);
    testkit::drainEvents();
    EXPECT_EQ(cues()[0].scene, 1);
    EXPECT_EQ(cues()[0].sceneName, "Intro");
    EXPECT_EQ(cues()[0].customName, std::nullopt);
    EXPECT_EQ(row.sceneField().text(), QStringLiteral("1"));
    EXPECT_EQ(row.nameField().placeholderText(), QStringLiteral("Intro"));
    // A planned row: no number, the badge, a dashed dim outline, and an empty number is no error.
    CueRow& plannedRow = shown(1);
    EXPECT_EQ(plannedRow.sceneField().text(), QString());
    EXPECT_EQ(plannedRow.sceneField().placeholderText(), QStringLiteral("—"));
    EXPECT_EQ(plannedRow.sceneMark(), QStringLiteral("PLAN"));
    EXPECT_TRUE(plannedRow.lv1Button().look().dashed);
    EXPECT_FALSE(plannedRow.sceneField().property("bad").toBool());
}

// Pictures of a filled table in both languages: extra times, delays, a planned row, marks,
// the live row and the undo banner.
TEST_F(SceneTableInAWindow, PicturesOfAFilledTable) {
    SceneNames names;
    for (std::int64_t scene = 1; scene <= 14; ++scene) names[scene] = "Song " + std::to_string(scene);
    names[3] = "Duet";
    store.setJSON("sceneNames", Json::encode(names));
    store.set("sessionName", std::string("Spring tour"));
    for (bool estonian : {false, true}) {
        started(false);
        controller->setEstonian(estonian);
        std::vector<SceneCue> cues = rowsOf(14);
        for (SceneCue& row : cues) row.sceneName = names[row.scene];
        cues[8].sceneName = "Encore";  // planned: the console has no such scene
        cues[1].customName = "Intro";
        cues[1].delay = 5;
        cues[2].moreTimes = std::vector{extra({1, 40, 0, 0}), extra({2, 10, 0, 0})};
        cues[3].moreTimes = std::vector{extra({1, 50, 0, 0})};
        cues[3].collapsed = true;
        cues[4].markNew = true;
        cues[5].markScene = 9;
        cues[6].note = "Band walks on";
        cues[7].noTime = true;
        controller->scenes().setCues(cues);
        controller->setConfirmRowDelete(false);
        controller->scenes().deleteRow(cues[13].id);
        // Our own port exists once MIDI runs on the server: the scene really leaves.
        ASSERT_TRUE(testkit::spinUntil([&] { return controller->midi().running(); }));
        controller->scenes().setSceneDestination(0);
        controller->midi().sendNow(controller->scenes().sceneTableState().cues[1]);
        controller->poll();
        table = new SceneTable(ScenesView::tableAreas(*controller));
        host = std::make_unique<testkit::Host>(table);
        ASSERT_TRUE(host->open({1300, 640}));
        testkit::drainEvents();
        EXPECT_TRUE(table->footer().undoBanner().isVisible());
        EXPECT_TRUE(table->row(cues[1].id)->isLive());
        EXPECT_EQ(table->toolbar().sessionLine().shownText(), table->toolbar().sessionLine().text());
        EXPECT_EQ(table->row(cues[8].id)->sceneMark(), estonian ? QStringLiteral("PLAAN") : QStringLiteral("PLAN"));

        ASSERT_TRUE(testkit::grabbed(*host).save(
            QStringLiteral(TICKWELL_PICTURE_DIR "/scene-table-%1.png").arg(estonian ? QStringLiteral("et") : QStringLiteral("en"))));
        host.reset();
        controller.reset();
    }
}

}  // namespace
}  // namespace tickwell
