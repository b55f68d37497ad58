#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/controller/ControllerEnvironment.hpp"
#include "app/controller/EngineStatus.hpp"
#include "app/controller/InputState.hpp"
#include "app/controller/OutputState.hpp"
#include "app/controller/OutputStatus.hpp"
#include "app/controller/StateGroup.hpp"
#include "time/EngineSnapshot.hpp"

namespace tickwell {

class AudioInput;
class LiveClock;
class LiveStats;
class MIDIOutput;
class TimeOutputs;

// The Controller's area of the time-code input and the time outputs: the device lists, the
// engineer's choices and the operations that hand them to the input, the MIDI output and the
// time outputs, and the poll's copy of the engine's and the outputs' state for the views.
//
// The Controller owns it with the engine objects it drives and publishes its state under the
// groups input, engine, outputs and outputStatus. Main thread only.
class InputsOutputs : public QObject {
    Q_OBJECT

public:
    using Clock = ControllerEnvironment::Clock;

    // The engine objects, owned by the Controller and outliving this area.
    struct Engines {
        AudioInput& input;
        MIDIOutput& midi;
        TimeOutputs& outputs;
        LiveClock& clock;
        LiveStats& stats;
    };
    // The scene target, which is written with the input and output settings.
    struct SceneOutput {
        std::optional<std::int32_t> destination;
        int channel = 0;
    };
    // What the area needs of the Controller around it.
    struct Hooks {
        std::function<void(StateGroup)> mark;
        std::function<SceneOutput()> sceneOutput;
        // After each engine snapshot is applied, for what the other areas derive from it.
        std::function<void(const EngineSnapshot&)> snapshotApplied;
    };

    InputsOutputs(ControllerEnvironment& environment, Engines engines, Hooks hooks);

    const InputState& inputState() const { return input_; }
    const EngineStatus& engineStatus() const { return engine_; }
    const OutputState& outputState() const { return outputs_; }
    const OutputStatus& outputStatus() const { return outputStatus_; }
    // The engine snapshot the poll applied last.
    const EngineSnapshot& snapshot() const { return snapshot_; }
    LiveClock& liveClock() { return clock_; }
    LiveStats& liveStats() { return stats_; }

    // --- Settings: each set, changed or not, stores all sixteen ---
    void setDeviceUID(std::optional<std::string> uid);
    void setChannel(int channel);
    void setFlywheel(int frames);
    void setMtcEnabled(bool on);
    void setMtcDestination(std::optional<std::int32_t> destination);
    void setOutputRate(std::optional<FrameRate> rate);
    void setOffsetText(std::string text);
    void setOffsetNegative(bool negative);
    void setLtcDevice(std::optional<std::string> uid);
    void setLtcChannel(int channel);
    void setLtcLevel(double dbfs);
    void setArtIP(std::string address);
    void setOscIP(std::string address);
    void setOscPort(std::string port);
    void setOscAddress(std::string pattern);
    // The output switches: never stored.
    void setLtcEnabled(bool on);
    void setArtEnabled(bool on);
    void setOscEnabled(bool on);
    // Writes the sixteen input and output settings in their fixed order; nothing in
    // demonstration mode.
    void saveSettings();
    // The stored settings, or the demonstration's; the scene target is the scenes area's.
    void restoreSettings();
    void restoreDemoSettings();

    // --- Devices and the operations that apply the choices ---
    // Lists the input devices (the test signal first) and the output devices again, then applies
    // the LTC output and starts the input; each restarts only when what it runs changed.
    void refreshDevices();
    // The first device of `list` with `uid`; none when `uid` is none or not listed.
    static std::optional<AudioDeviceInfo> device(const std::vector<AudioDeviceInfo>& list,
                                                 const std::optional<std::string>& uid);
    // A device is chosen and not listed.
    bool inputDeviceMissing() const;
    // The chosen LTC output device when it is listed.
    std::optional<AudioDeviceInfo> ltcOutputDevice() const;
    // A MIDI destination other than our own port is chosen for MTC and not in the MIDI setup.
    bool mtcDestinationMissing() const;
    void applyOutputOffset();
    // Checks the Art-Net and OSC addresses and hands the network output its targets.
    void applyNetOutputs();
    // The read counters of the Clock tab start again from 0.
    void resetCounters();

    // --- Callbacks and the poll's part ---
    // A change of the audio device list rebuilds the device lists (refreshDevices()).
    void watchDevices();
    // Re-reads the MIDI destinations and applies the MTC target again.
    void refreshMIDISetup();
    // Asks for audio capture permission once; the answer restarts the input.
    void requestMicrophoneAccess();
    // Copies the engine's state into the observable state, and the input's failures to be wired
    // (which the audio system tries again) into its error.
    void poll(Clock::time_point now);
    void applySnapshot(const EngineSnapshot& snapshot);
    void refreshOutputStatus();

Q_SIGNALS:
    // The Controller's report of each turn, for the area's views: its own groups among every
    // other one that changed (the language's `preferences` too).
    void changed(tickwell::StateGroups groups);

private:
    void assertMain() const;
    // Sets a field, marks its group and stores all sixteen settings.
    template <class T>
    void setInputOutput(T& field, T value, StateGroup group) {
        field = std::move(value);
        hooks_.mark(group);
        saveSettings();
    }
    // (Re)starts the input for the chosen device and channel, unless that is what runs.
    void startInput();
    void applyMIDI();
    // Starts, restarts or stops the LTC output, unless what runs is what is chosen.
    void applyLTCOutput();

    ControllerEnvironment& env_;
    AudioInput& audioInput_;
    MIDIOutput& midi_;
    TimeOutputs& timeOutputs_;
    LiveClock& clock_;
    LiveStats& stats_;
    Hooks hooks_;

    InputState input_;
    EngineStatus engine_;
    OutputState outputs_;
    OutputStatus outputStatus_;

    EngineSnapshot snapshot_;
    std::int64_t pollCount_ = 0;
    std::string activeKey_;  // what the running input was started with; empty when none runs
    std::string ltcKey_;     // what the running LTC output was started with; empty when none runs
    // A device was started without an error: its error is then the wiring's, which may come and go.
    bool inputWired_ = false;
    bool ltcWired_ = false;
    std::int64_t lastLTCFrames_ = 0;
    Clock::time_point lastLTCChange_{};
    std::uint64_t lastBlocks_ = 0;
    Clock::time_point lastBlockChange_;
    std::uint64_t lastSent_ = 0;
    Clock::time_point lastSentChange_{};
};

}  // namespace tickwell
