/*
 * Converts a row of the LTC file list to and from JSON, passing start and length through as
 * unparsed text.
 */
#include "ltcfile/LTCFileRow.hpp"

#include <nlohmann/json.hpp>

#include "support/Json.hpp"

namespace tickwell {

void to_json(nlohmann::ordered_json& json, const LTCFileRow& row) {
    json = nlohmann::ordered_json{{"id", row.id.text()}, {"name", row.name}, {"start", row.start}, {"length", row.length}};
}

void from_json(const nlohmann::json& json, LTCFileRow& row) {
    // The values are positional and three are strings, so a swapped pair would still compile.
    row = LTCFileRow{Json::read<UUID>(json, "id"), Json::read<std::string>(json, "name"),
                     Json::read<std::string>(json, "start"), Json::read<std::string>(json, "length")};
}

}  // namespace tickwell
