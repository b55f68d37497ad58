#pragma once

#include <optional>
#include <string>
#include <vector>

#include "waves/AudioWave.hpp"
#include "waves/LevelTake.hpp"

namespace tickwell {

// Level shapes and waveforms behind the fader timeline, and their recording switches.
struct LevelsState {
    std::vector<LevelTake> levelTakes;  // from the console's meters
    std::optional<LevelTake> levelLive;
    bool levelRecording = false;  // the switches are never stored
    std::optional<std::string> levelNotice;
    std::vector<AudioWave> audioWaves;
    std::optional<std::string> audioNotice;
    std::optional<std::string> audioSummary;
    bool inputRecording = false;
    std::vector<LevelTake> inputTakes;  // from an audio input
    std::optional<LevelTake> inputLive;
    std::optional<std::string> inputNotice;
    std::string inputDeviceUID;
    int inputFirstChannel = 1;  // from 1

    friend bool operator==(const LevelsState&, const LevelsState&) = default;
};

}  // namespace tickwell
