#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "waves/AudioWave.hpp"
#include "waves/LevelTake.hpp"

// The stored form of the waveform and level files: one compact JSON array of records, in the
// list's order.
namespace tickwell::WaveFiles {

std::string encode(const std::vector<LevelTake>& takes);
std::string encode(const std::vector<AudioWave>& waves);

// The records of a stored list that pass their sanity test, in file order; none when the text
// is no JSON array of such records (one record that does not decode is enough). `leftOut`, when
// given, is told how many records were left out for not being sane.
std::optional<std::vector<LevelTake>> decodeLevelTakes(std::string_view text, std::size_t* leftOut = nullptr);
std::optional<std::vector<AudioWave>> decodeAudioWaves(std::string_view text, std::size_t* leftOut = nullptr);

}  // namespace tickwell::WaveFiles
