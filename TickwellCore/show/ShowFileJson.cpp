#include "show/ShowFileJson.hpp"

#include <nlohmann/json.hpp>

#include "support/Json.hpp"
#include "support/JsonObjectWriter.hpp"
#include "support/JsonStream.hpp"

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

// Everything but the long lists.
void writeHead(nlohmann::json& json, const ShowFile& show) {
    json = nlohmann::json{{"version", show.version},
                          {"cues", show.cues},
                          {"sceneNames", Json::encode(show.sceneNames)}};
    Json::writeOptional(json, "sessionName", show.sessionName);
    if (show.outputRate) json["outputRate"] = std::string(show.outputRate->label());
    json["offsetText"] = show.offsetText;
    json["offsetNegative"] = show.offsetNegative;
    if (show.followLV1Order) json["followLV1Order"] = true;
    Json::writeOptional(json, "lv1SessionID", show.lv1SessionID);
    if (show.faderNames && !show.faderNames->empty()) json["faderNames"] = *show.faderNames;
    // A default setup that only has a rate is left out: it reads back as the default setup.
    if (show.faderSetup && !show.faderSetup->isEmpty()) json["faderSetup"] = *show.faderSetup;
    if (show.sceneFade && !show.sceneFade->isEmpty()) json["sceneFade"] = *show.sceneFade;
}

// The long lists, by their keys; "faderCues" is only ever read.
template <class Visit>
void eachList(Visit visit) {
    visit("faderCues", &ShowFile::faderCues);
    visit("faderPoints", &ShowFile::faderPoints);
    visit("muteCues", &ShowFile::muteCues);
    visit("levelTakes", &ShowFile::levelTakes);
    visit("audioWaves", &ShowFile::audioWaves);
    visit("inputTakes", &ShowFile::inputTakes);
}

template <class T>
using ListOf = std::optional<std::vector<T>> ShowFile::*;

// The head read from the tree, with the long lists the tree still holds (a listed key whose
// value was no array, such as null); wrong types and missing required keys throw.
ShowFile readHead(const nlohmann::json& json) {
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
    if (const auto names = json.find("faderNames"); names != json.end() && !names->is_null()) {
        read.faderNames = stripNames(*names);
    }
    read.faderSetup = Json::readOptional<FaderSetup>(json, "faderSetup");
    read.sceneFade = Json::readOptional<SceneFadeSetup>(json, "sceneFade");
    eachList([&]<class T>(const char* key, ListOf<T> list) { read.*list = Json::readOptional<std::vector<T>>(json, key); });
    return read;
}

template <class Input>
std::optional<ShowFile> parseFrom(Input&& input) {
    ShowFile streamed;
    std::vector<Json::ListSink> sinks;
    eachList([&]<class T>(const char* key, ListOf<T> list) {
        std::optional<std::vector<T>>& into = streamed.*list;
        sinks.push_back({key, [&into] { into.emplace(); },
                         [&into](nlohmann::json&& element) { into->push_back(Json::as<T>(element)); }});
    });
    const nlohmann::json document = Json::parseStreaming(std::forward<Input>(input), sinks);
    if (document.is_discarded()) return std::nullopt;
    ShowFile show;
    try {
        show = readHead(document);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    // A list read element by element is absent from the tree; one still in it was last given
    // as something else (null) and counts as that.
    eachList([&]<class T>(const char* key, ListOf<T> list) {
        if (!document.contains(key)) show.*list = std::move(streamed.*list);
    });
    return show;
}

}  // namespace

void to_json(nlohmann::json& json, const ShowFile& show) {
    writeHead(json, show);
    eachList([&]<class T>(const char* key, ListOf<T> list) {
        if (std::string_view(key) != "faderCues" && show.*list && !(show.*list)->empty()) json[key] = Json::encode(*(show.*list));
    });
}

void from_json(const nlohmann::json& json, ShowFile& show) { show = readHead(json); }

namespace ShowFileJson {

std::optional<ShowFile> parse(std::istream& input) { return parseFrom(input); }

std::optional<ShowFile> parse(std::string_view text) { return parseFrom(text); }

std::string encode(const ShowFile& show) {
    nlohmann::json head;
    writeHead(head, show);
    Json::ObjectWriter writer(head);
    eachList([&]<class T>(const char* key, ListOf<T> list) {
        if (std::string_view(key) == "faderCues" || !(show.*list) || (show.*list)->empty()) return;
        writer.array(key, *(show.*list), [](const T& element) { return Json::encode(element); });
    });
    return std::move(writer).finish();
}

}  // namespace ShowFileJson

}  // namespace tickwell
