#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <array>
#include <memory>

#include "ScopedEnv.hpp"
#include "WindowTesting.hpp"
#include "support/Json.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/ChoiceBox.hpp"
#include "views/common/CommitField.hpp"
#include "views/common/LazyRows.hpp"
#include "views/outputs/MTCCard.hpp"
#include "views/outputs/OutputsTab.hpp"
#include "views/scenes/CellButton.hpp"
#include "views/scenes/CueRow.hpp"
#include "views/scenes/LV1SceneButton.hpp"
#include "views/scenes/SceneOutputCard.hpp"
#include "views/scenes/SceneTable.hpp"
#include "views/scenes/SceneTableHeader.hpp"
#include "views/scenes/ScenesLayout.hpp"
#include "views/scenes/ScenesView.hpp"
#include "views/window/ContentView.hpp"
#include "views/window/MainWindow.hpp"

namespace tickwell {
namespace {

using SceneTableOrder::SortKey;

// A column's extent in the table's own coordinates, left edge and width.
struct Span {
    int left = 0;
    int width = 0;
    friend bool operator==(const Span&, const Span&) = default;
};

void PrintTo(const Span& span, std::ostream* out) { *out << "[" << span.left << ", +" << span.width << "]"; }

Span spanIn(const QWidget& widget, const QWidget& table) { return {widget.mapTo(&table, QPoint(0, 0)).x(), widget.width()}; }

// The eight columns for a table `width` wide, each 5 points from the lines on either side of it.
struct Columns {
    Span live, time, delay, scene, lv1, name, note, buttons;
};

Columns columnsFor(int width) {
    const std::array<qreal, 6> xs = ScenesLayout::columnLineXs(width);
    const auto between = [](qreal left, qreal right) {
        return Span{static_cast<int>(left) + 5, static_cast<int>(right - left) - 10};
    };
    const int timeLeft = CueRow::leadingPadding + CueRow::liveWidth + CueRow::spacing;
    return {.live = {CueRow::leadingPadding, CueRow::liveWidth},
            .time = {timeLeft, static_cast<int>(xs[0]) - 5 - timeLeft},
            .delay = between(xs[0], xs[1]),
            .scene = between(xs[1], xs[2]),
            .lv1 = between(xs[2], xs[3]),
            .name = between(xs[3], xs[4]),
            .note = between(xs[4], xs[5]),
            .buttons = {static_cast<int>(xs[5]) + 5, width - CueRow::trailingPadding - static_cast<int>(xs[5]) - 5}};
}

CueTime extra(Timecode tc, std::optional<int> delay = std::nullopt) {
    return CueTime{.id = UUID::random(), .tc = tc, .delay = delay, .noTime = std::nullopt};
}

// A show's table with everything a row can show: extra times shown and folded, delays on main
// and extra times, a long note, an own name, a planned row, a new and a renumbered mark, a row
// without a time.
std::vector<SceneCue> filledTable() {
    std::vector<SceneCue> cues;
    for (int i = 0; i < 9; ++i) {
        SceneCue cue(UUID::random(), Timecode::fromFrameNumber(90000 + i * 1500, FrameRate::fps25), i + 1, "");
        cue.sceneName = "Song " + std::to_string(i + 1);
        cues.push_back(cue);
    }
    cues[0].note = "Band walks on after the video; wait for the MD's count before the intro cue";
    cues[1].customName = "Opener with the long own name";
    cues[1].delay = 5;
    cues[2].moreTimes = std::vector{extra({1, 40, 0, 0}), extra({2, 10, 0, 0}, 12)};
    cues[2].note = "Same preset for the encore";
    cues[3].moreTimes = std::vector{extra({1, 50, 0, 0})};
    cues[3].collapsed = true;
    cues[4].markNew = true;
    cues[5].markScene = 9;
    cues[6].noTime = true;
    cues[7].sceneName = "Encore";  // planned: the console has no such scene
    cues[8].delay = 60;
    return cues;
}

struct ScenesTabAtWidths : testkit::WindowTest {
    std::unique_ptr<testkit::Host> host;
    ContentView* content = nullptr;

