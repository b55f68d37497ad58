#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "support/UUID.hpp"

namespace tickwell {

// One song of the LTC file list. Start and length stay the texts the user typed, so an invalid
// entry is kept (and only blocks making the files) instead of being lost.
struct LTCFileRow {
    UUID id;             // unique in the list; also the key of the row's status
    std::string name;    // the start of the file name
    std::string start;   // normally hh:mm:ss:ff
    std::string length;  // s, m:ss or h:mm:ss

    friend bool operator==(const LTCFileRow&, const LTCFileRow&) = default;
};

// Stored form: {"id","name","start","length"} in that order, all four required.
void to_json(nlohmann::ordered_json& json, const LTCFileRow& row);
void from_json(const nlohmann::json& json, LTCFileRow& row);

}  // namespace tickwell
