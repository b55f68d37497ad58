/*
 * Builds, checks and stores single automation points; only the constructor limits the level, so a
 * level set in another way keeps its value.
 */
#include "faders/FaderPoint.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "faders/CueRules.hpp"
#include "faders/FaderLaw.hpp"
#include "support/Json.hpp"

namespace tickwell {

// A non-finite level becomes silence here, so a point made this way starts with a finite level.
FaderPoint::FaderPoint(UUID id, Timecode tc, FaderTrack track, double level)
    : id(id), tc(tc), track(track), level(FaderLaw::clamp(level)) {}

std::int64_t FaderPoint::key() const noexcept { return CueRules::key(tc); }

bool FaderPoint::isSane() const noexcept {
    // Finite is enough: a decoded 20 dB passes here, and FaderPoints::cleaned brings it down to
    // 10.
    return CueRules::isDayTime(tc) && CueRules::isPlayableStrip(track) && track.auxIsValid() && std::isfinite(level);
}

void to_json(nlohmann::json& json, const FaderPoint& point) {
    json = nlohmann::json{{"id", point.id},
                          {"tc", point.tc},
                          {"track", point.track},
                          {"level", CueRules::storable(point.level, "level")}};
}

void from_json(const nlohmann::json& json, FaderPoint& point) {
    point.id = Json::read<UUID>(json, "id");
    point.tc = Json::read<Timecode>(json, "tc");
    point.track = Json::read<FaderTrack>(json, "track");
    point.level = Json::read<double>(json, "level");
}

}  // namespace tickwell
