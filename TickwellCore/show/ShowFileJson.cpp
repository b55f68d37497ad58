#include <nlohmann/json.hpp>

#include "show/ShowFile.hpp"
#include "support/Json.hpp"

namespace tickwell {

namespace {

using StripNames = std::map<std::string, std::string>;

// Strip names are keyed by text ("0/12"), so the decimal-key maps of Json::as do not apply; a
// value that is not text refuses the show like any other wrong type.
StripNames stripNames(const nlohmann::json& json) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "expected an object", &json);
    StripNames names;
    for (const auto& [key, name] : json.items()) names.emplace(key, Json::as<std::string>(name));
    return names;
}


template <class T>
void writeList(nlohmann::json& json, std::string_view key, const std::optional<T>& list) {
    if (list && !list->empty()) json[std::string(key)] = Json::encode(*list);
}

}  // namespace

void to_json(nlohmann::json& json, const ShowFile& show) {
    json = nlohmann::json{{"version", show.version},
                          {"cues", show.cues},
                          {"sceneNames", Json::encode(show.sceneNames)}};
    Json::writeOptional(json, "sessionName", show.sessionName);
    if (show.outputRate) json["outputRate"] = std::string(show.outputRate->label());
    json["offsetText"] = show.offsetText;
    json["offsetNegative"] = show.offsetNegative;
    if (show.followLV1Order) json["followLV1Order"] = true;
    Json::writeOptional(json, "lv1SessionID", show.lv1SessionID);
    writeList(json, "faderPoints", show.faderPoints);
    writeList(json, "faderNames", show.faderNames);
    writeList(json, "muteCues", show.muteCues);
    // A default setup that only has a rate is left out: it reads back as the default setup.
    if (show.faderSetup && !show.faderSetup->isEmpty()) json["faderSetup"] = *show.faderSetup;
    if (show.sceneFade && !show.sceneFade->isEmpty()) json["sceneFade"] = *show.sceneFade;
    writeList(json, "levelTakes", show.levelTakes);
    writeList(json, "audioWaves", show.audioWaves);
    writeList(json, "inputTakes", show.inputTakes);
}

void from_json(const nlohmann::json& json, ShowFile& show) {
    ShowFile read;
    read.version = Json::read<std::int64_t>(json, "version");
    read.cues = Json::read<std::vector<SceneCue>>(json, "cues");
    read.sceneNames = Json::read<SceneNames>(json, "sceneNames");
    read.sessionName = Json::readOptional<std::string>(json, "sessionName");
    if (const auto rate = json.find("outputRate"); rate != json.end() && !rate->is_null()) {
        // A label of none of the rates (a later version's, or typed by hand) opens the show
        // with no output rate, as a missing one does.
        read.outputRate = FrameRate::fromLabel(Json::as<std::string>(*rate));
    }
    read.offsetText = Json::read<std::string>(json, "offsetText");
    read.offsetNegative = Json::read<bool>(json, "offsetNegative");
    read.followLV1Order = Json::readOptional<bool>(json, "followLV1Order").value_or(false);
    read.lv1SessionID = Json::readOptional<std::string>(json, "lv1SessionID");
    read.faderCues = Json::readOptional<std::vector<FaderCue>>(json, "faderCues");
    read.faderPoints = Json::readOptional<std::vector<FaderPoint>>(json, "faderPoints");
    if (const auto names = json.find("faderNames"); names != json.end() && !names->is_null()) {
        read.faderNames = stripNames(*names);
    }
    read.muteCues = Json::readOptional<std::vector<MuteCue>>(json, "muteCues");
    read.faderSetup = Json::readOptional<FaderSetup>(json, "faderSetup");
    read.sceneFade = Json::readOptional<SceneFadeSetup>(json, "sceneFade");
    read.levelTakes = Json::readOptional<std::vector<LevelTake>>(json, "levelTakes");
    read.audioWaves = Json::readOptional<std::vector<AudioWave>>(json, "audioWaves");
    read.inputTakes = Json::readOptional<std::vector<LevelTake>>(json, "inputTakes");
    show = std::move(read);
}

}  // namespace tickwell
