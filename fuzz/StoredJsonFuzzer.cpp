#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "faders/FaderSetup.hpp"
#include "faders/SceneFadeSetup.hpp"
#include "ltcfile/LTCFileRow.hpp"
#include "scenes/SceneCue.hpp"
#include "support/Json.hpp"
#include "support/JsonParse.hpp"
#include "waves/AudioWave.hpp"
#include "waves/LevelTake.hpp"

// What every stored JSON form must survive: any bytes from a file are refused or read, never
// crash; what is read is written in a form that reads back as the same value, and writing that
// again gives the same text (a show saved twice does not drift). Built once per form, chosen by
// STORED_FORM.

using namespace tickwell;

namespace {

namespace Forms {
using SceneTable = std::vector<SceneCue>;
using FaderSetup = tickwell::FaderSetup;
using SceneFadeSetup = tickwell::SceneFadeSetup;
using LevelTakes = std::vector<LevelTake>;
using AudioWaves = std::vector<AudioWave>;
using LTCFileList = std::vector<LTCFileRow>;
}  // namespace Forms

// As the program writes each form; the file list keeps its keys in order, and bytes that are not
// UTF-8 are replaced rather than losing the whole list.
template <class T>
std::string stored(const T& value) {
    if constexpr (std::is_same_v<T, Forms::LTCFileList>) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const LTCFileRow& row : value) list.push_back(row);
        return list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    } else {
        return Json::encode(value).dump();
    }
}

template <class T>
std::optional<T> decode(const std::string& text) {
    const nlohmann::json document = Json::parse(text);
    if (document.is_discarded()) return std::nullopt;
    try {
        return Json::as<T>(document);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Form = Forms::STORED_FORM;
    const auto value = decode<Form>(std::string(reinterpret_cast<const char*>(data), size));
    if (!value) return 0;
    const std::string text = stored(*value);
    const auto again = decode<Form>(text);
    if (!again || !(*again == *value) || stored(*again) != text) std::abort();
    return 0;
}
