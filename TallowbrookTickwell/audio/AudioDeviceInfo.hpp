#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tickwell {

class AudioSystem;

// One audio device as the user chooses it: a JACK client's group of audio ports.
struct AudioDeviceInfo {
    std::string uid;                    // the client's name, which stays the same across restarts
    std::string name;
    std::uint64_t objectID = 0;         // the client's UUID: new each time the client starts
    std::vector<std::string> channels;  // display names, first channel first
    double sampleRate = 0;

    friend bool operator==(const AudioDeviceInfo&, const AudioDeviceInfo&) = default;

    // The program's built-in test signal, offered first among the input devices.
    static constexpr const char* testSignalUID = "__tallowbrook_test__";
    // Named in the language in use at the moment of the call.
    static AudioDeviceInfo testSignal();

    // Devices with channels to read (`output` false) or to play into (`output` true), sorted by
    // name (case-insensitive, equal names in JACK's order), as the audio system last saw them;
    // empty while no server is reached.
    static std::vector<AudioDeviceInfo> list(AudioSystem& audio, bool output);
};

}  // namespace tickwell
