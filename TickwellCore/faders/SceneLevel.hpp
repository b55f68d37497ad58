#pragma once

#include <nlohmann/json_fwd.hpp>

#include "faders/FaderTrack.hpp"

namespace tickwell {

// One strip's fader level in one scene of a console session.
struct SceneLevel {
    FaderTrack track;
    double db = 0;  // fader level in dB

    friend bool operator==(const SceneLevel&, const SceneLevel&) = default;
};

// Stored form: {"track","db"}, both required. Encoding refuses a non-finite level.
void to_json(nlohmann::json& json, const SceneLevel& level);
void from_json(const nlohmann::json& json, SceneLevel& level);

}  // namespace tickwell
