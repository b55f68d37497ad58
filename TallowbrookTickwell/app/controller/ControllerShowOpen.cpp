// Replacing the current show: opening a show file and starting a new show.
#include "app/controller/Controller.hpp"
#include "app/controller/Prompts.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell {

namespace {

constexpr const char* newShowOffset = "00:00:00:00";

template <class T>
std::vector<T> orEmpty(const std::optional<std::vector<T>>& list) {
    return list.value_or(std::vector<T>{});
}

}  // namespace

void Controller::openShowPanel() {
    assertMain();
    if (blockIfLive() || !askToSaveChanges()) return;
    Prompts::FilePanel panel;
    panel.title = localized<std::string>("Open show", "Ava show");
    panel.extensions = {showFileExtension};
    if (show_.showURL) panel.directory = show_.showURL->parent_path();
    const std::vector<std::filesystem::path> chosen = env_.prompts.openFiles(panel);
    if (!chosen.empty()) openShow(chosen.front());
}

bool Controller::openShow(const std::filesystem::path& path) {
    assertMain();
    const std::optional<ShowFile> show = readShow(path);
    if (!show) {
        // Forgotten in every mode: the offer of known shows must not name it again.
        std::vector<KnownShow> known = loadKnownShows();
        std::erase_if(known, [&](const KnownShow& entry) { return entry.path == path.string(); });
        saveKnownShows(known);
        Prompts::Alert alert;
        alert.style = Prompts::Alert::Style::warning;
        alert.message = localized<std::string>("This file is not a Tallowbrook Tickwell show.",
                                               "See fail ei ole Tallowbrook Tickwell show.");
        alert.buttons = {"OK"};
        env_.prompts.alert(alert);
        return false;
    }
    show_.showURL = path;
    mark(Group::show);
    applyShow(*show);
    // Told against what the Controller made of the file, so it opens without unsaved changes.
    savedShow_ = currentShow();
    rememberShow(path, *show);
    return true;
}

void Controller::beginShowReplacement() {
    env_.prompts.endEditing();
    storedShow_ = UUID::random();
    midi_.clearFeedback();
    rowCommits_.clear();
    ++sceneTable_.showGeneration;
    sceneTable_.deletedRows.clear();
    sceneTable_.handDeleted.clear();
    mark(Group::sceneTable);
    show_.sessionNotice.reset();
    show_.sessionError.reset();
    mark(Group::show);
}

void Controller::putShowData(const ShowFile& show) {
    setCues(show.cues);
    pointsEdited(orEmpty(show.faderPoints));
    timeline_.timelineUndo.clear();
    mark(Group::timeline);
    mutesEdited(orEmpty(show.muteCues));
    setFaderSetup(show.faderSetup.value_or(FaderSetup()));
    setSceneFade(show.sceneFade.value_or(SceneFadeSetup()));
}

void Controller::applyShow(const ShowFile& show) {
    assertMain();
    {
        // Everything of the show that the store holds reaches it in one write, marked with the
        // show, before any of its waveform and level files: a crash leaves one show stored.
        const UserDefaults::Batch together(env_.store);
        beginShowReplacement();
        putShowData(show);
        if (show.faderNames) {
            // Names the console gave are newer than the show's: only strips without one take it.
            std::unordered_map<FaderTrack, std::string> names = consoleValues_.faderNames;
            for (auto& [track, name] : decodeFaderNames(*show.faderNames)) names.emplace(track, std::move(name));
            setFaderNames(std::move(names));
        }
        setSceneNames(show.sceneNames);
        setSessionName(show.sessionName);
        saveSceneNames();
        io_.setOutputRate(show.outputRate);
        io_.setOffsetText(show.offsetText);
        io_.setOffsetNegative(show.offsetNegative);
        setFollowLV1Order(show.followLV1Order);
        setShowSessionID(show.lv1SessionID);
        saveAutomation(true);
        if (storing() && show_.showURL) env_.store.set("showPath", show_.showURL->string());
        storeShowMark();
    }
    wavesAndLevels_.putLevelData(show);
    if (lv1HasScenes()) {
        liveSynced_ = false;
        const std::map<int, std::string>& scenes = *console_.lv1State.scenes;
        // The console runs another session, or known shows are offered: not reconciled now.
        if (checkSession(SceneNames(scenes.begin(), scenes.end()))) return;
    }
    syncToConsole(false);
}

bool Controller::newShow() {
    assertMain();
    if (blockIfLive() || !askToSaveChanges()) return false;
    {
        // As for an opened show: one write of the store, before the waveform and level files.
        const UserDefaults::Batch together(env_.store);
        beginShowReplacement();
        putShowData(ShowFile{});
        setSceneNames({});
        setSessionName(std::nullopt);
        saveSceneNames();
        io_.setOutputRate(std::nullopt);
        io_.setOffsetText(newShowOffset);
        io_.setOffsetNegative(false);
        show_.showURL.reset();
        mark(Group::show);
        savedShow_.reset();
        if (storing()) env_.store.remove("showPath");
        setShowSessionID(std::nullopt);
        setFollowLV1Order(false);
        setFaderNames({});
        saveAutomation(true);
        storeShowMark();
    }
    wavesAndLevels_.putLevelData(ShowFile{});
    syncToConsole(true);
    resetConsoleValues(std::chrono::milliseconds{0});
    return true;
}

void Controller::newShowFromConsole() {
    assertMain();
    const std::optional<SessionOffer> offer = console_.sessionOffer;
    setSessionOffer(std::nullopt);
    setDeclinedSession(consoleSessionLabel());
    if (!newShow()) setSessionOffer(offer);
}

void Controller::openOfferedShow(const std::filesystem::path& path) {
    assertMain();
    if (blockIfLive() || !askToSaveChanges() || !openShow(path)) return;
    setSessionOffer(std::nullopt);
}

}  // namespace tickwell
