#pragma once

#include <functional>
#include <istream>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

namespace tickwell::Json {

// A member of the top-level object whose array is taken element by element, not kept in the
// tree: `begin` runs when the member's array starts (again when the member is named twice, the
// last one counting), `element` with each element's own small tree as soon as it is complete.
// A sink that throws nlohmann::json::exception refuses the whole document.
struct ListSink {
    std::string key;
    std::function<void()> begin;
    std::function<void(nlohmann::json&& element)> element;
};

// One JSON document parsed as it is read, for stored documents of any size: the arrays of the
// members named by `lists` go to their sinks one element at a time, so the tree returned holds
// only the rest and the whole document is never a tree at once (a tree takes some ten times the
// bytes of its text). A listed member whose last value was an array is absent from the tree; one
// whose last value was something else (null, a number) is in it as that value. Nesting is
// checked as parse() checks it. The tree is discarded (`is_discarded()`) when the text is no
// JSON, nests deeper than `maxDepth` or a sink refused it; a failure of the stream itself
// (std::system_error) is thrown to the caller.
nlohmann::json parseStreaming(std::istream& input, std::span<const ListSink> lists);
nlohmann::json parseStreaming(std::string_view text, std::span<const ListSink> lists);

}  // namespace tickwell::Json
