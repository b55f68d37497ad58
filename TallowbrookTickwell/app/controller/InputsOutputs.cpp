// The input and output choices: the device lists, the setters' reactions and the operations that
// hand each choice to its engine object.
#include "app/controller/InputsOutputs.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>

#include "audio/AudioInput.hpp"
#include "audio/LiveStats.hpp"
#include "audio/MIDIOutput.hpp"
#include "audio/TimeOutputs.hpp"
#include "platform/AudioSystem.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/MainQueue.hpp"
#include "time/SocketAddress.hpp"

namespace tickwell {

namespace {

// A sample rate as the start keys write it: the shortest text that reads back as the same
// number, always with a fractional part ("48000.0").
std::string rateText(double rate) {
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), rate).ptr;
    std::string text(digits.data(), end);
    // Text that already has a point, an exponent or the n of inf or nan stays as it is; 44100
    // comes out as "44100" and becomes "44100.0".
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return text;
}

// What a running input or LTC output was started with. A device that comes back under a new
// client UUID or at another rate has another key, and so is started again.
std::string startKey(const AudioDeviceInfo& device, int channel) {
    // UID "x", object 7, channel 0 at 48 kHz gives "x|7|0|48000.0". The separators keep a key from
    // ever being empty, so an empty key can stand for nothing started.
    return device.uid + "|" + std::to_string(device.objectID) + "|" + std::to_string(channel) + "|" + rateText(device.sampleRate);
}

bool hasChannel(const AudioDeviceInfo& device, int channel) {
    // Channels count from 0: with two channels 0 and 1 pass, 2 and -1 fail, and a device without
    // channels refuses every number.
    return channel >= 0 && static_cast<std::size_t>(channel) < device.channels.size();
}

// Full scale is 1: 0 dBFS gives 1.0, -20 dBFS gives 0.1.
float amplitudeOf(double dbfs) { return static_cast<float>(std::pow(10.0, dbfs / 20.0)); }

}  // namespace

// Only stores the collaborators; devices are listed and engines started later, by refreshDevices
// and the setters.
InputsOutputs::InputsOutputs(ControllerEnvironment& environment, Engines engines, Hooks hooks)
    : env_(environment),
      audioInput_(engines.input),
      midi_(engines.midi),
      timeOutputs_(engines.outputs),
      clock_(engines.clock),
      stats_(engines.stats),
      hooks_(std::move(hooks)),
      lastBlockChange_(env_.now()) {}

// Checked only in builds with assertions on; with NDEBUG the call does nothing, so callers must
// keep to the main queue themselves.
void InputsOutputs::assertMain() const { assert(MainQueue::isCurrent()); }

// --- Setters ---

void InputsOutputs::setDeviceUID(std::optional<std::string> uid) {
    input_.deviceUID = std::move(uid);
    hooks_.mark(StateGroup::input);
    // Channel 5 kept from a larger interface falls back to 0 on one with two channels. A device
    // that is not listed leaves the channel alone, as its channels are unknown. setChannel already
    // starts the input; the startInput below then meets the same key and returns.
    if (const auto chosen = device(input_.devices, input_.deviceUID); chosen && !hasChannel(*chosen, input_.channel)) setChannel(0);
    saveSettings();
    startInput();
}

void InputsOutputs::setChannel(int channel) {
    setInputOutput(input_.channel, channel, StateGroup::input);
    startInput();
}

void InputsOutputs::setFlywheel(int frames) {
    setInputOutput(input_.flywheel, frames, StateGroup::input);
    // The flywheel is not part of the start key, so a running input takes the new value here
    // without a restart.
    audioInput_.setFlywheelFrames(frames);
}

void InputsOutputs::setMtcEnabled(bool on) {
    setInputOutput(input_.mtcEnabled, on, StateGroup::input);
    applyMIDI();
}

void InputsOutputs::setMtcDestination(std::optional<std::int32_t> destination) {
    setInputOutput(input_.mtcDestination, destination, StateGroup::input);
    applyMIDI();
}

