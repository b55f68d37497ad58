/*
 * Checks, orders and stores the markers of the fader timeline; reading one from JSON does not
 * apply the sanity check.
 */
#include "faders/TimeMarker.hpp"

#include <nlohmann/json.hpp>

#include "faders/CueRules.hpp"
#include "support/Graphemes.hpp"
#include "support/Json.hpp"

namespace tickwell {

bool TimeMarker::isSane() const { return CueRules::isDayTime(tc) && Graphemes::count(name) < 200; }

// Only the time counts, so two different markers at one time tie here although == tells them
// apart.
bool markerIsEarlier(const TimeMarker& a, const TimeMarker& b) noexcept { return CueRules::key(a.tc) < CueRules::key(b.tc); }

void to_json(nlohmann::json& json, const TimeMarker& marker) {
    json = nlohmann::json{{"id", marker.id}, {"tc", marker.tc}, {"name", marker.name}, {"color", marker.color}};
}

void from_json(const nlohmann::json& json, TimeMarker& marker) {
    marker.id = Json::read<UUID>(json, "id");
    marker.tc = Json::read<Timecode>(json, "tc");
    // Taken at any length; the limit is tested in isSane alone.
    marker.name = Json::read<std::string>(json, "name");
    marker.color = Json::read<std::int64_t>(json, "color");
}

}  // namespace tickwell
