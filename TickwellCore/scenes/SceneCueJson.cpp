/*
 * Converts a scene row to and from its stored JSON object. Both directions have to use the same
 * keys, so a new field needs a line in each. Reading takes numbers as stored; whether they are
 * possible is a separate question for SceneCue::isSane.
 */
#include <nlohmann/json.hpp>

#include "scenes/SceneCue.hpp"
#include "support/Json.hpp"

namespace tickwell {

void to_json(nlohmann::json& json, const SceneCue& cue) {
    // Replaces the whole json value, so it has to run before the optional members are added.
    json = nlohmann::json{{"id", cue.id}, {"tc", cue.tc}, {"scene", cue.scene}, {"note", cue.note}};
    Json::writeOptional(json, "sceneName", cue.sceneName);
    Json::writeOptional(json, "customName", cue.customName);
    Json::writeOptional(json, "noTime", cue.noTime);
    Json::writeOptional(json, "markScene", cue.markScene);
    Json::writeOptional(json, "markName", cue.markName);
    Json::writeOptional(json, "markNew", cue.markNew);
    Json::writeOptional(json, "delay", cue.delay);
    Json::writeOptional(json, "moreTimes", cue.moreTimes);
    Json::writeOptional(json, "collapsed", cue.collapsed);
}

void from_json(const nlohmann::json& json, SceneCue& cue) {
    // Reads into a separate row and assigns it at the end, so an exception from a bad member
    // leaves cue as it was.
    SceneCue read(Json::read<UUID>(json, "id"), Json::read<Timecode>(json, "tc"), Json::read<std::int64_t>(json, "scene"),
                  Json::read<std::string>(json, "note"), Json::readOptional<std::string>(json, "sceneName"),
                  Json::readOptional<std::string>(json, "customName"));
    read.noTime = Json::readOptional<bool>(json, "noTime");
    read.markScene = Json::readOptional<std::int64_t>(json, "markScene");
    read.markName = Json::readOptional<std::string>(json, "markName");
    read.markNew = Json::readOptional<bool>(json, "markNew");
    read.delay = Json::readOptional<std::int64_t>(json, "delay");
    read.moreTimes = Json::readOptional<std::vector<CueTime>>(json, "moreTimes");
    read.collapsed = Json::readOptional<bool>(json, "collapsed");
    cue = std::move(read);
}

}  // namespace tickwell
