/*
 * Checks the rows that show audio files not yet placed under a channel. The rows are built from
 * the controller's wave list, and edits made by field, drag, menu or button go back to the
 * controller as undo steps. The rows follow such a change when events are processed, so a test
 * drains events before it looks at the rows again. Row height and label width are view settings
 * and leave the undo list alone.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <cmath>

#include "KeyTyping.hpp"
#include "TimelineWidgetTesting.hpp"
#include "views/common/CommitField.hpp"
#include "views/common/ElidedLabel.hpp"
#include "views/faders/FaderIcon.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "views/timeline/WaveFileRow.hpp"
#include "views/timeline/WaveRowEdits.hpp"
#include "views/timeline/WaveFileRows.hpp"
#include "views/timeline/WaveformCanvas.hpp"

namespace tickwell {
namespace {

// The track number counts from 0, so channel 1 is number 0.
const FaderTrack ch1{FaderTrack::channel, 0};
const FaderTrack ch2{FaderTrack::channel, 1};

struct WaveRowsShown : testkit::TimelineTest {
    // Starts are in seconds of the day: 3605 is 01:00:05:00.
    AudioWave a = wave("Intro.wav", 3605, 50 * 20);
    AudioWave b = wave("Outro.wav", 3620, 50 * 5);

    // Of the 801 points the label block takes 200 at first and the waveform 600. With 30 seconds
    // in the window, that makes 20 points to the second, which the drag test relies on.
    WaveFileRows& shown() { return shownAtTop(new WaveFileRows(view->model()), {801, 200}); }
    // The edit cursor, and lanes for `channels`.
    void setCursorAndLanes(std::optional<double> cursor, const std::vector<FaderTrack>& channels) {
        state().cursor.editCursor = cursor;
        for (const FaderTrack& channel : channels) controller->faderAutomation().addFaderRow(channel);
        testkit::drainEvents();
        // The cursor was written straight into the state, which tells nobody, so the change is
        // announced by hand.
        view->model().touched(TimelineViewModel::Change::cursor);
    }
    // Reads the start from the controller, not from the test's own copy. The wave must still be in
    // the list, since find gives null for one that is gone.
    double start(const AudioWave& w) const { return WaveRowEdits::find(controller->levelsState().audioWaves, w.id)->take.start; }
    static QStringList titles(const QMenu& menu) {
        QStringList list;
        for (const QAction* action : menu.actions()) {
            if (!action->isSeparator()) list << action->text();
        }
        return list;
    }
};

// A file has a row here only as long as it has no lane. Giving one a lane removes its row, and
// with no rows left the whole piece hides.
TEST_F(WaveRowsShown, OneRowPerFileWithoutALaneInListOrder) {
    AudioWave placed = wave("Vox.wav", 3600, 100);
    placed.lane = ch1;
    controller->wavesAndLevels().setAudioWaves({a, placed, b});
    WaveFileRows& r = shown();
    ASSERT_EQ(r.rows().size(), 2u);
    EXPECT_EQ(r.rows()[0]->wave(), a.id);
    EXPECT_EQ(r.rows()[1]->wave(), b.id);
    EXPECT_EQ(r.rows()[0]->nameLabel().text(), QStringLiteral("Intro.wav"));
    EXPECT_EQ(r.rows()[0]->startField().text(), QStringLiteral("01:00:05:00"));
    EXPECT_EQ(r.rows()[0]->height(), 56);
    EXPECT_EQ(r.rows()[0]->labelBlock().width(), 200);
    testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-wave-rows-en.png"));

    controller->wavesAndLevels().setAudioWaveLane(a.id, ch2);
    testkit::drainEvents();
    ASSERT_EQ(r.rows().size(), 1u);
    EXPECT_EQ(r.rows()[0]->wave(), b.id);
    controller->wavesAndLevels().setAudioWaves({placed});
    testkit::drainEvents();
    EXPECT_TRUE(r.rows().empty());
    EXPECT_FALSE(r.isVisible());
}

TEST_F(WaveRowsShown, TheLabelBlockIsTheNamesColumnsWidthWithinItsLimits) {
    controller->wavesAndLevels().setAudioWaves({a});
    WaveFileRows& r = shown();
    // The stored width is kept between 150 and 400 for display: 120 shows as 150, 260 stays and
    // 500 shows as 400.
    for (const auto& [stored, shownWidth] : std::vector<std::pair<double, int>>{{120, 150}, {260, 260}, {500, 400}}) {
        view->model().settings().setLabelWidth(stored);
        view->model().touched(TimelineViewModel::Change::lanes);
        testkit::drainEvents();
        EXPECT_EQ(r.rows()[0]->labelBlock().width(), shownWidth) << stored;
    }
}

TEST_F(WaveRowsShown, TheStartFieldMovesTheFileAndRefusesWhatIsNoTimeCode) {
    controller->wavesAndLevels().setAudioWaves({a});
    WaveFileRows& r = shown();
    CommitField& field = r.rows()[0]->startField();
    enter(field, QStringLiteral("01:00:00:00"));
    EXPECT_EQ(start(a), 3600);
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_EQ(field.text(), QStringLiteral("01:00:00:00"));

    // Hour 25 is outside the day. The field beeps and goes back to the last good time, and the
    // file does not move.
    enter(field, QStringLiteral("25:00:00:00"));
    EXPECT_EQ(start(a), 3600);
    EXPECT_EQ(undoCount(), 1u) << "a refused text records no undo step";
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(field.text(), QStringLiteral("01:00:00:00"));
}

TEST_F(WaveRowsShown, TheStartFieldTakesATimeTypedIntoItWhenCleared) {
    AudioWave placed = wave("Intro.wav", 3625, 50 * 20);
    testkit::typeIntoClearedField(
        [&]() -> QLineEdit& {
            // Sets the wave again for each field the helper asks for, so that it starts from 3625
            // and not from a time typed before.
            controller->wavesAndLevels().setAudioWaves({placed});
            return shown().rows().at(0)->startField();
        },
        [&]() -> std::optional<Timecode> {
            const double seconds = start(placed);
            if (seconds != std::floor(seconds)) return std::nullopt;  // typed times hold whole seconds
            const int whole = static_cast<int>(seconds);
            // Splits the seconds of the day into clock parts: 3625 gives 1 hour, 0 minutes and 25
            // seconds.
            return Timecode{whole / 3600, whole / 60 % 60, whole % 60, 0};
        });
}

// The drag covers 300 of 600 points, half of the 30 second window, so the start moves by 15
// seconds from 3605 to 3620. The steps in between must not add undo steps of their own.
TEST_F(WaveRowsShown, DraggingTheWaveformMovesTheFileInOneUndoStep) {
    controller->wavesAndLevels().setAudioWaves({a});
    WaveFileRows& r = shown();
    WaveformCanvas& canvas = r.rows()[0]->canvas();
    ASSERT_EQ(canvas.width(), 600);
    // A readout left from a hover would show an old value during the move, so the drag has to
    // clear it.
    state().hover.readout = TimelineViewState::Readout{{1, 1}, "−6.0"};
    drag(canvas, {100, 20}, {400, 20});
    EXPECT_DOUBLE_EQ(start(a), 3605 + 15);
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_FALSE(state().hover.readout.has_value());

    // A drag shorter than 3 points is no move.
    drag(canvas, {100, 20}, {102, 20});
    EXPECT_DOUBLE_EQ(start(a), 3620);
    EXPECT_EQ(undoCount(), 1u);

    // Far to the left the start stops at the start of the day.
    state().window.viewStart = 0;
    // A whole day on 600 points makes 144 seconds to the point. Dragging 490 points to the left
    // would mean 70560 seconds back, far before the start at 3620, so it stops at 0.
    state().window.span = 86400;
    view->model().touched(TimelineViewModel::Change::window);
    drag(canvas, {500, 20}, {10, 20});
    EXPECT_EQ(start(a), 0);
    EXPECT_EQ(undoCount(), 2u);
}

TEST_F(WaveRowsShown, TheBottomEdgeResizesEveryRowWithinItsLimitsAndIsStored) {
    controller->wavesAndLevels().setAudioWaves({a, b});
    WaveFileRows& r = shown();
    QWidget& handle = r.rows()[1]->heightHandle();
    // The handle is the lowest 6 points of the 56 point row, hence its top at 50.
    EXPECT_EQ(handle.geometry(), QRect(0, 50, 801, 6));
    EXPECT_EQ(handle.cursor().shape(), Qt::SizeVerCursor);
    // The handle moves with the row's edge: one step each, as its own positions.
    drag(handle, {10, 3}, {10, 3 - 100}, 1);
    // From 56 the drag asks for -44 and stops at the lower limit of 30. The next asks for 330 and
    // stops at 240, and from there 140 up gives 100, inside the limits.
    EXPECT_EQ(r.rowHeight(), 30);
    drag(handle, {10, 3}, {10, 3 + 300}, 1);
    EXPECT_EQ(r.rowHeight(), 240);
    EXPECT_EQ(store.number("faderWaveRowH"), 240);
    drag(handle, {10, 3}, {10, 3 - 140}, 1);
    EXPECT_EQ(r.rowHeight(), 100);
    // The height is shared: dragging the second row's edge sizes the first row too.
    for (const WaveFileRow* row : r.rows()) EXPECT_EQ(row->height(), 100);
    EXPECT_EQ(undoCount(), 0u);
}

TEST_F(WaveRowsShown, TheMenuOffersTheChannelLanesTheCursorAndRemove) {
    controller->wavesAndLevels().setAudioWaves({a, b});
    WaveFileRows& r = shown();
    {
        QMenu menu;
        r.rows()[0]->fillMenu(menu);
        EXPECT_EQ(titles(menu), (QStringList{QStringLiteral("Move under a channel"), QStringLiteral("Remove")}));
        // The channel entry is there even without lanes, but its submenu is empty. The cursor
        // entry is left out as long as no edit cursor is set.
        EXPECT_TRUE(menu.actions()[0]->menu()->actions().isEmpty());
    }
    setCursorAndLanes(3700.0, {ch1, ch2});
    QMenu menu;
    WaveFileRow& row = *r.rows()[0];
    row.fillMenu(menu);
    EXPECT_EQ(titles(menu), (QStringList{QStringLiteral("Move under a channel"), QStringLiteral("Start to the cursor"),
                                         QStringLiteral("Remove")}));
    EXPECT_EQ(menu.actions()[0]->menu()->actions().size(), 2);

    menu.actions()[1]->trigger();
    EXPECT_EQ(start(a), 3700);
    EXPECT_EQ(undoCount(), 1u);
    // The second submenu entry is channel 2. The file leaves the rows once it has a lane, which
    // the test sees only after the events below are drained.
    menu.actions()[0]->menu()->actions()[1]->trigger();
    EXPECT_EQ(WaveRowEdits::find(controller->levelsState().audioWaves, a.id)->lane, ch2);
    EXPECT_EQ(undoCount(), 2u);
    testkit::drainEvents();
    ASSERT_EQ(r.rows().size(), 1u);
    EXPECT_EQ(undoCount(), 2u);

    // The first row is now the other file, as the first one went under channel 2. Removing it
    // leaves one wave in the list and adds a third undo step.
    click(r.rows()[0]->removeButton());
    EXPECT_EQ(WaveRowEdits::find(controller->levelsState().audioWaves, b.id), nullptr);
    EXPECT_EQ(controller->levelsState().audioWaves.size(), 1u);
    EXPECT_EQ(undoCount(), 3u);
}

// The open field is held in the state as the wave's id and the typed text. A refused text beeps
// and keeps the id, so the user can correct it; an accepted one moves the file and clears the id,
// which closes the field.
TEST_F(WaveRowsShown, TheLaneMenusStartFieldCommitsOrBeepsAndStaysOpen) {
    controller->wavesAndLevels().setAudioWaves({a});
    WaveFileRows::commitWaveStart(view->model());
    EXPECT_EQ(undoCount(), 0u) << "nothing while no start field is open";

    state().waves.edit = a.id;
    state().waves.startText = "99:99";
    WaveFileRows::commitWaveStart(view->model());
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(state().waves.edit, a.id);
    EXPECT_EQ(undoCount(), 0u);

    state().waves.startText = "01:00:30:00";
    WaveFileRows::commitWaveStart(view->model());
    EXPECT_EQ(start(a), 3630);
    EXPECT_EQ(state().waves.edit, std::nullopt);
    EXPECT_EQ(undoCount(), 1u);
}

TEST_F(WaveRowsShown, ShowsItsTextsInEstonian) {
    // Switched before the rows are made, so their tooltips are built in Estonian from the start.
    LanguageFlag::shared().switchTo(true, false);
    controller->wavesAndLevels().setAudioWaves({a, b});
    WaveFileRows& r = shown();
    setCursorAndLanes(3700.0, {ch1});
    QMenu menu;
    r.rows()[0]->fillMenu(menu);
    EXPECT_EQ(titles(menu), (QStringList{QString::fromUtf8("Tõsta kanali alla"), QStringLiteral("Algus kursorile"),
                                         QStringLiteral("Eemalda")}));
    EXPECT_EQ(r.rows()[0]->removeButton().toolTip(), QStringLiteral("Eemalda see waveform"));
    EXPECT_EQ(r.rows()[0]->startField().toolTip(), QStringLiteral("Faili algusaeg"));
    testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-wave-rows-et.png"));
}

}  // namespace
}  // namespace tickwell