void InputsOutputs::setOutputRate(std::optional<FrameRate> rate) {
    setInputOutput(outputs_.outputRate, rate, StateGroup::outputs);
    applyOutputOffset();
}

// Applied by the offset field when its edit is committed, not on every key.
void InputsOutputs::setOffsetText(std::string text) { setInputOutput(outputs_.offsetText, std::move(text), StateGroup::outputs); }

void InputsOutputs::setOffsetNegative(bool negative) {
    setInputOutput(outputs_.offsetNegative, negative, StateGroup::outputs);
    // Parses whatever offsetText holds at this moment, so changing the sign also applies text that
    // was typed but not yet committed.
    applyOutputOffset();
}

void InputsOutputs::setLtcEnabled(bool on) {
    outputs_.ltcEnabled = on;
    hooks_.mark(StateGroup::outputs);
    applyLTCOutput();
}

void InputsOutputs::setLtcDevice(std::optional<std::string> uid) {
    outputs_.ltcDevice = std::move(uid);
    hooks_.mark(StateGroup::outputs);
    // The same fallback as for the input: a channel the new device lacks becomes 0, and an
    // unlisted device keeps the number.
    if (const auto chosen = device(outputs_.outputDevices, outputs_.ltcDevice); chosen && !hasChannel(*chosen, outputs_.ltcChannel)) {
        setLtcChannel(0);
    }
    saveSettings();
    applyLTCOutput();
}

void InputsOutputs::setLtcChannel(int channel) {
    setInputOutput(outputs_.ltcChannel, channel, StateGroup::outputs);
    applyLTCOutput();
}

// A level change needs no restart: the running renderer takes the new amplitude.
void InputsOutputs::setLtcLevel(double dbfs) {
    setInputOutput(outputs_.ltcLevel, dbfs, StateGroup::outputs);
    timeOutputs_.ltc().setAmplitude(amplitudeOf(dbfs));
}

void InputsOutputs::setArtEnabled(bool on) {
    outputs_.artEnabled = on;
    hooks_.mark(StateGroup::outputs);
    applyNetOutputs();
}

void InputsOutputs::setOscEnabled(bool on) {
    outputs_.oscEnabled = on;
    hooks_.mark(StateGroup::outputs);
    applyNetOutputs();
}

void InputsOutputs::setArtIP(std::string address) {
    setInputOutput(outputs_.artIP, std::move(address), StateGroup::outputs);
    applyNetOutputs();
}

void InputsOutputs::setOscIP(std::string address) {
    setInputOutput(outputs_.oscIP, std::move(address), StateGroup::outputs);
    applyNetOutputs();
}

void InputsOutputs::setOscPort(std::string port) {
    setInputOutput(outputs_.oscPort, std::move(port), StateGroup::outputs);
    applyNetOutputs();
}

void InputsOutputs::setOscAddress(std::string pattern) {
    setInputOutput(outputs_.oscAddress, std::move(pattern), StateGroup::outputs);
    applyNetOutputs();
}

// --- Devices ---

void InputsOutputs::refreshDevices() {
    assertMain();
    env_.audio.start();
    // Here and for both lists below, the state is marked only on a difference, so a refresh that
    // finds nothing new marks nothing by itself.
    if (const AudioSystem::Server server = env_.audio.graph().server; server != input_.server) {
        input_.server = server;
        hooks_.mark(StateGroup::input);
    }
    std::vector<AudioDeviceInfo> inputs{AudioDeviceInfo::testSignal()};
    std::vector<AudioDeviceInfo> listed = AudioDeviceInfo::list(env_.audio, false);
    inputs.insert(inputs.end(), std::make_move_iterator(listed.begin()), std::make_move_iterator(listed.end()));
    if (inputs != input_.devices) {
        input_.devices = std::move(inputs);
        hooks_.mark(StateGroup::input);
    }
    if (std::vector<AudioDeviceInfo> outputs = AudioDeviceInfo::list(env_.audio, true); outputs != outputs_.outputDevices) {
        outputs_.outputDevices = std::move(outputs);
        hooks_.mark(StateGroup::outputs);
    }
    // Called even when the lists are unchanged. The start keys make this harmless for devices that
    // already run, while one that vanished is stopped and one that came back is started.
    applyLTCOutput();
    startInput();
}

