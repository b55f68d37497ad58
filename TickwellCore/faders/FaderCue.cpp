/*
 * Keeps fader cues within their limits and converts them to and from JSON. The constructor clamps
 * level and fade, but `from_json` stores them as read, so decoded cues rely on `cleaned` to bring
 * them into range.
 */
#include "faders/FaderCue.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "faders/CueRules.hpp"
#include "faders/FaderLaw.hpp"
#include "support/Json.hpp"

namespace tickwell {

FaderCue::FaderCue(UUID id, Timecode tc, FaderTrack track, double level, double fade, std::string note)
    : id(id), tc(tc), track(track), level(FaderLaw::clamp(level)), fade(clampFade(fade)), note(std::move(note)) {}

double FaderCue::clampFade(double seconds) noexcept {
    // Infinity gives 0, not `maxFade`. NaN has to be caught here, as it fails both comparisons and
    // would be returned unchanged.
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    return seconds > maxFade ? maxFade : seconds;
}

bool FaderCue::isSane() const noexcept {
    return CueRules::isDayTime(tc) && CueRules::isPlayableStrip(track) && track.auxIsValid() && std::isfinite(level) &&
           std::isfinite(fade);
}

std::int64_t FaderCue::key() const noexcept { return CueRules::key(tc); }

std::vector<FaderCue> FaderCue::sorted(std::vector<FaderCue> cues) { return CueRules::sorted(std::move(cues)); }

std::vector<FaderCue> FaderCue::cleaned(std::vector<FaderCue> cues) {
    // Dropping comes before clamping: `clampFade` would turn an infinite fade into 0 and the cue
    // would then pass as sane.
    std::erase_if(cues, [](const FaderCue& cue) { return !cue.isSane(); });
    for (FaderCue& cue : cues) {
        cue.level = FaderLaw::clamp(cue.level);
        cue.fade = clampFade(cue.fade);
    }
    // Ids are renewed after the dropping, so a dropped cue cannot cost a kept one its id.
    CueRules::renewRepeatedIds(cues);
    return cues;
}

void to_json(nlohmann::json& json, const FaderCue& cue) {
    json = nlohmann::json{{"id", cue.id},
                          {"tc", cue.tc},
                          {"track", cue.track},
                          {"level", CueRules::storable(cue.level, "level")},
                          {"fade", CueRules::storable(cue.fade, "fade")},
                          {"note", cue.note}};
}

void from_json(const nlohmann::json& json, FaderCue& cue) {
    cue.id = Json::read<UUID>(json, "id");
    cue.tc = Json::read<Timecode>(json, "tc");
    cue.track = Json::read<FaderTrack>(json, "track");
    cue.level = Json::read<double>(json, "level");
    cue.fade = Json::read<double>(json, "fade");
    cue.note = Json::read<std::string>(json, "note");
}

}  // namespace tickwell
