// The 30 Hz poll, which pulls what the views show from the engine objects (the audio thread never
// posts to the main thread), and the callbacks the Controller installs on those objects; the
// input's and the outputs' part is InputsOutputsPoll.cpp.
#include <QPointer>
#include <chrono>

#include "app/controller/Controller.hpp"
#include "app/controller/PerFrameTick.hpp"

namespace tickwell {

namespace {

// Seconds on the host clock of a time of the Controller's steady clock: on Linux both count
// CLOCK_MONOTONIC from the same origin, and the scene feedback is stamped on the host clock.
double hostSeconds(Controller::Clock::time_point at) { return std::chrono::duration<double>(at.time_since_epoch()).count(); }

// Whether an age (seconds) lies on another side of the 0.5 s or 1 s mark than `published`.
bool crossedMark(double age, double published) { return (age < 1) != (published < 1) || (age < 0.5) != (published < 0.5); }

}  // namespace

// --- Callbacks ---

void Controller::installTick() {
    assertMain();
    audioInput_.setOnTick(PerFrameTick(midi_, faderPlayer_, timeOutputs_));
}

void Controller::watchMIDISetup() {
    assertMain();
    midi_.setOnChange([self = QPointer<Controller>(this)] {
        if (self) self->applyMIDISetup();
    });
}

void Controller::applyMIDISetup() {
    assertMain();
    io_.refreshMIDISetup();
    midi_.setSceneDestination(sceneRecall_.sceneDestination, sceneRecall_.sceneChannel);
}

// --- Poll ---

void Controller::poll() {
    assertMain();
    refreshSceneStatus();
    io_.refreshOutputStatus();
    faders_.faderHousekeeping();
    wavesAndLevels_.inputLevelTick();
    const Clock::time_point now = env_.now();
    showFiles_.checkStoredWrites(now);
    io_.poll(now);
}

// What the scene recall and the fader automation take of each snapshot the area applied.
void Controller::snapshotApplied(const EngineSnapshot& snapshot) {
    if (snapshot.state == LockState::running && sceneRecall_.scenesArmed && !sceneRecall_.codeSeenSinceArm) {
        sceneRecall_.codeSeenSinceArm = true;
        mark(Group::sceneRecall);
    }
    if (snapshot.rate) faders_.checkFrameRate(snapshot.rate->nominal());
}

void Controller::refreshSceneStatus() {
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
        mark(Group::sceneRecallStatus);
    }
}

}  // namespace tickwell
