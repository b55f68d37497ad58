/*
 * Finds a strip's level by a linear scan and converts a scene to and from JSON, its entries
 * through SceneLevel's own conversions.
 */
#include "faders/SceneLevels.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "support/Json.hpp"

namespace tickwell {

std::optional<double> SceneLevels::level(const FaderTrack& track) const {
    const auto found =
        std::find_if(levels.begin(), levels.end(), [&](const SceneLevel& level) { return level.track == track; });
    // Absent is not 0 dB: scene fades skip a strip without a level, while 0 would be a level to
    // fade to.
    if (found == levels.end()) return std::nullopt;
    return found->db;
}

void to_json(nlohmann::json& json, const SceneLevels& scene) {
    json = nlohmann::json{{"number", scene.number}, {"name", scene.name}, {"levels", scene.levels}};
}

void from_json(const nlohmann::json& json, SceneLevels& scene) {
    scene.number = Json::read<std::int64_t>(json, "number");
    scene.name = Json::read<std::string>(json, "name");
    scene.levels = Json::read<std::vector<SceneLevel>>(json, "levels");
}

}  // namespace tickwell
