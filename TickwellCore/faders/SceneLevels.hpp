#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "faders/SceneLevel.hpp"

namespace tickwell {

// The fader levels of one scene of a console session.
struct SceneLevels {
    // The scene's number as the session file stores it, counted from 0: the scene the console
    // recalls as index n has number n - 1.
    std::int64_t number = 0;
    std::string name;
    std::vector<SceneLevel> levels;

    // The level of the strip's first entry; absent when the scene has none for it.
    std::optional<double> level(const FaderTrack& track) const;

    friend bool operator==(const SceneLevels&, const SceneLevels&) = default;
};

// Stored form: {"number","name","levels"}, all required.
void to_json(nlohmann::json& json, const SceneLevels& scene);
void from_json(const nlohmann::json& json, SceneLevels& scene);

}  // namespace tickwell
