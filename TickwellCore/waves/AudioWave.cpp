/*
 * Checks an imported wave and converts it to and from JSON, leaving the take's own rules and
 * stored form to LevelTake.
 */
#include "waves/AudioWave.hpp"

#include <nlohmann/json.hpp>

#include "support/Graphemes.hpp"
#include "support/Json.hpp"

namespace tickwell {

namespace {
constexpr std::size_t nameLimit = 500;
}

bool AudioWave::isSane() const {
    // A sane take has as many byte strings as tracks, so one track here also means exactly one
    // byte string.
    return take.isSane() && take.tracks.size() == 1 && Graphemes::count(name) < nameLimit;
}

void to_json(nlohmann::json& json, const AudioWave& wave) {
    json = nlohmann::json{{"id", wave.id}, {"name", wave.name}, {"take", wave.take}};
    Json::writeOptional(json, "lane", wave.lane);
}

void from_json(const nlohmann::json& json, AudioWave& wave) {
    wave = AudioWave{Json::read<UUID>(json, "id"), Json::read<std::string>(json, "name"),
                     Json::read<LevelTake>(json, "take"), Json::readOptional<FaderTrack>(json, "lane")};
}

}  // namespace tickwell
