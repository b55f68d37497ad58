/*
 * Converts one strip's level to and from JSON; reading fills the fields in turn, so a refused "db"
 * leaves the new track already in place.
 */
#include "faders/SceneLevel.hpp"

#include <nlohmann/json.hpp>

#include "faders/CueRules.hpp"
#include "support/Json.hpp"

namespace tickwell {

void to_json(nlohmann::json& json, const SceneLevel& level) {
    json = nlohmann::json{{"track", level.track}, {"db", CueRules::storable(level.db, "db")}};
}

void from_json(const nlohmann::json& json, SceneLevel& level) {
    level.track = Json::read<FaderTrack>(json, "track");
    level.db = Json::read<double>(json, "db");
}

}  // namespace tickwell
