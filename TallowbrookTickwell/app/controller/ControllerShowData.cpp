// What a show holds, gathered from every area and put back into them: the document of the
// current state, and a show opened or a new one begun.
#include "app/controller/Controller.hpp"
#include "app/controller/Prompts.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell {

namespace {

// Unsigned text: the sign is set apart, through setOffsetNegative().
constexpr const char* newShowOffset = "00:00:00:00";

// Copies the list into an optional, with an empty list becoming absent: no mute cues give
// std::nullopt, one cue gives a vector of one.
template <class T>
std::optional<std::vector<T>> unlessEmpty(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list;
}

}  // namespace

// Builds on currentHead() and adds the five lists it leaves out. They are copied whole, so the
// result stays as it is while the areas change; sameLists() compares the same five without
// copying.
ShowFile Controller::currentShow() const {
    ShowFile show = currentHead();
    const AutomationState& automation = faders_.automationState();
    show.faderPoints = unlessEmpty(automation.faderPoints);
    show.muteCues = unlessEmpty(automation.muteCues);
    show.levelTakes = unlessEmpty(levelsState().levelTakes);
    show.audioWaves = unlessEmpty(levelsState().audioWaves);
    show.inputTakes = unlessEmpty(levelsState().inputTakes);
    return show;
}

// Leaves the point, mute, take and waveform lists unset, so its result alone is not a whole show.
ShowFile Controller::currentHead() const {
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
    // An empty map leaves faderNames absent, and applyShow() then skips its step for names.
    if (std::map<std::string, std::string> names = faders_.savedFaderNames(); !names.empty()) {
        show.faderNames = std::move(names);
    }
    if (ShowFiles::keepsSetup(automation.faderSetup)) show.faderSetup = automation.faderSetup;
    if (!automation.sceneFade.isEmpty()) show.sceneFade = automation.sceneFade;
    return show;
}

// Compares just the five lists; cues, names and settings are not looked at. One fader point
// against an absent list counts as different, an empty list against a stored empty one as the
// same.
bool Controller::sameLists(const ShowFile& show) const {
    // As currentShow() writes them: an empty list is an absent one.
    const auto same = [](const auto& list, const auto& stored) { return stored ? list == *stored : list.empty(); };
    const AutomationState& automation = faders_.automationState();
    const LevelsState& levels = levelsState();
    return same(automation.faderPoints, show.faderPoints) && same(automation.muteCues, show.muteCues) &&
           same(levels.levelTakes, show.levelTakes) && same(levels.audioWaves, show.audioWaves) &&
           same(levels.inputTakes, show.inputTakes);
}

// The setup flag uses the same two tests as currentHead(), so it is true exactly when that would
// write faderSetup or sceneFade; change them together.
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

// applyShow() and applyNewShow() both call this first inside their store batch, before any new
// data goes in. Editing ends before the pending row commits are cleared.
void Controller::beginShowReplacement() {
    env_.prompts.endEditing();
    showFiles_.beginReplacement();
    midi_.clearFeedback();
    rowCommits_.clear();
    scenes_.beginReplacement();
}

// Moves the cues out of the show, so a caller must not read show.cues afterwards.
void Controller::putShowData(ShowFile& show, std::optional<FaderPlan> plan) {
    scenes_.setCues(std::move(show.cues));
    faders_.putShowData(show, std::move(plan));
}

void Controller::applyShow(ShowFile show, FaderPlan plan) {
    assertMain();
    {
        // Everything of the show that the store holds reaches it in one write, marked with the
        // show, before its automation, waveform and level files (their writers wait for the
        // store): a crash leaves one show stored.
        const UserDefaults::Batch together(env_.store);
        beginShowReplacement();
        putShowData(show, std::move(plan));
        if (show.faderNames) faders_.addShowFaderNames(*show.faderNames);
        scenes_.setSceneNames(show.sceneNames);
        showFiles_.setSessionName(show.sessionName);
        scenes_.saveSceneNames();
        io_.setOutputRate(show.outputRate);
        io_.setOffsetText(show.offsetText);
        io_.setOffsetNegative(show.offsetNegative);
        scenes_.setFollowLV1Order(show.followLV1Order);
        scenes_.setShowSessionID(show.lv1SessionID);
        showFiles_.storeShow();
    }
    faders_.saveAutomation();
    wavesAndLevels_.putLevelData(show);
    scenes_.handOverOpenedShow();
}

// Follows the steps of applyShow() with a default ShowFile and no ready plan, and resets one by
// one the settings that an opened show would bring.
void Controller::applyNewShow() {
    assertMain();
    ShowFile empty;
    {
        // As for an opened show: one write of the store, before the automation, waveform and
        // level files.
        const UserDefaults::Batch together(env_.store);
        beginShowReplacement();
        putShowData(empty, std::nullopt);
        scenes_.setSceneNames({});
        showFiles_.setSessionName(std::nullopt);
        scenes_.saveSceneNames();
        io_.setOutputRate(std::nullopt);
        io_.setOffsetText(newShowOffset);
        io_.setOffsetNegative(false);
        scenes_.setShowSessionID(std::nullopt);
        scenes_.setFollowLV1Order(false);
        // Emptied outright, whereas applyShow() adds names only when the show has some.
        faders_.setFaderNames({});
        showFiles_.storeShow();
    }
    faders_.saveAutomation();
    wavesAndLevels_.putLevelData(empty);
    scenes_.syncToConsole(true);
    // Clears the console values at once. The zero delay still goes through a timer, so names and
    // values are read again on a later turn of the event loop, if LV1 is connected by then.
    faders_.resetConsoleValues(std::chrono::milliseconds{0});
}
}  // namespace tickwell
