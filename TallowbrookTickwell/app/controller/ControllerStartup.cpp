// Start-up: what the Controller restores from the store, in its fixed order.
#include <nlohmann/json.hpp>

#include <QTimer>
#include <QtGlobal>
#include <cstdlib>

#include "app/controller/Controller.hpp"
#include "console/EmoReader.hpp"
#include "platform/UserDefaults.hpp"
#include "support/Json.hpp"

namespace tickwell {

void Controller::start() {
    assertMain();
    if (storing()) {
        restoreInputOutputSettings();
    } else {
        restoreDemoInputOutputSettings();
    }
    // Before the console choice and the adapter are handed to the link: its queue reads these
    // callbacks from the first command on. What they report reaches the Controller through the
    // main queue, after start-up.
    watchConsoleLink();
    restoreConsoleSettings();
    showFiles_.restoreShowMark();
    restoreSceneTable();
    restoreSceneNames();
    showFiles_.restoreLastShow();
    restoreAutomation();
    faders_.replanFaders();
    faders_.wireFaderCallbacks();

    // Before the input starts, so that its first frame already reaches every output.
    installTick();
    watchMIDISetup();
    connectSceneRecall();
    wavesAndLevels_.installMeterCallback();
    faders_.watchSceneRecalls();
    // The link's callbacks are all installed before discovery starts.
    lv1_.startDiscovery();
    lv1_.selectConsole(console_.lv1ConsoleID);
    if (!storing() && std::getenv("TB_LV1_AUTO") == nullptr) {
        setScenesArmed(true);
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

namespace {

constexpr Timecode at(int h, int m, int s) { return Timecode{h, m, s, 0}; }

CueTime extraTime(Timecode tc, std::optional<std::int64_t> delay = std::nullopt) {
    return CueTime{.id = UUID::random(), .tc = tc, .delay = delay, .noTime = std::nullopt};
}

}  // namespace

void Controller::restoreDemoSceneTable() {
    // Each change a change of its own, as an engineer would have made them.
    std::vector<SceneCue> cues{
        SceneCue(UUID::random(), at(1, 0, 1), 1, "Walk-in", "Intro"),
        SceneCue(UUID::random(), at(1, 0, 2), 2, "Band on stage", "Opener"),
        SceneCue(UUID::random(), at(1, 0, 30), 3, "Guest vocal", "Song 3", "Duet"),
        SceneCue(UUID::random(), at(1, 0, 45), 4, "", "Ballad"),
        SceneCue(UUID::random(), at(1, 4, 2), 5, "Acoustic set", "Unplugged"),
        SceneCue(UUID::random(), at(1, 8, 2), 6, "", "Finale"),
    };
    setCues(cues);
    cues[3].moreTimes = {extraTime(at(2, 0, 2)), extraTime(at(3, 0, 2))};
    setCues(cues);
    constexpr std::int64_t finaleDelay = 15;
    cues[5].delay = finaleDelay;
    setCues(cues);
    std::vector<CueTime> finale;
    for (int hour = 4; hour <= 9; ++hour) finale.push_back(extraTime(at(hour, 3, 9), finaleDelay));
    cues[5].moreTimes = std::move(finale);
    setCues(cues);
    cues[5].collapsed = true;
    setCues(std::move(cues));
}

void Controller::applySessionSwitch() {
    const char* path = std::getenv("TB_SESSION");
    if (path == nullptr) return;
    const std::filesystem::path file(path);
    const std::optional<SceneNames> names = readSessionScenes(file);
    if (!names || names->empty()) return;
    setSceneNames(*names);
    showFiles_.setSessionName(file.stem().string());
    setCues(SceneCue::rebind(sceneTable_.cues, *names).cues);
}

void Controller::restoreSceneTable() {
    if (!storing()) {
        restoreDemoSceneTable();
        return;
    }
    // A row that does not decode is dropped, not the table; the stored value is kept aside first,
    // as the table's next change replaces it.
    const std::optional<nlohmann::json> document = env_.store.json("sceneCues");
    if (!document || !document->is_array()) {
        env_.store.keepUnreadable("sceneCues");
        return;
    }
    std::vector<SceneCue> cues;
    std::size_t damaged = 0;
    for (const nlohmann::json& row : *document) {
        try {
            SceneCue cue = Json::as<SceneCue>(row);
            if (cue.isSane()) cues.push_back(std::move(cue));
        } catch (const nlohmann::json::exception&) {
            ++damaged;
        }
    }
    if (damaged > 0) {
        env_.store.keepUnreadable("sceneCues");
        qWarning("%zu of the %zu stored scene rows could not be read and were left out.", damaged, document->size());
    }
    setCues(SceneCue::withUniqueIDs(std::move(cues)));
}

void Controller::restoreSceneNames() {
    if (!storing()) {
        applySessionSwitch();
        return;
    }
    const std::optional<nlohmann::json> document = env_.store.json("sceneNames");
    if (!document) return;
    SceneNames names;
    try {
        names = Json::as<SceneNames>(*document);
    } catch (const nlohmann::json::exception&) {
        return;
    }
    setSceneNames(SceneCue::saneNames(names));
    showFiles_.setSessionName(env_.store.text("sessionName"));
}

void Controller::restoreAutomation() {
    faders_.restore();
    const std::optional<ShowFile>& saved = showFiles_.savedShow();
    const std::optional<std::filesystem::path>& url = showFiles_.showState().showURL;
    wavesAndLevels_.restoreWaveFiles(saved && url ? std::optional(WavesAndLevels::ShowOnFile{*saved, *url}) : std::nullopt);
    wavesAndLevels_.applyWavSwitch();
}

}  // namespace tickwell