// Returns a copy, which stays valid when a refresh replaces the list. No UID and an unlisted UID
// both give nullopt; inputDeviceMissing tells them apart by testing the UID first.
std::optional<AudioDeviceInfo> InputsOutputs::device(const std::vector<AudioDeviceInfo>& list, const std::optional<std::string>& uid) {
    if (!uid) return std::nullopt;
    const auto found = std::find_if(list.begin(), list.end(), [&](const AudioDeviceInfo& d) { return d.uid == *uid; });
    return found == list.end() ? std::nullopt : std::optional(*found);
}

bool InputsOutputs::inputDeviceMissing() const { return input_.deviceUID && !device(input_.devices, input_.deviceUID); }

std::optional<AudioDeviceInfo> InputsOutputs::ltcOutputDevice() const { return device(outputs_.outputDevices, outputs_.ltcDevice); }

bool InputsOutputs::mtcDestinationMissing() const {
    const std::optional<std::int32_t> id = input_.mtcDestination;
    // No choice and our own port never count as missing, whatever the destination list holds.
    if (!id || *id == MIDIOutput::ownSource) return false;
    return std::none_of(input_.destinations.begin(), input_.destinations.end(), [&](const MIDIDest& d) { return d.id == *id; });
}

// --- Applying the choices ---

void InputsOutputs::startInput() {
    // Brings the audio input in line with the chosen device and channel. It can be called at any
    // time: it compares the start key with that of the last start and acts only on a difference. A
    // device that is no longer listed counts as no choice here, which stops the input.
    assertMain();
    const std::optional<AudioDeviceInfo> chosen = device(input_.devices, input_.deviceUID);
    if (chosen && !hasChannel(*chosen, input_.channel)) {
        // The input is stopped once, not on every refresh. Clearing the key lets the same device
        // and channel start again as soon as the channel exists.
        if (!activeKey_.empty()) {
            audioInput_.stop();
            activeKey_.clear();
        }
        inputWired_ = false;
        // Shown counting from 1: stored channel 2 reads "Channel 3".
        const std::string n = std::to_string(input_.channel + 1);
        input_.inputError = localized("Channel " + n + " is missing on this interface.", "Kanalit " + n + " selles helikaardis pole.");
        hooks_.mark(StateGroup::input);
        return;
    }
    const std::string key = chosen ? startKey(*chosen, input_.channel) : std::string();
    // Without this return every device refresh would interrupt a running input.
    if (key == activeKey_) return;
    // A start that fails keeps its key: the same choice is not retried until something changes.
    activeKey_ = key;
    input_.inputError.reset();
    lastBlockChange_ = env_.now();
    input_.deviceRate = chosen ? chosen->sampleRate : 0;
    hooks_.mark(StateGroup::input);
    if (!chosen) {
        audioInput_.stop();
        // The displays show that no signal comes; the statistics too, whatever the count of
        // snapshots, or the last level of the stopped input would stay on show.
        applySnapshot(EngineSnapshot{});
        stats_.setSnapshot(snapshot_);
    } else if (chosen->uid == AudioDeviceInfo::testSignalUID) {
        audioInput_.startTestSignal(input_.flywheel);
    } else {
        // The start returns an error text, or nullopt when it succeeded.
        input_.inputError = audioInput_.start(*chosen, input_.channel, input_.flywheel);
    }
    // True only for a real device that started without an error; the test signal does not count as
    // wired.
    inputWired_ = chosen && chosen->uid != AudioDeviceInfo::testSignalUID && !input_.inputError;
}

