// The area's part of the 30 Hz poll, which pulls what the views show from the input and the
// outputs (the audio thread never posts to the main thread), and the callbacks it installs.
#include <QPointer>
#include <chrono>
#include <cmath>

#include "app/controller/InputsOutputs.hpp"
#include "audio/AudioInput.hpp"
#include "audio/LiveClock.hpp"
#include "audio/LiveStats.hpp"
#include "audio/MIDIOutput.hpp"
#include "audio/TimeOutputs.hpp"
#include "platform/AudioSystem.hpp"
#include "platform/MainQueue.hpp"

namespace tickwell {

namespace {

using namespace std::chrono_literals;

constexpr auto stallAfter = 1s;        // an input without a new block for longer is stalled
constexpr auto activityWindow = 300ms;  // MTC sent or LTC played within it counts as running
constexpr std::int64_t statsEvery = 3;      // applied snapshots per statistics refresh (10 Hz)
constexpr std::int64_t rateCheckEvery = 30;  // applied snapshots per look at the device's rate (1 s)

}  // namespace

// --- Callbacks ---

void InputsOutputs::watchDevices() {
    assertMain();
    env_.audio.setOnChange([self = QPointer<InputsOutputs>(this)](AudioSystem::Change change) {
        if (self && change == AudioSystem::Change::devices) self->refreshDevices();
    });
}

void InputsOutputs::refreshMIDISetup() {
    assertMain();
    if (std::vector<MIDIDest> destinations = midi_.destinations(); destinations != input_.destinations) {
        input_.destinations = std::move(destinations);
        hooks_.mark(StateGroup::input);
    }
    if (midi_.setupError() != input_.midiError) {
        input_.midiError = midi_.setupError();
        hooks_.mark(StateGroup::input);
    }
    applyMIDI();
}

void InputsOutputs::requestMicrophoneAccess() {
    assertMain();
    if (env_.demo) return;
    const ControllerEnvironment::CaptureAccess access = env_.captureAccess();
    if (access != ControllerEnvironment::CaptureAccess::undecided) {
        input_.micDenied = access != ControllerEnvironment::CaptureAccess::allowed;
        hooks_.mark(StateGroup::input);
        return;
    }
    if (!env_.askCaptureAccess) return;
    env_.askCaptureAccess([self = QPointer<InputsOutputs>(this)](bool granted) {
        MainQueue::async([self, granted] {
            if (!self) return;
            self->input_.micDenied = !granted;
            self->hooks_.mark(StateGroup::input);
            // Opened again now that access is known, even with the same choice.
            self->activeKey_.clear();
            self->startInput();
        });
    });
}

// --- Poll ---

void InputsOutputs::poll(Clock::time_point now) {
    assertMain();
    if (inputWired_) {
        if (std::optional<std::string> failure = audioInput_.failure(); failure != input_.inputError) {
            input_.inputError = std::move(failure);
            hooks_.mark(StateGroup::input);
        }
    }
    const std::optional<EngineSnapshot> snapshot = audioInput_.snapshot();
    if (!snapshot) {
        if (engine_.audioStalled || engine_.mtcSending) {
            engine_.audioStalled = false;
            engine_.mtcSending = false;
            hooks_.mark(StateGroup::engine);
        }
        return;
    }
    applySnapshot(*snapshot);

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
        hooks_.mark(StateGroup::engine);
    }

    if (pollCount_ % rateCheckEvery != 0) return;
    const std::optional<AudioDeviceInfo> chosen = device(input_.devices, input_.deviceUID);
    if (!chosen || chosen->uid == AudioDeviceInfo::testSignalUID) return;
    // The server's rate is every device's: it changes under PipeWire, or with a new server.
    const double rate = env_.audio.sampleRate();
    if (rate > 0 && rate != chosen->sampleRate) refreshDevices();
}

void InputsOutputs::applySnapshot(const EngineSnapshot& snapshot) {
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
        hooks_.mark(StateGroup::engine);
    }
    hooks_.snapshotApplied(snapshot);
}

void InputsOutputs::refreshOutputStatus() {
    assertMain();
    const Clock::time_point now = env_.now();
    const std::optional<FrameTick> last = timeOutputs_.last();
    const std::optional<Timecode> tc = last ? std::optional(last->tc) : std::nullopt;
    // The rate goes with the time code: it is written only when the time code moved.
    if (tc != clock_.outputTC()) {
        clock_.setOutputTC(tc);
        clock_.setOutputRate(last ? std::optional(last->rate) : std::nullopt);
    }

    if (ltcWired_) {
        if (std::optional<std::string> failure = timeOutputs_.ltc().failure(); failure != outputs_.ltcError) {
            outputs_.ltcError = std::move(failure);
            hooks_.mark(StateGroup::outputs);
        }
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
        hooks_.mark(StateGroup::outputStatus);
    }
}

}  // namespace tickwell
