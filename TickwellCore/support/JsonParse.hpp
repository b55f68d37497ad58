#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace tickwell::Json {

// Stored and outside documents never nest deeper than this; the show file, the deepest of them,
// uses six levels. Deeper nesting is refused before anything walks the tree recursively (copying,
// writing out and decoding recurse once a level, and a file of nested brackets would overflow the
// stack).
inline constexpr int maxDepth = 32;

// `text` parsed as one JSON document; discarded (`is_discarded()`) when it is no JSON or nests
// deeper than `maxDepth`.
nlohmann::json parse(std::string_view text);

}  // namespace tickwell::Json
