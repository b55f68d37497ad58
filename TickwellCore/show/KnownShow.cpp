/*
 * Builds the remembered entry for a show and converts lists of entries to and from JSON text.
 * `encodeList` and `decodeList` handle the whole list and reach `to_json` and `from_json` for the
 * single entries through the JSON library.
 */
#include "show/KnownShow.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "support/Json.hpp"
#include "support/JsonParse.hpp"

namespace tickwell {

KnownShow KnownShow::of(std::string path, const ShowFile& show) {
    std::vector<std::string> names;
    for (const auto& [scene, name] : show.sceneNames) {
        if (!name.empty()) names.push_back(name);
    }
    // Byte order, not the user's locale: the list must not change with the language.
    std::sort(names.begin(), names.end());
    // `unique` drops only adjacent duplicates, so it relies on the sort above.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return {std::move(path), show.lv1SessionID, std::move(names)};
}

std::vector<KnownShow> KnownShow::decodeList(std::string_view bytes) {
    const nlohmann::json document = Json::parse(bytes);
    if (document.is_discarded()) return {};
    try {
        return Json::as<std::vector<KnownShow>>(document);
    } catch (const nlohmann::json::exception&) {
        // One bad entry throws out of the conversion, so the good entries before it are lost too.
        return {};
    }
}

std::string KnownShow::encodeList(std::span<const KnownShow> shows) {
    nlohmann::json list = nlohmann::json::array();
    // `first` must not be asked for more than the span holds, hence the minimum: 3 shows give 3,
    // 250 give 200.
    for (const KnownShow& show : shows.first(std::min(shows.size(), maxCount))) list.push_back(show);
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void to_json(nlohmann::json& json, const KnownShow& show) {
    json = nlohmann::json{{"path", show.path}, {"names", show.names}};
    Json::writeOptional(json, "sessionID", show.sessionID);
}

void from_json(const nlohmann::json& json, KnownShow& show) {
    show = KnownShow{Json::read<std::string>(json, "path"), Json::readOptional<std::string>(json, "sessionID"),
                     Json::read<std::vector<std::string>>(json, "names")};
}

}  // namespace tickwell
