#include "support/JsonParse.hpp"

namespace tickwell::Json {

using nlohmann::json;

nlohmann::json parse(std::string_view text) {
    // The parser itself keeps its own stack; the callback only marks the document. Skipping the
    // deep value keeps the parse cheap, and the mark refuses the whole document.
    bool tooDeep = false;
    json document = json::parse(
        text,
        [&tooDeep](int depth, json::parse_event_t event, json&) {
            const bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
            if (opens && depth >= maxDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    if (tooDeep) return json(json::value_t::discarded);
    return document;
}

}  // namespace tickwell::Json
