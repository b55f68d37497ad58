/*
 * Builds automation areas and turns them to and from JSON, leaving out the mute key when the flag
 * is absent.
 */
#include "faders/AutoRange.hpp"

#include <nlohmann/json.hpp>

#include "support/Json.hpp"

namespace tickwell {

// False becomes absent here, so the new area does not equal one read with a stored false.
AutoRange::AutoRange(FaderTrack track, Timecode from, Timecode to, bool mute)
    : track(track), from(from), to(to), mute(mute ? std::optional<bool>(true) : std::nullopt) {}

void to_json(nlohmann::json& json, const AutoRange& range) {
    json = nlohmann::json{{"track", range.track}, {"from", range.from}, {"to", range.to}};
    Json::writeOptional(json, "mute", range.mute);
}

void from_json(const nlohmann::json& json, AutoRange& range) {
    range.track = Json::read<FaderTrack>(json, "track");
    range.from = Json::read<Timecode>(json, "from");
    range.to = Json::read<Timecode>(json, "to");
    range.mute = Json::readOptional<bool>(json, "mute");
}

}  // namespace tickwell