    ScenesView& opened(int width, bool estonian) { return static_cast<ScenesView&>(openedTab("scenes", width, estonian)); }
    QWidget& openedTab(const char* name, int width, bool estonian) {
        SceneNames names;
        for (std::int64_t scene = 1; scene <= 9; ++scene) names[scene] = "Song " + std::to_string(scene);
        store.setJSON("sceneNames", Json::encode(names));
        testkit::ScopedEnv tab("TB_TAB", name);
        started(false);
        controller->setEstonian(estonian);
        controller->scenes().setCues(filledTable());
        controller->scenes().setSceneDestination(0);
        controller->inputsOutputs().setMtcDestination(0);
        content = new ContentView(*controller, updates, {});
        host = std::make_unique<testkit::Host>(content);
        EXPECT_TRUE(host->open({width, 760}));
        testkit::drainEvents();
        return content->page();
    }
    void closed() {
        host.reset();
        controller.reset();
    }
};

// Every row in view has each cell inside its column, 5 points from the column lines on either
// side; the titles stand over the same columns. Returns how many rows were looked at.
int expectCellsUnderTheirLines(SceneTable& table) {
    const Columns columns = columnsFor(table.tableWidth());
    SceneTableHeader& header = table.header();
    EXPECT_EQ(spanIn(header.title(SortKey::time), header), columns.time);
    EXPECT_EQ(spanIn(header.delayTitle(), header), columns.delay);
    EXPECT_EQ(spanIn(header.title(SortKey::scene), header), columns.scene);
    EXPECT_EQ(spanIn(header.title(SortKey::lv1), header), columns.lv1);
    EXPECT_EQ(spanIn(header.title(SortKey::name), header), columns.name);
    EXPECT_EQ(spanIn(header.title(SortKey::note), header), columns.note);
    int rows = 0;
    for (const UUID& id : table.displayedIDs()) {
        CueRow* row = table.row(id);
        if (row == nullptr || !row->isVisible()) continue;
        ++rows;
        SCOPED_TRACE("row of scene " + std::to_string(row->cue().scene));
        // The time column: the main and the extra times' fields 16 points in, one under the other,
        // the buttons to their right, and the count button's place ending the column.
        const Span field = spanIn(row->timeField(), *row);
        EXPECT_EQ(field.left, columns.time.left + 16);
        const Span count = spanIn(row->countButton(), *row);
        EXPECT_EQ(count.left + count.width, columns.time.left + columns.time.width);
        EXPECT_EQ(spanIn(row->addTimeButton(), *row).left, field.left + field.width + 4);
        for (std::size_t line = 0; line < row->extraLines(); ++line) {
            EXPECT_EQ(spanIn(row->extraField(line), *row), field);
            EXPECT_EQ(spanIn(row->extraAddButton(line), *row), spanIn(row->addTimeButton(), *row));
            EXPECT_EQ(spanIn(row->extraRemoveButton(line), *row).left, count.left);
            EXPECT_EQ(spanIn(row->delayField(line + 1), *row), columns.delay);
        }
        EXPECT_EQ(spanIn(row->delayField(0), *row), columns.delay);
        EXPECT_EQ(spanIn(row->sceneField(), *row), columns.scene);
        EXPECT_EQ(spanIn(row->lv1Button(), *row), columns.lv1);
        EXPECT_EQ(spanIn(row->nameField(), *row), columns.name);
        EXPECT_EQ(spanIn(row->noteField(), *row), columns.note);
        const Span send = spanIn(row->sendButton(), *row);
        const Span remove = spanIn(row->deleteButton(), *row);
        EXPECT_GE(send.left, columns.buttons.left);
        EXPECT_EQ(remove.left + remove.width, columns.buttons.left + columns.buttons.width);
        EXPECT_GT(remove.width, 0);
        // Scrolled sideways or not, the titles stand over the cells on screen.
        EXPECT_EQ(row->sceneField().mapToGlobal(QPoint(0, 0)).x(), header.title(SortKey::scene).mapToGlobal(QPoint(0, 0)).x());
        EXPECT_EQ(row->noteField().mapToGlobal(QPoint(0, 0)).x(), header.title(SortKey::note).mapToGlobal(QPoint(0, 0)).x());
    }
    return rows;
}

// The column lines drawn over the rows stand where the cells leave their gaps, also when the
// table is scrolled sideways: the pixel on each line, just under a row's top edge, is the line's.
void expectLinesDrawnInTheGaps(QWidget& window, SceneTable& table) {
    const QImage picture = testkit::grabbed(window);
    QWidget& viewport = *table.rows().viewport();
    const int shift = table.rows().horizontalScrollBar()->value();
    for (const UUID& id : table.displayedIDs()) {
        CueRow* row = table.row(id);
        if (row == nullptr || !row->isVisible() || row->isLive()) continue;
        const int y = row->mapTo(&window, QPoint(0, 2)).y();
        const int top = viewport.mapTo(&window, QPoint(0, 0)).y();
        if (y < top || y >= top + viewport.height()) continue;
        for (qreal x : ScenesLayout::columnLineXs(table.tableWidth())) {
            const int at = static_cast<int>(x) - shift;
            if (at < 0 || at >= viewport.width()) continue;
            EXPECT_EQ(picture.pixelColor(viewport.mapTo(&window, QPoint(at, 0)).x(), y), Palette::line)
                << "line at " << x << " in the row of scene " << row->cue().scene;
        }
    }
}

// From the 820-point window up, the fixed cells keep their widths and stand under their titles
// and column lines; the note gives way first, and where even nothing of it does not make room
// the table scrolls sideways, header and rows together, and the lines with them. Pictures in
// both languages, of the smallest window also scrolled to its right edge.
TEST_F(ScenesTabAtWidths, EveryCellStandsUnderItsColumnAndPicturesAtEveryWidth) {
    ASSERT_EQ(MainWindow::minimumContentSize.width(), 820);
    for (bool estonian : {false, true}) {
        const QString language = estonian ? QStringLiteral("et") : QStringLiteral("en");
        for (int width : {820, 900, 1000, 1400}) {
            SCOPED_TRACE((language + QStringLiteral(" at ") + QString::number(width)).toStdString());
            SceneTable& table = opened(width, estonian).table();
            LazyRows& rows = table.rows();
            const int view = rows.viewport()->width();
            EXPECT_EQ(table.tableWidth(), std::max(view, ScenesLayout::narrowestTableWidth()));
            EXPECT_EQ(rows.horizontalScrollBar()->isVisible(), view < ScenesLayout::narrowestTableWidth());
            EXPECT_GE(expectCellsUnderTheirLines(table), 5);
            expectLinesDrawnInTheGaps(*host, table);
            if (width == 1400) {
                // Room for a long note, shown from its start as the own name is.
                EXPECT_GT(columnsFor(table.tableWidth()).note.width, 300);
                for (QLineEdit* field : {&table.row(table.displayedIDs()[0])->noteField(), &table.row(table.displayedIDs()[1])->nameField()}) {
                    EXPECT_EQ(field->cursorPosition(), 0);
                }
            }
            ASSERT_TRUE(testkit::grabbed(*host).save(
                QStringLiteral(TICKWELL_PICTURE_DIR "/tab-scenes-%1-%2.png").arg(QString::number(width), language)));

            if (rows.horizontalScrollBar()->isVisible()) {
                // Clicks at the bar's right end scroll to the table's right edge: the delete
                // buttons come whole into view, the titles and lines along.
                QScrollBar& bar = *rows.horizontalScrollBar();
                for (int click = 0; click < 20 && bar.value() < bar.maximum(); ++click) {
                    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 4, bar.height() / 2));
                    testkit::drainEvents();
                }
                EXPECT_EQ(bar.value(), bar.maximum());
                EXPECT_EQ(bar.maximum(), table.tableWidth() - view);
                CueRow& first = *table.row(table.displayedIDs().front());
                const int right = first.deleteButton().mapTo(rows.viewport(), QPoint(first.deleteButton().width(), 0)).x();
                EXPECT_LE(right, view);
                EXPECT_GE(expectCellsUnderTheirLines(table), 5);
                expectLinesDrawnInTheGaps(*host, table);
                ASSERT_TRUE(testkit::grabbed(*host).save(
                    QStringLiteral(TICKWELL_PICTURE_DIR "/tab-scenes-%1-%2-scrolled.png").arg(QString::number(width), language)));
            }
            closed();
        }
    }
}

