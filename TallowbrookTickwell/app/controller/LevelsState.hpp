#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/UUID.hpp"
#include "waves/AudioWave.hpp"
#include "waves/LevelTake.hpp"

namespace tickwell {

// Level shapes and waveforms behind the fader timeline, and their recording switches.
struct LevelsState {
    // One audio file being read for its waveform.
    struct AudioRead {
        std::string name;  // the file's name
        double progress = 0;  // 0...1
        friend bool operator==(const AudioRead&, const AudioRead&) = default;
    };

    std::vector<LevelTake> levelTakes;  // from the console's meters
    std::optional<LevelTake> levelLive;
    bool levelRecording = false;  // the switches are never stored
    std::optional<std::string> levelNotice;
    std::vector<AudioWave> audioWaves;
    std::optional<std::string> audioNotice;
    std::optional<std::string> audioSummary;
    std::map<UUID, AudioRead> audioRunning;  // by job
    int audioDone = 0;   // reads ended since the import was last idle
    int audioTotal = 0;  // files enqueued since then, less those a cancel dropped
    bool inputRecording = false;
    std::vector<LevelTake> inputTakes;  // from an audio input
    std::optional<LevelTake> inputLive;
    std::optional<std::string> inputNotice;
    std::string inputDeviceUID;
    int inputFirstChannel = 1;  // from 1

    friend bool operator==(const LevelsState&, const LevelsState&) = default;
};

}  // namespace tickwell
