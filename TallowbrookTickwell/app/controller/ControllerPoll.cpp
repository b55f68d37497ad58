// The 30 Hz poll, which pulls what the views show from the engine objects (the audio thread never
// posts to the main thread), and the callbacks the Controller installs on those objects; the
// input's and the outputs' part is InputsOutputsPoll.cpp.
#include <QPointer>
#include <chrono>

#include "app/controller/Controller.hpp"
#include "app/controller/PerFrameTick.hpp"

namespace tickwell {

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
    scenes_.applySceneDestination();
}

// --- Poll ---

void Controller::poll() {
    assertMain();
    scenes_.refreshSceneStatus();
    io_.refreshOutputStatus();
    faders_.faderHousekeeping();
    wavesAndLevels_.inputLevelTick();
    const Clock::time_point now = env_.now();
    showFiles_.checkStoredWrites(now);
    showFiles_.followLoad(now);
    io_.poll(now);
}

// What the scene recall and the fader automation take of each snapshot the area applied.
void Controller::snapshotApplied(const EngineSnapshot& snapshot) {
    scenes_.snapshotApplied(snapshot);
    if (snapshot.rate) faders_.checkFrameRate(snapshot.rate->nominal());
}
}  // namespace tickwell