// A picker too narrow for its choice shows the start of it and "…", never a word cut short:
// the scene destination and the MTC destination of the Outputs tab.
TEST_F(ScenesTabAtWidths, DestinationPickersElideALongChoice) {
    const QString whole = QStringLiteral("Tallowbrook Tickwell MTC (on this computer)");
    const auto expectElided = [&](ChoiceBox& picker) {
        ASSERT_EQ(picker.currentText(), whole);
        const QString shown = picker.shownText();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
        EXPECT_TRUE(whole.startsWith(shown.chopped(1)));
        EXPECT_LT(picker.fontMetrics().horizontalAdvance(shown), picker.width());
    };
    for (int width : {820, 1200}) {
        SCOPED_TRACE(width);
        expectElided(opened(width, false).outputCard().destinationPicker());
        closed();
        expectElided(static_cast<OutputsTab&>(openedTab("outputs", width, false)).mtcCard().destinationPicker());
        ASSERT_TRUE(testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/tab-outputs-%1-en.png").arg(width)));
        closed();
    }
    // Wide enough, the whole choice.
    ChoiceBox wide;
    wide.setChoices({{QStringLiteral("Tallowbrook Tickwell MTC (on this computer)"), 0}}, 0);
    wide.resize(600, 26);
    EXPECT_EQ(wide.shownText(), QStringLiteral("Tallowbrook Tickwell MTC (on this computer)"));
}

}  // namespace
}  // namespace tickwell
