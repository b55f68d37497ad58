#include <nlohmann/json.hpp>

#include "scenes/SceneCue.hpp"
#include "support/Json.hpp"

namespace tickwell {

void to_json(nlohmann::json& json, const SceneCue& cue) {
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
    cue = SceneCue{
        .id = Json::read<UUID>(json, "id"),
        .tc = Json::read<Timecode>(json, "tc"),
        .scene = Json::read<std::int64_t>(json, "scene"),
        .note = Json::read<std::string>(json, "note"),
        .sceneName = Json::readOptional<std::string>(json, "sceneName"),
        .customName = Json::readOptional<std::string>(json, "customName"),
        .noTime = Json::readOptional<bool>(json, "noTime"),
        .markScene = Json::readOptional<std::int64_t>(json, "markScene"),
        .markName = Json::readOptional<std::string>(json, "markName"),
        .markNew = Json::readOptional<bool>(json, "markNew"),
        .delay = Json::readOptional<std::int64_t>(json, "delay"),
        .moreTimes = Json::readOptional<std::vector<CueTime>>(json, "moreTimes"),
        .collapsed = Json::readOptional<bool>(json, "collapsed"),
    };
}

}  // namespace tickwell
