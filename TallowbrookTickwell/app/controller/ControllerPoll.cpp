// The 30 Hz poll, which pulls what the views show from the engine objects (the audio thread never
// posts to the main thread), and the callbacks the Controller installs on those objects; the
// input's and the outputs' part is InputsOutputsPoll.cpp.
#include <QPointer>
#include <chrono>

#include "app/controller/Controller.hpp"
#include "app/controller/PerFrameTick.hpp"
#include "platform/LanguageFlag.hpp"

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
    faderHousekeeping();
    wavesAndLevels_.inputLevelTick();
    const Clock::time_point now = env_.now();
    showFiles_.checkStoredWrites(now);
    io_.poll(now);
}

// What the scene recall and the fader automation take of each snapshot the area applied.
void Controller::snapshotApplied(const EngineSnapshot& snapshot) {
    scenes_.snapshotApplied(snapshot);
    if (snapshot.rate) checkFrameRate(snapshot.rate->nominal());
}

void Controller::checkFrameRate(int fps) {
    assertMain();
    // The plan's frames become times at the running rate.
    if (fps != planFps_) replanFaders();
    const bool automation = !automation_.faderPoints.empty() || !automation_.muteCues.empty();
    const std::optional<int> made = automation_.faderSetup.fps;
    if (!made) {
        // A show with automation but no rate of its own takes the rate it is first played at.
        if (automation) {
            FaderSetup setup = automation_.faderSetup;
            setup.fps = fps;
            setFaderSetup(std::move(setup));
        }
        return;
    }
    // Told once per running rate that differs from the show's, not on every poll.
    if (*made == fps || !automation || faderRateWarned_ == fps) return;
    faderRateWarned_ = fps;
    const std::string show = std::to_string(*made);
    const std::string running = std::to_string(fps);
    faderEngine_.faderNotice = localized(
        "This show was made at " + show + " fps, the time code runs at " + running +
            " fps. Automation points are in frames, so their times shift slightly.",
        "See show tehti " + show + " fps-iga, timecode jookseb " + running +
            " fps-iga. Automaatika punktid on kaadrites, nende ajad nihkuvad veidi.");
    mark(Group::faderEngine);
}
}  // namespace tickwell
