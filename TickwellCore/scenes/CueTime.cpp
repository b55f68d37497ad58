/*
 * Converts an extra cue time to and from JSON, handling its optional fields apart from the
 * required ones.
 */
#include "scenes/CueTime.hpp"

#include "support/Json.hpp"

namespace tickwell {

void to_json(nlohmann::json& json, const CueTime& time) {
    json = nlohmann::json{{"id", time.id}, {"tc", time.tc}};
    Json::writeOptional(json, "delay", time.delay);
    Json::writeOptional(json, "noTime", time.noTime);
}

void from_json(const nlohmann::json& json, CueTime& time) {
    // The whole value is built before the assignment, so a read that throws leaves `time`
    // unchanged.
    time = CueTime{
        .id = Json::read<UUID>(json, "id"),
        .tc = Json::read<Timecode>(json, "tc"),
        .delay = Json::readOptional<std::int64_t>(json, "delay"),
        .noTime = Json::readOptional<bool>(json, "noTime"),
    };
}

}  // namespace tickwell
