#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "show/ShowFile.hpp"

// The show file's stored form read and written with its long lists (points, mute changes, level
// shapes, waveforms) taken one element at a time, so that a show never exists as one JSON tree.
namespace tickwell::ShowFileJson {

// The show as stored, not yet checked or cleaned; none when the text is no show of this form.
// A failure of the stream itself is thrown.
std::optional<ShowFile> parse(std::istream& input);
std::optional<ShowFile> parse(std::string_view text);

// Compact UTF-8 JSON, as to_json writes it.
std::string encode(const ShowFile& show);

}  // namespace tickwell::ShowFileJson
