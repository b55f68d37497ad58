/*
 * Drives a live InputWavePanel and checks both ends of each control: what the widget shows, and
 * what reaches the controller's levels state and the settings store. Apart from the entry list,
 * which is checked without a panel, the tests build one through shown(), act on it by signal,
 * value or click, and then read the state back. Alerts are scripted, so an answer has to be queued
 * in prompts before the click that raises the question.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QSpinBox>

#include "TimelineWidgetTesting.hpp"
#include "views/common/BoxButton.hpp"
#include "views/timeline/InputWavePanel.hpp"

namespace tickwell {
namespace {

// Only the length of the name vector matters to these tests: it is the number the picker prints,
// so 64 channels read as "SoundGrid (64)".
AudioDeviceInfo device(const std::string& uid, const std::string& name, std::size_t channels) {
    return AudioDeviceInfo{uid, name, 1, std::vector<std::string>(channels, "in"), 48000};
}

// The button is a zero-based index into the alert's button list; for the delete question 0 is
// Delete and 1 is Cancel.
Prompts::Answer answer(std::size_t button) {
    Prompts::Answer a;
    a.button = button;
    return a;
}

struct InputWavePanelShown : testkit::TimelineTest {
    InputWavePanel& shown(std::vector<AudioDeviceInfo> devices) {
        return shownAtTop(new InputWavePanel(view->model(), std::move(devices)), {360, 220});
    }
};

TEST_F(InputWavePanelShown, OffersChooseThenEachInterfaceWithItsInputCount) {
    const auto entries = InputWavePanel::deviceEntries({device("sg", "SoundGrid", 64), device("usb", "USB Audio", 2)});
    ASSERT_EQ(entries.size(), 3u);
    // The placeholder carries an empty id and takes index 0, so the first real interface sits at
    // index 1.
    EXPECT_EQ(entries[0], (ChoiceBox::Entry{QString::fromUtf8("Choose…"), QString()}));
    EXPECT_EQ(entries[1], (ChoiceBox::Entry{QStringLiteral("SoundGrid (64)"), QStringLiteral("sg")}));
    EXPECT_EQ(entries[2], (ChoiceBox::Entry{QStringLiteral("USB Audio (2)"), QStringLiteral("usb")}));
    LanguageFlag::shared().switchTo(true, false);
    // With no interfaces the placeholder still comes back, which gives front() an element to read,
    // and its text follows the language at the time of the call.
    EXPECT_EQ(InputWavePanel::deviceEntries({}).front().text, QString::fromUtf8("Vali…"));
}

TEST_F(InputWavePanelShown, StartWaitsForAnInterfaceThenStartsAndCloses) {
    InputWavePanel& p = shown({device("sg", "SoundGrid", 64)});
    EXPECT_EQ(p.devicePicker().currentIndex(), 0);
    EXPECT_FALSE(p.startButton().isEnabled());
    EXPECT_FALSE(p.deleteButton().isVisible()) << "no shapes, only Start";

    // The signal carries the entry's id, not its visible text, and that id is what ends up in both
    // the state and the store.
    Q_EMIT p.devicePicker().picked(QStringLiteral("sg"));
    testkit::drainEvents();
    EXPECT_EQ(controller->levelsState().inputDeviceUID, "sg");
    EXPECT_EQ(store.text("inputWaveDevice"), "sg");
    EXPECT_TRUE(p.startButton().isEnabled());
    EXPECT_EQ(p.startButton().text(), QStringLiteral("Start"));

    // No JACK server answers here: the recorder tries the interface, says why it cannot, and the
    // switch goes back off.
    QSignalSpy finished(&p, &InputWavePanel::finished);
    // The panel reports finished once even though recording fails, so the reason has to survive in
    // inputNotice rather than in the panel.
    click(p.startButton());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(controller->levelsState().inputNotice, "Choose the input device (e.g. SoundGrid).");
    EXPECT_FALSE(controller->levelsState().inputRecording);
    EXPECT_EQ(p.startButton().text(), QStringLiteral("Start"));
}

TEST_F(InputWavePanelShown, TheFirstChannelIsStoredAndKeptWithinOneToSixtyFour) {
    InputWavePanel& p = shown({});
    p.firstChannel().setValue(17);
    EXPECT_EQ(controller->levelsState().inputFirstChannel, 17);
    EXPECT_EQ(store.integer("inputWaveFirstCh"), 17);
    EXPECT_EQ(p.firstChannel().text(), QStringLiteral("Input 1 = channel 17"));
    // Values out of range are clamped, not refused: 99 becomes 64, and the following 0 becomes 1
    // where a refusal would have left 64.
    p.firstChannel().setValue(99);
    EXPECT_EQ(controller->levelsState().inputFirstChannel, 64);
    p.firstChannel().setValue(0);
    EXPECT_EQ(controller->levelsState().inputFirstChannel, 1);
}

TEST_F(InputWavePanelShown, DeletingAllShapesAsksFirstAndRecordsAnUndoStep) {
    const LevelTake take{UUID::random(), 3600, 50, {FaderTrack{0, 0}}, {LevelBytes(std::vector<std::uint8_t>(100, 9))}};
    controller->wavesAndLevels().setInputTakes({take});
    InputWavePanel& p = shown({});
    EXPECT_TRUE(p.deleteButton().isVisible());

    // Cancel comes first: the question is raised, but the take stays and no undo step is recorded.
    prompts.answers.push_back(answer(1));
    click(p.deleteButton());
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(prompts.alerts[0].message, "Delete all recorded input waveforms?");
    EXPECT_EQ(prompts.alerts[0].buttons, (std::vector<std::string>{"Delete", "Cancel"}));
    EXPECT_EQ(controller->levelsState().inputTakes.size(), 1u);
    EXPECT_EQ(undoCount(), 0u);

    // Delete empties the takes as one undo step, and with nothing left to delete the button hides
    // again.
    prompts.answers.push_back(answer(0));
    click(p.deleteButton());
    EXPECT_TRUE(controller->levelsState().inputTakes.empty());
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_FALSE(p.deleteButton().isVisible());
}

TEST_F(InputWavePanelShown, ShowsEveryTextInEstonian) {
    LanguageFlag::shared().switchTo(true, false);
    controller->wavesAndLevels().setInputTakes(
        {LevelTake{UUID::random(), 0, 50, {FaderTrack{0, 0}}, {LevelBytes(std::vector<std::uint8_t>(4, 9))}}});
    InputWavePanel& p = shown({device("sg", "SoundGrid", 64)});
    EXPECT_EQ(p.startButton().text(), QStringLiteral("Alusta"));
    EXPECT_EQ(p.deleteButton().text(), QString::fromUtf8("Kustuta kõik waveformid…"));
    // The prefix is checked on its own, so the stored channel number has no say in the result.
    EXPECT_EQ(p.firstChannel().prefix(), QStringLiteral("Sisend 1 = kanal "));
    EXPECT_EQ(p.devicePicker().itemText(1), QStringLiteral("SoundGrid (64)"));
    // Cancelling keeps the take, so the delete button is still there when the picture is saved.
    prompts.answers.push_back(answer(1));
    click(p.deleteButton());
    EXPECT_EQ(prompts.alerts.back().message, "Kas kustutan kõik salvestatud sisendi waveformid?");
    testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-input-panel-et.png"));
}

}  // namespace
}  // namespace tickwell
