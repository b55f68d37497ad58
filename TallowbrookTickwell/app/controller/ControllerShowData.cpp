// What a show holds, gathered from every area and put back into them: the document of the
// current state, and a show opened or a new one begun.
#include "app/controller/Controller.hpp"
#include "app/controller/Prompts.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell {

namespace {

constexpr const char* newShowOffset = "00:00:00:00";

template <class T>
std::optional<std::vector<T>> unlessEmpty(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list;
}

}  // namespace

ShowFile Controller::currentShow() const {
    ShowFile show;
    const SceneTableState& table = scenes_.sceneTableState();
    show.cues = table.cues;
    show.sceneNames = table.sceneNames;
    show.sessionName = showFiles_.showState().sessionName;
    const OutputState& outputs = io_.outputState();
    show.outputRate = outputs.outputRate;
    show.offsetText = outputs.offsetText;
    show.offsetNegative = outputs.offsetNegative;
    show.followLV1Order = scenes_.consoleState().followLV1Order;
    const AutomationState& automation = faders_.automationState();
    show.lv1SessionID = scenes_.consoleState().showSessionID;
    show.faderPoints = unlessEmpty(automation.faderPoints);
    show.muteCues = unlessEmpty(automation.muteCues);
    show.levelTakes = unlessEmpty(levelsState().levelTakes);
    show.audioWaves = unlessEmpty(levelsState().audioWaves);
    show.inputTakes = unlessEmpty(levelsState().inputTakes);
    if (std::map<std::string, std::string> names = faders_.savedFaderNames(); !names.empty()) {
        show.faderNames = std::move(names);
    }
    if (ShowFiles::keepsSetup(automation.faderSetup)) show.faderSetup = automation.faderSetup;
    if (!automation.sceneFade.isEmpty()) show.sceneFade = automation.sceneFade;
    return show;
}

ShowFiles::Contents Controller::showContents() const {
    const AutomationState& automation = faders_.automationState();
    return {
        .cues = scenes_.sceneTableState().cues.size(),
        .faderPoints = automation.faderPoints.size(),
        .muteCues = automation.muteCues.size(),
        .levelTakes = levelsState().levelTakes.size(),
        .audioWaves = levelsState().audioWaves.size(),
        .inputTakes = levelsState().inputTakes.size(),
        .setup = ShowFiles::keepsSetup(automation.faderSetup) || !automation.sceneFade.isEmpty(),
    };
}

void Controller::beginShowReplacement() {
    env_.prompts.endEditing();
    showFiles_.beginReplacement();
    midi_.clearFeedback();
    rowCommits_.clear();
    scenes_.beginReplacement();
}

void Controller::putShowData(const ShowFile& show) {
    scenes_.setCues(show.cues);
    faders_.putShowData(show);
}

void Controller::applyShow(const ShowFile& show) {
    assertMain();
    {
        // Everything of the show that the store holds reaches it in one write, marked with the
        // show, before any of its waveform and level files: a crash leaves one show stored.
        const UserDefaults::Batch together(env_.store);
        beginShowReplacement();
        putShowData(show);
        if (show.faderNames) faders_.addShowFaderNames(*show.faderNames);
        scenes_.setSceneNames(show.sceneNames);
        showFiles_.setSessionName(show.sessionName);
        scenes_.saveSceneNames();
        io_.setOutputRate(show.outputRate);
        io_.setOffsetText(show.offsetText);
        io_.setOffsetNegative(show.offsetNegative);
        scenes_.setFollowLV1Order(show.followLV1Order);
        scenes_.setShowSessionID(show.lv1SessionID);
        faders_.saveAutomation(true);
        showFiles_.storeShow();
    }
    wavesAndLevels_.putLevelData(show);
    scenes_.handOverOpenedShow();
}

void Controller::applyNewShow() {
    assertMain();
    {
        // As for an opened show: one write of the store, before the waveform and level files.
        const UserDefaults::Batch together(env_.store);
        beginShowReplacement();
        putShowData(ShowFile{});
        scenes_.setSceneNames({});
        showFiles_.setSessionName(std::nullopt);
        scenes_.saveSceneNames();
        io_.setOutputRate(std::nullopt);
        io_.setOffsetText(newShowOffset);
        io_.setOffsetNegative(false);
        scenes_.setShowSessionID(std::nullopt);
        scenes_.setFollowLV1Order(false);
        faders_.setFaderNames({});
        faders_.saveAutomation(true);
        showFiles_.storeShow();
    }
    wavesAndLevels_.putLevelData(ShowFile{});
    scenes_.syncToConsole(true);
    faders_.resetConsoleValues(std::chrono::milliseconds{0});
}
}  // namespace tickwell
