// Start-up: what the Controller restores from the store, in its fixed order.
#include <QTimer>
#include <cstdlib>

#include "app/controller/Controller.hpp"

namespace tickwell {

void Controller::start() {
    assertMain();
    if (storing()) {
        io_.restoreSettings();
    } else {
        io_.restoreDemoSettings();
    }
    scenes_.restoreSceneTarget();
    // Before the console choice and the adapter are handed to the link: its queue reads these
    // callbacks from the first command on. What they report reaches the scenes area through the
    // main queue, after start-up.
    scenes_.watchConsoleLink();
    scenes_.restoreConsoleSettings();
    showFiles_.restoreShowMark();
    scenes_.restoreSceneTable();
    scenes_.restoreSceneNames();
    showFiles_.restoreLastShow();
    restoreAutomation();
    faders_.replanFaders();
    faders_.wireFaderCallbacks();

    // Before the input starts, so that its first frame already reaches every output.
    installTick();
    watchMIDISetup();
    scenes_.connectSceneRecall();
    wavesAndLevels_.installMeterCallback();
    faders_.watchSceneRecalls();
    // The link's callbacks are all installed before discovery starts.
    lv1_.startDiscovery();
    lv1_.selectConsole(scenes_.consoleState().lv1ConsoleID);
    if (!storing() && std::getenv("TB_LV1_AUTO") == nullptr) {
        scenes_.setScenesArmed(true);
        io_.setArtEnabled(true);
        io_.setOscEnabled(true);
    }
    io_.watchDevices();
    io_.applyOutputOffset();
    io_.applyNetOutputs();
    io_.refreshDevices();  // also applies the LTC output and starts the input
    applyMIDISetup();
    io_.requestMicrophoneAccess();
    startPoll();
}

void Controller::startPoll() {
    auto* timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(pollInterval);
    connect(timer, &QTimer::timeout, this, &Controller::poll);
    timer->start();
}

void Controller::restoreAutomation() {
    faders_.restore();
    const std::optional<ShowFile>& saved = showFiles_.savedShow();
    const std::optional<std::filesystem::path>& url = showFiles_.showState().showURL;
    wavesAndLevels_.restoreWaveFiles(saved && url ? std::optional(WavesAndLevels::ShowOnFile{*saved, *url}) : std::nullopt);
    wavesAndLevels_.applyWavSwitch();
}

}  // namespace tickwell
