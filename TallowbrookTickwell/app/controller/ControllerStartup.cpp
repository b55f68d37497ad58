// Start-up: what the Controller restores from the store, in its fixed order, and the stored
// show read away from the main thread.
#include <QTimer>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "app/controller/Controller.hpp"
#include "platform/UserDefaults.hpp"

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
    faders_.restore();
    wavesAndLevels_.applyWavSwitch();
    faders_.replanFaders();
    faders_.wireFaderCallbacks();
    readStoredShow();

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

void Controller::readStoredShow() {
    if (!storing()) return;
    const std::optional<std::string> stored = env_.store.text("showPath");
    const std::optional<std::filesystem::path> lastShowPath = stored ? std::optional<std::filesystem::path>(*stored) : std::nullopt;
    const FaderAutomation::StoredSource automationSource = faders_.storedSource();
    std::uint64_t bytes = FaderAutomation::storedSize(env_, automationSource) + WavesAndLevels::storedListsSize(env_);
    if (lastShowPath) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(*lastShowPath, error);
        if (!error) bytes += size;
    }
    showFiles_.load<StoredShow>(
        std::nullopt, bytes,
        // The environment's store and folders are the same for the Controller's whole life.
        [&env = std::as_const(env_), lastShowPath, automationSource, planner = faders_.planner()](ShowReader::Progress& progress) {
            StoredShow show;
            if (lastShowPath) show.lastShow = ShowFiles::readShow(*lastShowPath, progress.file());
            show.automation = FaderAutomation::readStored(env, automationSource, progress.file());
            const AutomationFile& automation = show.automation.automation;
            if (automationSource != FaderAutomation::StoredSource::otherShow) {
                show.plan = planner(automation.faderPoints, automation.muteCues, automation.faderSetup);
            }
            show.lists = WavesAndLevels::readStoredLists(env, progress);
            return show;
        },
        [this, lastShowPath](StoredShow show) { putStoredShow(lastShowPath, std::move(show)); });
}

void Controller::putStoredShow(const std::optional<std::filesystem::path>& lastShowPath, StoredShow stored) {
    assertMain();
    // The file is only remembered: the table, names and automation are the stored copy's.
    if (lastShowPath) showFiles_.putLastShow(*lastShowPath, std::move(stored.lastShow));
    const std::optional<ShowFile>& saved = showFiles_.savedShow();
    const std::optional<std::filesystem::path>& url = showFiles_.showState().showURL;
    const bool onFile = saved && url;
    faders_.putStored(std::move(stored.automation), std::move(stored.plan), onFile ? &*saved : nullptr, onFile ? &*url : nullptr);
    wavesAndLevels_.putStoredLists(std::move(stored.lists),
                                   onFile ? std::optional(WavesAndLevels::ShowOnFile{*saved, *url}) : std::nullopt);
}

}  // namespace tickwell
