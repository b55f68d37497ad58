#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"
#include "waves/LevelTake.hpp"

namespace tickwell {

// An imported audio file as the timeline shows it: its name and its level shape, placed in show
// time by the take's start, drawn in its own row or, with a lane, behind that fader lane.
struct AudioWave {
    UUID id;
    std::string name;
    LevelTake take;  // one track, `AudioWave::track`, at `AudioWave::rate`
    std::optional<FaderTrack> lane = std::nullopt;

    // The key of every wave's one byte string.
    static constexpr FaderTrack track{0, 0, std::nullopt};
    // Columns per second.
    static constexpr double rate = 50;

    // A sane take of exactly one track and a name of fewer than 500 characters.
    bool isSane() const;

    friend bool operator==(const AudioWave&, const AudioWave&) = default;
};

// Stored form: {"id", "name", "take"} and "lane" only when the wave has one.
void to_json(nlohmann::json& json, const AudioWave& wave);
void from_json(const nlohmann::json& json, AudioWave& wave);

}  // namespace tickwell
