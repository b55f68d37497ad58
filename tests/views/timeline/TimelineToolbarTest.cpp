/*
 * Drives the timeline toolbar as a user would and checks what the clicks leave behind. The fixture
 * puts a toolbar on the view's model into a host window of a chosen width. A test then clicks its
 * buttons and reads the result from the view state, from the controller or from the widgets
 * themselves. Widgets catch up with a changed model through the event loop, so events are often
 * drained between a change and a look at the toolbar. File choices and answers to questions are
 * queued in prompts before the click that asks for them.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <algorithm>

#include "TestWav.hpp"
#include "TimelineWidgetTesting.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/ElidedLabel.hpp"
#include "views/faders/FaderIcon.hpp"
#include "views/faders/FaderChoiceList.hpp"
#include "views/timeline/FollowButton.hpp"
#include "views/timeline/InputWavePanel.hpp"
#include "views/timeline/PointInspector.hpp"
#include "views/timeline/TimelineSettings.hpp"
#include "views/timeline/TimelineToolbar.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "views/timeline/ToolbarToggle.hpp"

namespace tickwell {
namespace {

// The names count from one, the indices from zero.
const FaderTrack ch1{FaderTrack::channel, 0};
const FaderTrack ch2{FaderTrack::channel, 1};

FaderPoint point(const FaderTrack& track, Timecode tc, double level) { return FaderPoint(UUID::random(), tc, track, level); }

struct ToolbarShown : testkit::TimelineTest {
    TimelineToolbar& shown(int width) { return shownAtTop(new TimelineToolbar(view->model()), {width, 120}); }
    // The events are drained so that the new layout is in place before a test measures it.
    void resize(int width) {
        host->resize(width, 120);
        testkit::drainEvents();
    }
};

TEST_F(ToolbarShown, StandsInOneRowWhileItFitsElseTheStatusFormsASecondRow) {
    TimelineToolbar& t = shown(1700);
    // This is the narrowest width that still holds one row, with the hint counted at hintWidth.
    // The steps below therefore try oneRow - 1, which must break the row, and oneRow itself, which
    // must not.
    const int oneRow = t.oneRowWidth();
    ASSERT_LT(oneRow, 1700);
    EXPECT_FALSE(t.isTwoRows());
    // The hint takes what the row spares beyond the smallest gap, up to its whole text.
    const int wholeHint = t.hintLabel().sizeHint().width();
    // With 100 points to spare the hint would be hintWidth + 100 wide, unless its whole text needs
    // less.
    EXPECT_EQ(t.hintLabel().width(), std::min(wholeHint, TimelineToolbar::hintWidth + 1700 - oneRow));
    // QRect::right() is x + width - 1, so a label flush with the right edge ends at width() - 1.
    EXPECT_EQ(t.hintLabel().geometry().right(), t.width() - 1);
    EXPECT_EQ(t.hintLabel().geometry().center().y(), t.drawButton().geometry().center().y());
    testkit::grabbed(t).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-toolbar-one-row-en.png"));

    resize(oneRow - 1);
    EXPECT_TRUE(t.isTwoRows());
    EXPECT_EQ(t.hintLabel().x(), 0);
    // The + 1 makes up for QRect::bottom() being the last row inside the button, so the gap
    // between the rows is exactly rowSpacing.
    EXPECT_EQ(t.hintLabel().y(), t.drawButton().geometry().bottom() + 1 + TimelineToolbar::rowSpacing);
    EXPECT_EQ(t.height(), t.hintLabel().geometry().bottom() + 1);

    // Narrower still, the hint gives way down to 40 points.
    resize(400);
    EXPECT_EQ(t.hintLabel().width(), 400);
    resize(TimelineToolbar::hintWidth);
    EXPECT_EQ(t.hintLabel().width(), TimelineToolbar::hintWidth);
    // The toolbar is now 20 points narrower than the smallest hint, and the hint keeps its minimum
    // instead of shrinking along.
    resize(TimelineToolbar::hintMinimum - 20);
    EXPECT_EQ(t.hintLabel().width(), TimelineToolbar::hintMinimum);
    resize(600);
    testkit::grabbed(t).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-toolbar-two-rows-en.png"));

    resize(oneRow);
    EXPECT_FALSE(t.isTwoRows());
}

TEST_F(ToolbarShown, TheToolsExcludeEachOtherAndDrawClearsThePointSelection) {
    // The id belongs to no point. That is enough here, since only the emptying of the selection is
    // looked at.
    state().selection.selectedDots = {UUID::random()};
    TimelineToolbar& t = shown(1700);
    click(t.drawButton());
    EXPECT_TRUE(state().tools.drawMode);
    EXPECT_TRUE(state().selection.selectedDots.empty());
    EXPECT_TRUE(t.drawButton().isOn());
    EXPECT_EQ(t.drawButton().fill(), Palette::amber);
    EXPECT_EQ(t.drawButton().ink(), Palette::bg);

    click(t.areaButton());
    EXPECT_TRUE(state().tools.freeMode);
    EXPECT_FALSE(state().tools.drawMode) << "only the area tool stays on";
    EXPECT_EQ(t.areaButton().fill(), Palette::text);
    EXPECT_EQ(t.drawButton().fill(), Palette::control);

    state().selection.selectedDots = {UUID::random()};
    click(t.drawButton());
    EXPECT_TRUE(state().tools.drawMode);
    EXPECT_FALSE(state().tools.freeMode);
    EXPECT_TRUE(state().selection.selectedDots.empty());
    // Selected again so that switching the tool off is tested as well: a selection left from the
    // step before would already be empty and prove nothing.
    state().selection.selectedDots = {UUID::random()};
    click(t.drawButton());
    EXPECT_FALSE(state().tools.drawMode);
    EXPECT_TRUE(state().selection.selectedDots.empty()) << "both ways";
    EXPECT_EQ(t.drawButton().ink(), Palette::text);
}

TEST_F(ToolbarShown, AddFaderGivesTheStripALaneClosesAndTurnsTheDrawToolOn) {
    TimelineToolbar& t = shown(1700);
    // The area tool is on beforehand, so the test also shows that choosing a fader replaces it
    // with the draw tool.
    state().tools.freeMode = true;
    click(t.addFaderButton());
    EXPECT_TRUE(state().popovers.addOpen);
    ASSERT_NE(t.addFaderPopover(), nullptr);
    auto* list = t.addFaderPopover()->findChild<FaderChoiceList*>();
    ASSERT_NE(list, nullptr);
    const auto& items = list->rows().items();
    // The list is searched by kind and track, not by a fixed position, because it may hold other
    // items than the faders to choose.
    const auto entry = std::find_if(items.begin(), items.end(), [](const FaderChoiceRows::Item& item) {
        return item.kind == FaderChoiceRows::Item::Kind::entry && item.track == ch2;
    });
    ASSERT_NE(entry, items.end());
    // The click goes to the middle of the entry's height, as top and height give its place within
    // the rows widget.
    click(list->rows(), {10, entry->top + entry->height / 2});
    EXPECT_EQ(controller->automationState().faderSetup.rows, std::vector<FaderTrack>{ch2});
    EXPECT_EQ(state().selection.selectedLanes, std::unordered_set<FaderTrack>{ch2});
    EXPECT_TRUE(state().tools.drawMode);
    EXPECT_FALSE(state().tools.freeMode);
    EXPECT_EQ(t.addFaderPopover(), nullptr);
    EXPECT_FALSE(state().popovers.addOpen);
    // Giving a fader a lane is not an undo step.
    EXPECT_TRUE(controller->timelineState().timelineUndo.empty());
}

TEST_F(ToolbarShown, UndoIsUsableOnlyWithSomethingToUndo) {
    controller->faderAutomation().setFaderPoints({point(ch1, {1, 0, 0, 0}, -6)});
    TimelineToolbar& t = shown(1700);
    // Setting points on the controller records nothing by itself. The undo step comes from
    // pushUndo(), which has to run before the change it is meant to take back.
    EXPECT_FALSE(t.undoButton().isEnabled());
    view->model().pushUndo();
    controller->faderAutomation().setFaderPoints({});
    testkit::drainEvents();
    EXPECT_TRUE(t.undoButton().isEnabled());
    click(t.undoButton());
    // The step was taken while one point existed, so undoing the emptied list brings back that
    // one.
    EXPECT_EQ(controller->automationState().faderPoints.size(), 1u);
    testkit::drainEvents();
    EXPECT_FALSE(t.undoButton().isEnabled());
}

TEST_F(ToolbarShown, ZoomScalesAboutTheCentreAndShowAllStopsFollowing) {
    TimelineToolbar& t = shown(1700);
    click(t.zoomOutButton());
    // Zooming out multiplies the span by 1.5, from 30 to 45, about the centre at 3615. The start
    // becomes 3615 - 22.5 = 3592.5, which is 3600 - 7.5. Zooming in divides by 1.5 and lands on
    // the old window again.
    EXPECT_DOUBLE_EQ(state().window.span, 45);
    EXPECT_DOUBLE_EQ(state().window.viewStart, 3600 - 7.5);
    click(t.zoomInButton());
    EXPECT_DOUBLE_EQ(state().window.span, 30);
    EXPECT_DOUBLE_EQ(state().window.viewStart, 3600);
    EXPECT_TRUE(state().tools.follow);

    // There is no content to fit, so the window stays as it was, yet following still stops.
    click(t.showAllButton());
    EXPECT_FALSE(state().tools.follow) << "also with nothing to fit";
    EXPECT_DOUBLE_EQ(state().window.viewStart, 3600);
    EXPECT_DOUBLE_EQ(state().window.span, 30);
    EXPECT_FALSE(t.followButton().isFollowing());
    click(t.followButton());
    EXPECT_TRUE(state().tools.follow);
    EXPECT_TRUE(t.followButton().isFollowing());
}

TEST_F(ToolbarShown, WaveformRecordingWithoutAnInterfaceOpensTheInputSettings) {
    TimelineToolbar& t = shown(1700);
    click(t.waveRecorder());
    EXPECT_FALSE(controller->levelsState().inputRecording);
    EXPECT_FALSE(t.waveRecorder().isOn());
    EXPECT_TRUE(state().popovers.inputSettingsOpen);
    ASSERT_NE(t.inputPopover(), nullptr);
    auto* panel = t.inputPopover()->findChild<InputWavePanel*>();
    ASSERT_NE(panel, nullptr);
    // The test signal is no interface to record from.
    EXPECT_EQ(panel->devicePicker().count(), 1);
    EXPECT_EQ(t.inputPopover()->width(), 360);
    // The Device picker, its label included, is 320 wide and stands whole in the panel.
    const auto pickerInPanel = [](InputWavePanel& p) {
        return QRect(p.devicePicker().mapTo(&p, QPoint(0, 0)), p.devicePicker().size());
    };
    EXPECT_LE(pickerInPanel(*panel).right(), panel->width() - 1);
    // right() + 1 is the outer edge, so the picker ends at 320 counted from the panel's left side.
    EXPECT_EQ(pickerInPanel(*panel).right() + 1, 320);
    testkit::grabbed(*t.inputPopover()).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-input-popover-en.png"));
    t.inputPopover()->close();
    testkit::drainEvents();
    EXPECT_FALSE(state().popovers.inputSettingsOpen);

    LanguageFlag::shared().switchTo(true, false);
    click(t.gearButton());
    ASSERT_NE(t.inputPopover(), nullptr);
    // The panel is looked up anew, because the earlier pointer belongs to the popover that was
    // closed.
    panel = t.inputPopover()->findChild<InputWavePanel*>();
    EXPECT_LE(pickerInPanel(*panel).right(), panel->width() - 1);
    testkit::grabbed(*t.inputPopover()).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-input-popover-et.png"));
}

// The question of "Delete all waveforms…" is a real modal dialog here, answered with a click:
// the popover stays open behind it, whatever the answer, and a click elsewhere closes it.
TEST_F(ToolbarShown, TheInputPopoverStaysOpenWhileItsDeleteQuestionIsAnswered) {
    const LevelTake take{UUID::random(), 3600, 50, {ch1}, {LevelBytes(std::vector<std::uint8_t>(100, 9))}};
    for (const bool estonian : {false, true}) {
        SCOPED_TRACE(estonian ? "et" : "en");
        LanguageFlag::shared().switchTo(estonian, false);
        // Set again for each language, as the pass before ended by deleting the takes.
        controller->wavesAndLevels().setInputTakes({take});
        TimelineToolbar& t = shown(1700);
        click(t.gearButton());
        // A QPointer turns null when its widget is destroyed, so it can be checked after the
        // clicks that might close the popover, where a plain pointer would dangle.
        QPointer<QWidget> popover = t.inputPopover();
        ASSERT_NE(popover, nullptr);
        auto* panel = popover->findChild<InputWavePanel*>();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->deleteButton().isVisible());
        int asked = 0;
        // Runs while the question is open: it counts the question and sends the clicks of a real
        // dialog through the host window, which is what might close the popover by mistake.
        prompts.whileOpen = [&](const Prompts::Alert&) {
            ++asked;
            testkit::clickThroughADialog(host.get());
        };
        const QString language = estonian ? QStringLiteral("et") : QStringLiteral("en");
        // Button 1 cancels and button 0 deletes. Cancel has to come first, because deleting
        // empties the takes and hides the button that asks the question.
        for (const std::size_t button : {std::size_t{1}, std::size_t{0}}) {
            const bool deleting = button == 0;
            SCOPED_TRACE(deleting ? "Delete" : "Cancel");
            Prompts::Answer answer;
            answer.button = button;
            // Queued before the click, since the question is asked and answered while the click is
            // being handled.
            prompts.answers.push_back(answer);
            QTest::mouseClick(&panel->deleteButton(), Qt::LeftButton);
            testkit::drainEvents();
            // The counter runs over both answers: 1 after Cancel, 2 after Delete.
            EXPECT_EQ(asked, deleting ? 2 : 1);
            EXPECT_EQ(controller->levelsState().inputTakes.empty(), deleting);
            ASSERT_NE(popover, nullptr) << "the popover stays open";
            EXPECT_TRUE(popover->isVisible());
            EXPECT_TRUE(state().popovers.inputSettingsOpen);
            EXPECT_EQ(panel->deleteButton().isVisible(), !deleting);
            testkit::grabbed(*popover).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-input-popover-%1-%2.png")
                                                .arg(deleting ? QStringLiteral("deleted") : QStringLiteral("kept"), language));
        }
        // The callback holds a reference to asked, which ends with this pass of the loop, so it
        // must not stay behind.
        prompts.whileOpen = nullptr;

        click(t.hintLabel());
        EXPECT_EQ(popover, nullptr) << "a click elsewhere closes it";
        EXPECT_FALSE(state().popovers.inputSettingsOpen);
        click(t.gearButton());
        ASSERT_NE(t.inputPopover(), nullptr);
        QTest::keyClick(host.get(), Qt::Key_Escape);  // the window keeps the keyboard
        testkit::drainEvents();
        EXPECT_FALSE(state().popovers.inputSettingsOpen) << "so does Escape";
    }
}

TEST_F(ToolbarShown, TheShapeBoxIsTheStoredSetting) {
    TimelineToolbar& t = shown(1700);
    EXPECT_TRUE(t.shapeBox().isChecked());
    t.shapeBox().click();
    // A second TimelineSettings on the controller's store reads the value back, which shows that
    // the click reached the store and not just the box.
    EXPECT_FALSE(TimelineSettings(controller->viewSettings()).showShape());
}

TEST_F(ToolbarShown, TheAudioFileCommandPlacesAFileAtTheWindowStartWithoutTimeCode) {
    const std::filesystem::path file = dir / "Click.wav";
    // 4800 frames at a rate of 48000 make a tenth of a second of sound.
    testkit::writeWav(file, {.rate = 48000, .channels = 1, .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, .frames = 4800});
    state().window.viewStart = 4000;
    // A message left from an earlier import, there to show that the command clears it.
    controller->wavesAndLevels().setAudioSummary(std::string("2 files added to channels."));
    TimelineToolbar& t = shown(1700);
    prompts.files.push_back({file});
    click(t.audioFileButton());
    EXPECT_EQ(controller->levelsState().audioSummary, std::nullopt);
    // The wave is not expected as soon as the click returns, so the test waits for it. ASSERT
    // stops the test if none comes, because the next line reads the first element.
    ASSERT_TRUE(testkit::spinUntil([&] { return !controller->levelsState().audioWaves.empty(); }));
    EXPECT_DOUBLE_EQ(controller->levelsState().audioWaves[0].take.start, 4000);
}

TEST_F(ToolbarShown, TheStatusShowsTheImportNoticeUntilClickedAndTheRecorders) {
    // With both messages set the label shows the notice, and a single click on it clears the
    // notice and the summary.
    controller->wavesAndLevels().setAudioNotice(std::string("Could not read a.wav."));
    controller->wavesAndLevels().setAudioSummary(std::string("2 files added to channels."));
    TimelineToolbar& t = shown(1700);
    EXPECT_TRUE(t.importLabel().isVisible());
    EXPECT_EQ(t.importLabel().text(), QStringLiteral("Could not read a.wav."));
    EXPECT_FALSE(t.cancelButton().isVisible());
    click(t.importLabel());
    EXPECT_EQ(controller->levelsState().audioNotice, std::nullopt);
    EXPECT_EQ(controller->levelsState().audioSummary, std::nullopt);
    testkit::drainEvents();
    EXPECT_FALSE(t.importLabel().isVisible());

    EXPECT_FALSE(t.levelRecorderLabel().isVisible());
    click(t.shapeRecorder());
    // Recording starts even with no console connected, and the notice below tells the user about
    // it.
    ASSERT_TRUE(controller->levelsState().levelRecording);
    testkit::drainEvents();
    EXPECT_TRUE(t.shapeRecorder().isOn());
    EXPECT_EQ(t.shapeRecorder().fill(), Palette::red);
    EXPECT_TRUE(t.levelRecorderLabel().isVisible());
    // No console is connected: the recorder's message stands in amber in place of its red text.
    ASSERT_TRUE(controller->levelsState().levelNotice.has_value());
    EXPECT_EQ(t.levelRecorderLabel().text(), QString::fromStdString(*controller->levelsState().levelNotice));
    EXPECT_EQ(t.levelRecorderLabel().palette().color(QPalette::WindowText), Palette::amber);
    click(t.shapeRecorder());
    testkit::drainEvents();
    EXPECT_FALSE(t.levelRecorderLabel().isVisible());
}

TEST_F(ToolbarShown, SelectedPointsShowTheInspectorAndDeleteInPlaceOfTheHint) {
    const FaderPoint a = point(ch1, {1, 0, 0, 0}, -6);
    const FaderPoint b = point(ch1, {1, 0, 5, 0}, -3);
    controller->faderAutomation().setFaderPoints({a, b});
    TimelineToolbar& t = shown(1700);
    EXPECT_TRUE(t.hintLabel().isVisible());
    EXPECT_TRUE(t.hintLabel().text().startsWith(QStringLiteral("Ctrl-click or A adds a point")));
    state().selection.selectedDots = {a.id};
    // The selection was written straight into the state, so the toolbar has to be told to look at
    // it again.
    t.refresh();
    testkit::drainEvents();
    EXPECT_FALSE(t.hintLabel().isVisible());
    EXPECT_TRUE(t.inspector().isVisible());
    EXPECT_TRUE(t.deleteButton().isVisible());
    testkit::grabbed(t).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-toolbar-inspector-en.png"));

    click(t.deleteButton());
    EXPECT_EQ(controller->automationState().faderPoints, std::vector<FaderPoint>{b});
    // Deleting a selects its neighbour b, so a second press deletes b as well. With no point left
    // the selection is empty and the hint returns.
    EXPECT_EQ(state().selection.selectedDots, std::unordered_set<UUID>{b.id});
    EXPECT_TRUE(t.inspector().isVisible()) << "the neighbour is selected";
    click(t.deleteButton());
    EXPECT_TRUE(state().selection.selectedDots.empty());
    EXPECT_TRUE(t.hintLabel().isVisible());
}

// The pictures at a common window width and at a narrow one, in both languages: only the
// narrow toolbar cuts the hint.
TEST_F(ToolbarShown, TheHintIsCutOnlyWhenTheToolbarIsNarrow) {
    for (const bool estonian : {false, true}) {
        LanguageFlag::shared().switchTo(estonian, false);
        const QString language = estonian ? QStringLiteral("et") : QStringLiteral("en");
        // The pass before ended with the draw tool on, and the view's model outlives the toolbar.
        // Without this the second language would start with the short draw hint instead of the
        // long one.
        view->model().setDrawMode(false);
        TimelineToolbar& t = shown(1400);
        SCOPED_TRACE(language.toStdString());
        EXPECT_FALSE(t.isTwoRows());
        EXPECT_GT(t.hintLabel().width(), TimelineToolbar::hintWidth);
        EXPECT_EQ(t.hintLabel().geometry().right(), t.width() - 1);
        testkit::grabbed(t).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-toolbar-1400-%1.png").arg(language));
        resize(900);
        EXPECT_TRUE(t.isTwoRows());
        // Under the tools, or ending their last row when they take two: all the room to the
        // right edge, up to its whole text.
        EXPECT_EQ(t.hintLabel().width(), std::min(t.width() - t.hintLabel().x(), t.hintLabel().sizeHint().width()));
        testkit::grabbed(t).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-toolbar-900-%1.png").arg(language));
        // The draw tool's short hint stands whole wherever it goes.
        t.toggleDrawTool();
        testkit::drainEvents();
        // shownText() is what is left after cutting, so equality with text() means that nothing
        // was cut.
        EXPECT_EQ(t.hintLabel().shownText(), t.hintLabel().text());
        resize(1400);
        EXPECT_EQ(t.hintLabel().shownText(), t.hintLabel().text());
        EXPECT_EQ(t.hintLabel().width(), t.hintLabel().sizeHint().width());
        // The window goes at the end of the pass, so the next language is not measured in a host
        // already resized by this one.
        host.reset();
    }
}

TEST_F(ToolbarShown, ShowsItsTextsInEstonianButTheShortSigns) {
    LanguageFlag::shared().switchTo(true, false);
    TimelineToolbar& t = shown(1700);
    EXPECT_EQ(t.drawButton().text(), QStringLiteral("Joonista"));
    EXPECT_EQ(t.areaButton().text(), QStringLiteral("Automaatika ala"));
    EXPECT_EQ(t.addFaderButton().text(), QStringLiteral("Lisa fader"));
    EXPECT_EQ(t.audioFileButton().text(), QString::fromUtf8("Helifail…"));
    EXPECT_EQ(t.undoButton().text(), QString::fromUtf8("Võta tagasi"));
    EXPECT_EQ(t.showAllButton().text(), QString::fromUtf8("Näita kõike"));
    // The zoom signs are compared in Estonian too, since they and the word Waveform are the short
    // signs the test's name speaks of.
    EXPECT_EQ(t.zoomOutButton().text(), QString::fromUtf8("G −"));
    EXPECT_EQ(t.zoomInButton().text(), QStringLiteral("H +"));
    EXPECT_EQ(t.shapeRecorder().text(), QStringLiteral("Kuju"));
    EXPECT_EQ(t.waveRecorder().text(), QStringLiteral("Waveform"));
    EXPECT_EQ(t.shapeBox().text(), QStringLiteral("Kuju"));
    EXPECT_EQ(t.followButton().toolTip(), QString::fromUtf8("Järgi mängukohta (F): vaade liigub timecode'iga kaasa."));
    EXPECT_TRUE(t.hintLabel().text().startsWith(QString::fromUtf8("Ctrl-klõps või A lisab punkti")));
    testkit::grabbed(t).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-toolbar-one-row-et.png"));
    resize(700);
    testkit::grabbed(t).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-toolbar-two-rows-et.png"));
}

}  // namespace
}  // namespace tickwell
