#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioDeviceInfo.hpp"
#include "audio/MIDIDest.hpp"
#include "platform/AudioSystem.hpp"

namespace tickwell {

// The time-code input and the MTC output as the engineer chooses them.
struct InputState {
    std::vector<AudioDeviceInfo> devices{AudioDeviceInfo::testSignal()};  // the test signal first
    std::vector<MIDIDest> destinations;
    double deviceRate = 0;  // nominal rate of the running input, 0 when none runs
    std::optional<std::string> deviceUID;
    int channel = 0;  // from 0
    int flywheel = 25;  // frames
    bool mtcEnabled = false;  // never stored
    std::optional<std::int32_t> mtcDestination;  // 0: our own port
    std::optional<std::string> inputError;
    std::optional<std::string> midiError;  // why MIDI is not running (no server)
    bool micDenied = false;
    AudioSystem::Server server = AudioSystem::Server::unknown;  // whether a JACK server answers, or why not

    friend bool operator==(const InputState&, const InputState&) = default;
};

}  // namespace tickwell
