// The scenes area's part of the poll and of a show put in place.
#include "app/controller/ScenesAndConsole.hpp"

#include <cassert>
#include <chrono>

#include "audio/MIDIOutput.hpp"
#include "console/LV1Link.hpp"
#include "platform/MainQueue.hpp"

namespace tickwell {

namespace {

// Seconds on the host clock of a time of the Controller's steady clock: on Linux both count
// CLOCK_MONOTONIC from the same origin, and the scene feedback is stamped on the host clock.
double hostSeconds(ControllerEnvironment::Clock::time_point at) {
    return std::chrono::duration<double>(at.time_since_epoch()).count();
}

// Whether an age (seconds) lies on another side of the 0.5 s or 1 s mark than `published`.
bool crossedMark(double age, double published) { return (age < 1) != (published < 1) || (age < 0.5) != (published < 0.5); }

}  // namespace

ScenesAndConsole::ScenesAndConsole(ControllerEnvironment& environment, Engines engines, ShowFiles& showFiles, Hooks hooks)
    : env_(environment), lv1_(engines.lv1), midi_(engines.midi), showFiles_(showFiles), hooks_(std::move(hooks)) {}

void ScenesAndConsole::assertMain() const { assert(MainQueue::isCurrent()); }

// --- The poll's part ---

void ScenesAndConsole::refreshSceneStatus() {
    assertMain();
    SceneRecallStatus next = sceneRecallStatus_;
    next.sceneStatus = midi_.schedulerStatus();
    next.sceneFeedback = midi_.feedback();
    // The age moves the views only across its 0.5 s and 1 s marks, and drops to 0 without
    // feedback.
    const double age = next.sceneFeedback ? hostSeconds(env_.now()) - next.sceneFeedback->sentAt : 0;
    if (crossedMark(age, next.feedbackAge) || (!next.sceneFeedback && next.feedbackAge != 0)) next.feedbackAge = age;
    if (next != sceneRecallStatus_) {
        sceneRecallStatus_ = std::move(next);
        mark(StateGroup::sceneRecallStatus);
    }
    if (const std::uint64_t refused = lv1_.refusedRecalls(); refused != refusedRecallsSeen_) {
        logSync("scene recall queue full: " + std::to_string(refused - refusedRecallsSeen_) +
                " recalls refused \u2192 catch-up");
        refusedRecallsSeen_ = refused;
    }
}

void ScenesAndConsole::snapshotApplied(const EngineSnapshot& snapshot) {
    if (snapshot.state == LockState::running && sceneRecall_.scenesArmed && !sceneRecall_.codeSeenSinceArm) {
        sceneRecall_.codeSeenSinceArm = true;
        mark(StateGroup::sceneRecall);
    }
}

// --- A show put in place ---

void ScenesAndConsole::beginReplacement() {
    ++sceneTable_.showGeneration;
    sceneTable_.deletedRows.clear();
    sceneTable_.handDeleted.clear();
    mark(StateGroup::sceneTable);
}

void ScenesAndConsole::handOverOpenedShow() {
    assertMain();
    if (lv1HasScenes()) {
        liveSynced_ = false;
        const std::map<int, std::string>& scenes = *console_.lv1State.scenes;
        // The console runs another session, or known shows are offered: not reconciled now.
        if (checkSession(SceneNames(scenes.begin(), scenes.end()))) return;
    }
    syncToConsole(false);
}

}  // namespace tickwell
