// Start-up: what the Controller restores from the store, in its fixed order.
#include <QTimer>
#include <cstdlib>

#include "app/controller/Controller.hpp"
#include "faders/AutoRanges.hpp"
#include "faders/FaderPoints.hpp"
#include "faders/FaderRecording.hpp"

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
    replanFaders();
    wireFaderCallbacks();

    // Before the input starts, so that its first frame already reaches every output.
    installTick();
    watchMIDISetup();
    scenes_.connectSceneRecall();
    wavesAndLevels_.installMeterCallback();
    watchSceneRecalls();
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
    setFaderPoints(loadFaderPoints());
    setMuteCues(loadMuteCues());
    setFaderSetup(loadFaderSetup());
    if (!storing() && std::getenv("TB_FADER_DEMO") != nullptr) restoreDemoFaderAutomation();
    setSceneFade(loadSceneFade());
    const std::optional<ShowFile>& saved = showFiles_.savedShow();
    const std::optional<std::filesystem::path>& url = showFiles_.showState().showURL;
    wavesAndLevels_.restoreWaveFiles(saved && url ? std::optional(WavesAndLevels::ShowOnFile{*saved, *url}) : std::nullopt);
    if (const char* emo = std::getenv("TB_EMO"); !storing() && emo != nullptr) importSceneFadeSession(emo);
    wavesAndLevels_.applyWavSwitch();
    setFaderNames(loadFaderNames());
}

void Controller::restoreDemoFaderAutomation() {
    constexpr int fps = 25;
    const FaderTrack ch1{FaderTrack::channel, 0};
    const FaderTrack ch2{FaderTrack::channel, 1};
    const auto tc = [](double seconds) { return FaderRecording::adding(Timecode{0, 0, 0, 0}, seconds, fps); };
    const auto point = [&](const FaderTrack& track, double seconds, double level) {
        return FaderPoint(UUID::random(), tc(seconds), track, level);
    };
    pointsEdited(FaderPoints::sorted({point(ch1, 3600, -10), point(ch1, 3604, -3), point(ch1, 3608, -20),
                                      point(ch1, 3612, -6), point(ch1, 3616, -14), point(ch2, 3601, -30),
                                      point(ch2, 3609, 0), point(ch2, 3615, -12)}));
    mutesEdited({MuteCue{UUID::random(), tc(3610), ch2, true}, MuteCue{UUID::random(), tc(3613), ch2, false}});
    FaderSetup setup;
    setup.rows = {ch1, ch2};
    setup.muteRows = {ch2};
    setup.autoRanges = AutoRanges::set(AutoRanges::set({}, ch1, 3603, 3611, true, fps, false), ch2, 3609, 3614, true, fps, true);
    setFaderSetup(std::move(setup));
    faderEngine_.autoOffer = {AutoOffer{ch2, 3605, 3612, fps, false}};
    mark(Group::faderEngine);
}

}  // namespace tickwell