void InputsOutputs::resetCounters() {
    assertMain();
    audioInput_.resetCounters();
}

void InputsOutputs::applyMIDI() {
    assertMain();
    midi_.setMTC(input_.mtcEnabled, input_.mtcDestination);
}

void InputsOutputs::applyOutputOffset() {
    assertMain();
    // Text that does not parse counts as a zero offset, so the outputs go on without a shift. The
    // sign is passed on separately.
    const Timecode offset = Timecode::parse(outputs_.offsetText).value_or(Timecode{});
    timeOutputs_.setClock(outputs_.outputRate, offset, outputs_.offsetNegative);
}

void InputsOutputs::applyLTCOutput() {
    assertMain();
    LTCOutput& ltc = timeOutputs_.ltc();
    const std::optional<AudioDeviceInfo> chosen = ltcOutputDevice();
    // Switched off and device not listed end the same way. The cleared key makes the next call
    // with a usable device start afresh, and the error goes because nothing is meant to run.
    if (!outputs_.ltcEnabled || !chosen) {
        ltcWired_ = false;
        ltcKey_.clear();
        ltc.stop();
        // Refreshes come through here too while LTC is off, so the state is marked only if there
        // was an error to remove.
        if (outputs_.ltcError) {
            outputs_.ltcError.reset();
            hooks_.mark(StateGroup::outputs);
        }
        return;
    }
    // Here LTC is wanted but cannot run, so unlike above an error is set. The cleared key lets it
    // start once the channel is back.
    if (!hasChannel(*chosen, outputs_.ltcChannel)) {
        ltcWired_ = false;
        ltcKey_.clear();
        ltc.stop();
        const std::string n = std::to_string(outputs_.ltcChannel + 1);
        outputs_.ltcError = localized("Channel " + n + " is missing on this interface: LTC stopped.",
                                      "Kanalit " + n + " selles helikaardis pole: LTC peatatud.");
        hooks_.mark(StateGroup::outputs);
        return;
    }
    const std::string key = startKey(*chosen, outputs_.ltcChannel);
    // The key is kept after a failed start as well, so the same device, channel and rate are not
    // tried again until one of them changes or LTC is switched off and on.
    if (key == ltcKey_) return;
    ltcKey_ = key;
    // Set before the start so that the output begins at the chosen level; later changes come
    // through setLtcLevel.
    ltc.setAmplitude(amplitudeOf(outputs_.ltcLevel));
    outputs_.ltcError = ltc.start(*chosen, outputs_.ltcChannel);
    ltcWired_ = !outputs_.ltcError;
    hooks_.mark(StateGroup::outputs);
}

void InputsOutputs::applyNetOutputs() {
    assertMain();
    // Both addresses are read even while their outputs are off, so the OK flags below judge the
    // entered text independently of the switches.
    const std::optional<sockaddr_in> art = socketAddress(outputs_.artIP, env_.artNetPort);
    // A port that does not read is 0, which no target has.
    const int port = portNumber(outputs_.oscPort).value_or(0);
    const std::optional<sockaddr_in> osc = port == 0 ? std::nullopt : socketAddress(outputs_.oscIP, port);
    // An OSC address pattern begins with a slash: "/time" passes, "time" and an empty text do not.
    const bool pattern = outputs_.oscAddress.starts_with('/');
    // A target is handed over only when its output is on and its entries are usable; the flags
    // carry the reason separately. With OSC on and port text "abc" the port is 0, so osc is empty,
    // oscIPOK false and oscOn true.
    timeOutputs_.net().setTargets(NetOutput::Targets{
        .art = outputs_.artEnabled ? art : std::nullopt,
        .osc = outputs_.oscEnabled && pattern ? osc : std::nullopt,
        .oscAddress = outputs_.oscAddress,
        .artIPOK = art.has_value(),
        .oscIPOK = osc && pattern,
        .artOn = outputs_.artEnabled,
        .oscOn = outputs_.oscEnabled,
    });
}

}  // namespace tickwell
