#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "show/ShowFile.hpp"

namespace tickwell {

// A show file the program has opened or saved, remembered with what it takes to offer it again
// for the session the console has open: the session it is bound to and its scene names.
struct KnownShow {
    std::string path;
    std::optional<std::string> sessionID;  // the show's "lv1SessionID"
    std::vector<std::string> names;        // distinct non-empty scene names, ascending by bytes

    friend bool operator==(const KnownShow&, const KnownShow&) = default;

    // How many shows the stored list keeps, most recently used first.
    static constexpr std::size_t maxCount = 200;

    // The entry for `show` stored at `path`.
    static KnownShow of(std::string path, const ShowFile& show);

    // The stored list: a UTF-8 JSON array of entries. Anything that does not decode as a whole
    // gives an empty list.
    static std::vector<KnownShow> decodeList(std::string_view bytes);
    // The first `maxCount` entries as a compact UTF-8 JSON array; text that is not UTF-8 is
    // stored with replacement characters.
    static std::string encodeList(std::span<const KnownShow> shows);
};

// Stored form: {"path", "names"} and "sessionID" when present.
void to_json(nlohmann::json& json, const KnownShow& show);
void from_json(const nlohmann::json& json, KnownShow& show);

}  // namespace tickwell
