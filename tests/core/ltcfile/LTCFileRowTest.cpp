/*
 * Checks that a row of text fields survives a trip through JSON and that damaged stored data is
 * refused. Each case starts from the same constant row, serialises it, alters the parsed object
 * where needed and reads it back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ltcfile/LTCFileRow.hpp"

namespace tickwell {
namespace {

const LTCFileRow row{*UUID::parse("0B4C3F0E-7D3A-4E43-9A51-2C1E0A9F6B11"), "Song 1", "01:00:00:00", "5:00"};

TEST(LTCFileRow, StoresItsFourFieldsInOrder) {
    // ordered_json keeps insertion order, while plain json sorts its keys, so the field order can
    // be checked only with the former.
    EXPECT_EQ(nlohmann::ordered_json(row).dump(),
              R"({"id":"0B4C3F0E-7D3A-4E43-9A51-2C1E0A9F6B11","name":"Song 1","start":"01:00:00:00","length":"5:00"})");
}

TEST(LTCFileRow, ReadsBackIgnoringOtherKeys) {
    auto json = nlohmann::json::parse(nlohmann::ordered_json(row).dump());
    json["colour"] = "red";
    EXPECT_EQ(json.get<LTCFileRow>(), row);
}

TEST(LTCFileRow, RefusesAStoredRowMissingAKeyOrOfAnotherType) {
    for (const char* key : {"id", "name", "start", "length"}) {
        auto json = nlohmann::json::parse(nlohmann::ordered_json(row).dump());
        json.erase(key);
        EXPECT_THROW(json.get<LTCFileRow>(), nlohmann::json::exception) << key;
    }
    auto json = nlohmann::json::parse(nlohmann::ordered_json(row).dump());
    json["length"] = 300;
    EXPECT_THROW(json.get<LTCFileRow>(), nlohmann::json::exception);
    json = nlohmann::json::parse(nlohmann::ordered_json(row).dump());
    // The value has the right JSON type but is no UUID, and that failure must also surface as a
    // JSON exception, so callers can catch one type.
    json["id"] = "not an id";
    EXPECT_THROW(json.get<LTCFileRow>(), nlohmann::json::exception);
}

}  // namespace
}  // namespace tickwell
