// The reactions of the scene table's settings: what the scheduler is handed, arming, the order
// of the rows and the show's console session with the session offer's commands.
#include <algorithm>

#include "app/controller/ScenesAndConsole.hpp"
#include "app/controller/ShowFiles.hpp"
#include "audio/MIDIOutput.hpp"
#include "platform/MainQueue.hpp"

namespace tickwell {

void ScenesAndConsole::updateSchedulerCues() {
    assertMain();
    // Rows whose scene the console does not have stay in the table but are never sent.
    std::vector<SceneCue> sendable;
    const SceneNameCounts names(sceneTable_.sceneNames);
    for (const SceneCue& cue : sceneTable_.cues) {
        if (!cue.isPlanned(names)) sendable.push_back(cue);
    }
    midi_.setCues(sendable);
}

void ScenesAndConsole::setSceneNames(SceneNames names) {
    sceneTable_.sceneNames = std::move(names);
    mark(StateGroup::sceneTable);
    // A changed list can make rows planned or sendable.
    updateSchedulerCues();
    hooks_.timelineChanged();
}

void ScenesAndConsole::setScenesArmed(bool armed) {
    assertMain();
    const bool was = sceneRecall_.scenesArmed;
    sceneRecall_.scenesArmed = armed;
    sceneRecall_.codeSeenSinceArm = false;
    mark(StateGroup::sceneRecall);
    midi_.setArmed(armed);
    // The session check that was held back while armed happens now, once the change is applied.
    if (was && !armed && console_.consoleSessionDiffers) {
        MainQueue::async(*this, [this] { handleSceneList(console_.lv1State); });
    }
}

void ScenesAndConsole::sendSceneNow(const SceneCue& cue) {
    assertMain();
    midi_.sendNow(cue);
}

void ScenesAndConsole::cancelDelayedRecall() {
    assertMain();
    // Under the output's lock, as the delay timer that would release the recall: a recall goes
    // out or is cancelled, never both.
    midi_.cancelPending();
}

void ScenesAndConsole::setConsoleSessionDiffers(bool differs) {
    console_.consoleSessionDiffers = differs;
    mark(StateGroup::console);
    // While it differs, recalls over the network are handed back to the scheduler unsent.
    midi_.setLV1SessionBlocked(differs);
}

void ScenesAndConsole::setSessionOffer(std::optional<SessionOffer> offer) {
    console_.sessionOffer = std::move(offer);
    mark(StateGroup::console);
}

void ScenesAndConsole::setDeclinedSession(std::optional<std::string> label) {
    assertMain();
    declinedSession_ = std::move(label);
}

void ScenesAndConsole::applyConsoleOrder() {
    assertMain();
    if (!console_.followLV1Order || !lv1HasScenes()) return;
    std::vector<SceneCue> ordered = SceneCue::orderedLikeConsole(sceneTable_.cues, sceneTable_.sceneNames);
    const bool same = std::equal(ordered.begin(), ordered.end(), sceneTable_.cues.begin(), sceneTable_.cues.end(),
                                 [](const SceneCue& a, const SceneCue& b) { return a.id == b.id; });
    if (!same) setCues(std::move(ordered));
}

void ScenesAndConsole::adoptConsoleSessionID() {
    assertMain();
    const LV1LinkState& state = console_.lv1State;
    if (console_.showSessionID || state.phase != LV1LinkState::Phase::connected || !state.sessionID) return;
    setShowSessionID(state.sessionID);
}

void ScenesAndConsole::keepShowForSession() {
    assertMain();
    setShowSessionID(console_.lv1State.sessionID);
    setConsoleSessionDiffers(false);
    setSessionOffer(std::nullopt);
    syncToConsole(false);
}

void ScenesAndConsole::newShowFromConsole() {
    assertMain();
    const std::optional<SessionOffer> offer = console_.sessionOffer;
    setSessionOffer(std::nullopt);
    setDeclinedSession(consoleSessionLabel());
    if (!showFiles_.newShow()) setSessionOffer(offer);
}

void ScenesAndConsole::openOfferedShow(const std::filesystem::path& path) {
    assertMain();
    if (hooks_.blockIfLive() || !showFiles_.askToSaveChanges()) return;
    showFiles_.openShow(path, [this](bool opened) {
        if (opened) setSessionOffer(std::nullopt);
    });
}

}  // namespace tickwell
