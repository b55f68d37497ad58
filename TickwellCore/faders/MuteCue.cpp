/*
 * Gives mute cues their time order, sanity test and JSON form on top of the shared CueRules;
 * from_json does not test isSane, so a decoded list still needs cleaned before it is played.
 */
#include "faders/MuteCue.hpp"

#include <nlohmann/json.hpp>
#include <utility>

#include "faders/CueRules.hpp"
#include "support/Json.hpp"

namespace tickwell {

std::int64_t MuteCue::key() const noexcept { return CueRules::key(tc); }

bool MuteCue::isSane() const noexcept { return CueRules::isDayTime(tc) && CueRules::isPlayableStrip(track); }

std::vector<MuteCue> MuteCue::sorted(std::vector<MuteCue> cues) { return CueRules::sorted(std::move(cues)); }

std::vector<MuteCue> MuteCue::cleaned(std::vector<MuteCue> cues) {
    std::erase_if(cues, [](const MuteCue& cue) { return !cue.isSane(); });
    // Insane cues are gone by now, so a sane cue that shared its id with a dropped one is no
    // longer a repeat.
    CueRules::renewRepeatedIds(cues);
    return sorted(std::move(cues));
}

void to_json(nlohmann::json& json, const MuteCue& cue) {
    json = nlohmann::json{{"id", cue.id}, {"tc", cue.tc}, {"track", cue.track}, {"on", cue.on}};
}

void from_json(const nlohmann::json& json, MuteCue& cue) {
    cue.id = Json::read<UUID>(json, "id");
    cue.tc = Json::read<Timecode>(json, "tc");
    cue.track = Json::read<FaderTrack>(json, "track");
    cue.on = Json::read<bool>(json, "on");
}

}  // namespace tickwell
