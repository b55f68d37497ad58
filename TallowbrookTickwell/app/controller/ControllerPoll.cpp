// The 30 Hz poll, which pulls what the views show from the engine objects (the audio thread never
// posts to the main thread), and the callbacks the Controller installs on those objects.
#include <QPointer>
#include <chrono>
#include <cmath>

#include "app/controller/Controller.hpp"
#include "app/controller/PerFrameTick.hpp"
#include "platform/AudioSystem.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/MainQueue.hpp"

namespace tickwell {

namespace {

using namespace std::chrono_literals;

constexpr auto stallAfter = 1s;        // an input without a new block for longer is stalled
constexpr auto activityWindow = 300ms;  // MTC sent or LTC played within it counts as running
constexpr auto serverLookInterval = 1s;
constexpr std::int64_t statsEvery = 3;      // applied snapshots per statistics refresh (10 Hz)
constexpr std::int64_t rateCheckEvery = 30;  // applied snapshots per look at the device's rate (1 s)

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

void Controller::watchDevices() {
    assertMain();
    env_.audio.setOnChange([self = QPointer<Controller>(this)](AudioSystem::Change change) {
        if (self && change == AudioSystem::Change::devices) self->refreshDevices();
    });
}

void Controller::applyMIDISetup() {
    assertMain();
    if (std::vector<MIDIDest> destinations = midi_.destinations(); destinations != input_.destinations) {
        input_.destinations = std::move(destinations);
        mark(Group::input);
    }
    if (midi_.setupError() != input_.midiError) {
        input_.midiError = midi_.setupError();
        mark(Group::input);
    }
    applyMIDI();
    midi_.setSceneDestination(sceneRecall_.sceneDestination, sceneRecall_.sceneChannel);
}

void Controller::requestMicrophoneAccess() {
    assertMain();
    if (env_.demo) return;
    const ControllerEnvironment::CaptureAccess access = env_.captureAccess();
    if (access != ControllerEnvironment::CaptureAccess::undecided) {
        input_.micDenied = access != ControllerEnvironment::CaptureAccess::allowed;
        mark(Group::input);
        return;
    }
    if (!env_.askCaptureAccess) return;
    env_.askCaptureAccess([self = QPointer<Controller>(this)](bool granted) {
        MainQueue::async([self, granted] {
            if (!self) return;
            self->input_.micDenied = !granted;
            self->mark(Group::input);
            // Opened again now that access is known, even with the same choice.
            self->activeKey_.clear();
            self->startInput();
        });
    });
}

// --- Poll ---

void Controller::poll() {
    assertMain();
    refreshSceneStatus();
    refreshOutputStatus();
    faderHousekeeping();
    inputLevelTick();
    const std::optional<EngineSnapshot> snapshot = audioInput_.snapshot();
    const Clock::time_point now = env_.now();
    checkStoredWrites(now);
    if (!snapshot) {
        if (engine_.audioStalled || engine_.mtcSending) {
            engine_.audioStalled = false;
            engine_.mtcSending = false;
            mark(Group::engine);
        }
        lookForServer(now);
        return;
    }
    applySnapshot(*snapshot);

    // Counts are read at `now`, before the server search, which may take a while.
    EngineStatus next = engine_;
    if (const std::uint64_t blocks = audioInput_.blocks(); blocks != lastBlocks_) {
        lastBlocks_ = blocks;
        lastBlockChange_ = now;
    }
    next.audioStalled = now - lastBlockChange_ > stallAfter;
    if (const std::uint64_t sent = midi_.sent(); sent != lastSent_) {
        lastSent_ = sent;
        lastSentChange_ = now;
    }
    next.mtcSending = now - lastSentChange_ < activityWindow;
    if (next != engine_) {
        engine_ = next;
        mark(Group::engine);
    }
    lookForServer(now);

    if (pollCount_ % rateCheckEvery != 0) return;
    const std::optional<AudioDeviceInfo> chosen = device(input_.devices, input_.deviceUID);
    if (!chosen || chosen->uid == AudioDeviceInfo::testSignalUID) return;
    // The server's rate is every device's: it changes under PipeWire, or with a new server.
    const double rate = env_.audio.sampleRate();
    if (rate > 0 && rate != chosen->sampleRate) refreshDevices();
}

// A JACK server that went away tells nobody when it comes back (nor does one that was not
// there at start): while none is reachable, the device lists are rebuilt once a second, which
// connects to the next server and starts what waited for it.
void Controller::lookForServer(Clock::time_point now) {
    if (now - lastServerLook_ < serverLookInterval || env_.audio.sampleRate() > 0) return;
    lastServerLook_ = now;
    refreshDevices();
}

void Controller::applySnapshot(const EngineSnapshot& snapshot) {
    assertMain();
    snapshot_ = snapshot;
    // Level, quality, measured rate and counters alone never move the clock's displays.
    const EngineSnapshot& shown = clock_.snapshot();
    if (snapshot.state != shown.state || snapshot.tc != shown.tc || snapshot.rate != shown.rate || snapshot.reverse != shown.reverse) {
        clock_.setSnapshot(snapshot);
    }
    ++pollCount_;
    if (pollCount_ % statsEvery == 0) stats_.setSnapshot(snapshot);

    if (snapshot.state != engine_.lockState || snapshot.tc.has_value() != engine_.hasTC) {
        engine_.lockState = snapshot.state;
        engine_.hasTC = snapshot.tc.has_value();
        mark(Group::engine);
    }
    if (snapshot.state == LockState::running && sceneRecall_.scenesArmed && !sceneRecall_.codeSeenSinceArm) {
        sceneRecall_.codeSeenSinceArm = true;
        mark(Group::sceneRecall);
    }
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

void Controller::refreshOutputStatus() {
    assertMain();
    const Clock::time_point now = env_.now();
    const std::optional<FrameTick> last = timeOutputs_.last();
    const std::optional<Timecode> tc = last ? std::optional(last->tc) : std::nullopt;
    // The rate goes with the time code: it is written only when the time code moved.
    if (tc != clock_.outputTC()) {
        clock_.setOutputTC(tc);
        clock_.setOutputRate(last ? std::optional(last->rate) : std::nullopt);
    }

    OutputStatus next = outputStatus_;
    const LTCOutput::Status ltc = timeOutputs_.ltc().status();
    if (ltc.framesPlayed != lastLTCFrames_) {
        lastLTCFrames_ = ltc.framesPlayed;
        lastLTCChange_ = now;
    }
    next.ltcPlaying = now - lastLTCChange_ < activityWindow;
    if (std::fabs(ltc.delayMS - next.ltcDelayMS) > 0.5) next.ltcDelayMS = ltc.delayMS;
    next.netStatus = timeOutputs_.net().status();
    if (next != outputStatus_) {
        outputStatus_ = next;
        mark(Group::outputStatus);
    }
}

}  // namespace tickwell
