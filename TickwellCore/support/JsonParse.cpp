#include "support/JsonParse.hpp"

namespace tickwell::Json {

using nlohmann::json;

namespace {

// Whether the arrays and objects of `text` nest deeper than `maxDepth`. Brackets inside strings
// do not count, so for every text the parser accepts this is exactly its nesting; any other text
// the parser refuses anyway.
bool nestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

nlohmann::json parse(std::string_view text) {
    // Counted in a scan of its own before the plain parse: the parser's callback form, the other
    // way to see the depth, scans each finished object's parent again and makes a long array of
    // objects take quadratic time.
    if (nestsTooDeep(text)) return json(json::value_t::discarded);
    return json::parse(text, nullptr, false);
}

}  // namespace tickwell::Json
