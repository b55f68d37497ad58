/*
 * Turns lists of level takes and audio waves into JSON text and back. Both record types share one
 * pair of templates, and the named functions only pick the type. Decoding is strict about
 * structure but lenient about content: a malformed record rejects the whole list, an insane one is
 * merely dropped.
 */
#include "waves/WaveFiles.hpp"

#include <nlohmann/json.hpp>

#include "support/Json.hpp"
#include "support/JsonParse.hpp"

namespace tickwell::WaveFiles {

namespace {

// A file name that is no valid UTF-8 (Linux allows any bytes) is written with replacement
// characters rather than making the whole list unwritable.
template <class T>
std::string encodeList(const std::vector<T>& list) {
    return Json::encode(list).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class T>
std::optional<std::vector<T>> decodeList(std::string_view text, std::size_t* leftOut) {
    const nlohmann::json document = Json::parse(text);
    if (document.is_discarded() || !document.is_array()) return std::nullopt;
    std::vector<T> sane;
    try {
        for (const nlohmann::json& record : document) {
            T value = Json::as<T>(record);
            if (value.isSane()) sane.push_back(std::move(value));
        }
    } catch (const nlohmann::json::exception&) {
        // A throw midway discards the records already collected, so callers never get a partial
        // list.
        return std::nullopt;
    }
    // Five records with two insane give 2. The nullopt returns above leave the caller's variable
    // untouched.
    if (leftOut != nullptr) *leftOut = document.size() - sane.size();
    return sane;
}

}  // namespace

std::string encode(const std::vector<LevelTake>& takes) { return encodeList(takes); }
std::string encode(const std::vector<AudioWave>& waves) { return encodeList(waves); }

std::optional<std::vector<LevelTake>> decodeLevelTakes(std::string_view text, std::size_t* leftOut) {
    return decodeList<LevelTake>(text, leftOut);
}
std::optional<std::vector<AudioWave>> decodeAudioWaves(std::string_view text, std::size_t* leftOut) {
    return decodeList<AudioWave>(text, leftOut);
}

}  // namespace tickwell::WaveFiles
