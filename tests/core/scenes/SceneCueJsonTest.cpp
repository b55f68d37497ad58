/*
 * Fixes the stored JSON form of a scene row by converting between one complete sample text and the
 * equal value built in code. Reading, writing and a round trip are checked against that pair, and
 * the refusal cases damage a copy of the same text one member at a time. An absent optional and a
 * present but empty one are kept apart in both directions. Reading checks shape and type, while
 * the range of the values is left to isSane.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "scenes/SceneCue.hpp"
#include "support/Json.hpp"

namespace tickwell {
namespace {

using nlohmann::json;

// Holds each optional member at least once. The first extra time leaves its optionals out and the
// second has both, with a delay of 0, so absent and zero are both covered. A new stored member
// belongs here and in fullRowValue together, or the comparisons below fail.
const char* const fullRow = R"({
  "id": "0B3C9D4E-1F20-4A31-8B42-C5D6E7F80912",
  "tc": {"h": 1, "m": 2, "s": 3, "f": 4},
  "scene": 12,
  "note": "Band on",
  "sceneName": "Intro",
  "customName": "Opener",
  "noTime": false,
  "markScene": 11,
  "markName": "Old intro",
  "markNew": true,
  "delay": 5,
  "moreTimes": [
    {"id": "1C4D0E5F-2031-4B42-9C53-D6E7F8091A2B", "tc": {"h": 1, "m": 10, "s": 0, "f": 0}},
    {"id": "2D5E1F60-3142-4C53-AD64-E7F8091A2B3C", "tc": {"h": 1, "m": 20, "s": 0, "f": 12}, "delay": 0, "noTime": true}
  ],
  "collapsed": true
})";

SceneCue fullRowValue() {
    // Parsing an identifier may yield nothing, so dereferencing it relies on these literals being
    // well formed.
    SceneCue cue(*UUID::parse("0B3C9D4E-1F20-4A31-8B42-C5D6E7F80912"), {1, 2, 3, 4}, 12, "Band on", "Intro", "Opener");
    cue.noTime = false;
    cue.markScene = 11;
    cue.markName = "Old intro";
    cue.markNew = true;
    cue.delay = 5;
    cue.moreTimes = std::vector<CueTime>{
        {*UUID::parse("1C4D0E5F-2031-4B42-9C53-D6E7F8091A2B"), {1, 10, 0, 0}, std::nullopt, std::nullopt},
        {*UUID::parse("2D5E1F60-3142-4C53-AD64-E7F8091A2B3C"), {1, 20, 0, 12}, 0, true},
    };
    cue.collapsed = true;
    return cue;
}

TEST(SceneCueJson, ReadsEveryMemberOfAStoredRow) { EXPECT_EQ(json::parse(fullRow).get<SceneCue>(), fullRowValue()); }

TEST(SceneCueJson, WritesEveryPresentMemberAndReadsItBack) {
    const json written = fullRowValue();
    // Compares parsed values, not text, so the order of members and the spacing do not matter.
    EXPECT_EQ(written, json::parse(fullRow));
    EXPECT_EQ(json::parse(written.dump()).get<SceneCue>(), fullRowValue());
}

TEST(SceneCueJson, LeavesAbsentOptionalsOut) {
    // The id is given in lower case and expected in upper case, so writing settles on one spelling
    // whatever was read.
    const SceneCue cue(*UUID::parse("0b3c9d4e-1f20-4a31-8b42-c5d6e7f80912"), {0, 0, 2, 0}, 1, "");
    EXPECT_EQ(json(cue), json::parse(R"({"id": "0B3C9D4E-1F20-4A31-8B42-C5D6E7F80912",
                                         "tc": {"h": 0, "m": 0, "s": 2, "f": 0}, "scene": 1, "note": ""})"));
}

TEST(SceneCueJson, WritesFalseZeroAndEmptyValuesBecauseTheyArePresent) {
    // Each value set here would count as false or empty in a loose test. Writing must ask whether
    // the optional is present, or a delay of 0 would come back as no delay.
    SceneCue cue(UUID::random(), {}, 1, "");
    cue.sceneName = "";
    cue.noTime = false;
    cue.markNew = false;
    cue.delay = 0;
    cue.moreTimes = std::vector<CueTime>{};
    const json written = cue;
    EXPECT_EQ(written["sceneName"], "");
    EXPECT_EQ(written["noTime"], false);
    EXPECT_EQ(written["markNew"], false);
    EXPECT_EQ(written["delay"], 0);
    EXPECT_EQ(written["moreTimes"], json::array());
    EXPECT_EQ(written.get<SceneCue>(), cue);
}

TEST(SceneCueJson, ReadsMissingAndNullOptionalsAsAbsentAndIgnoresUnknownMembers) {
    // A null optional reads like a missing one, and the two members the row does not know cause no
    // failure. This lets rows with additional members still load.
    const SceneCue cue = json::parse(R"({
      "id": "0b3c9d4e-1f20-4a31-8b42-c5d6e7f80912", "tc": {"h": 9, "m": 0, "s": 0, "f": 0},
      "scene": 3, "note": "", "sceneName": null, "delay": null, "moreTimes": null,
      "fadeTime": 2.5, "colour": "red"
    })").get<SceneCue>();
    EXPECT_EQ(cue, SceneCue(*UUID::parse("0B3C9D4E-1F20-4A31-8B42-C5D6E7F80912"), {9, 0, 0, 0}, 3, ""));
}

// Each case changes one member of an otherwise valid row.
TEST(SceneCueJson, RefusesRowsWithAMissingRequiredMemberOrAWrongType) {
    // The pointer can reach into nested members, such as /moreTimes/0/id, so extra times are
    // damaged the same way as the row itself.
    struct Case {
        const char* what;
        json::json_pointer member;
        std::optional<json> value;  // none: remove the member
    };
    const Case cases[] = {
        {"no id", json::json_pointer("/id"), std::nullopt},
        {"no tc", json::json_pointer("/tc"), std::nullopt},
        {"no scene", json::json_pointer("/scene"), std::nullopt},
        {"no note", json::json_pointer("/note"), std::nullopt},
        {"a null note", json::json_pointer("/note"), json(nullptr)},
        {"an id that is no identifier", json::json_pointer("/id"), json("0B3C9D4E")},
        {"an id as a number", json::json_pointer("/id"), json(7)},
        {"a scene as text", json::json_pointer("/scene"), json("12")},
        {"a fractional scene", json::json_pointer("/scene"), json(12.5)},
        {"a scene as a boolean", json::json_pointer("/scene"), json(true)},
        {"a time as text", json::json_pointer("/tc"), json("01:02:03:04")},
        {"a time without frames", json::json_pointer("/tc"), json::parse(R"({"h": 1, "m": 2, "s": 3})")},
        {"a time with fractional frames", json::json_pointer("/tc/f"), json(4.5)},
        {"a note as a number", json::json_pointer("/note"), json(1)},
        {"a scene name as a number", json::json_pointer("/sceneName"), json(5)},
        {"noTime as a number", json::json_pointer("/noTime"), json(0)},
        {"markNew as text", json::json_pointer("/markNew"), json("true")},
        {"a fractional delay", json::json_pointer("/delay"), json(2.5)},
        {"a mark scene as text", json::json_pointer("/markScene"), json("11")},
        {"collapsed as a number", json::json_pointer("/collapsed"), json(1)},
        {"extra times as an object", json::json_pointer("/moreTimes"), json::object()},
        {"an extra time without an id", json::json_pointer("/moreTimes/0/id"), std::nullopt},
        {"an extra time without a time", json::json_pointer("/moreTimes/0/tc"), std::nullopt},
        {"an extra time with a delay as text", json::json_pointer("/moreTimes/1/delay"), json("5")},
        {"an extra time with noTime as a number", json::json_pointer("/moreTimes/1/noTime"), json(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed afresh for each case, so that an earlier change cannot be the reason a later case
        // throws.
        json stored = json::parse(fullRow);
        if (c.value) {
            stored[c.member] = *c.value;
        } else {
            // Removal has to go through the enclosing object: for /moreTimes/0/id that is the
            // first extra time, from which the key "id" is erased.
            stored[c.member.parent_pointer()].erase(c.member.back());
        }
        // The common base class accepts both a missing key and a wrong type, which the library
        // reports with different exceptions. It also means a malformed id must surface as a JSON
        // exception.
        EXPECT_THROW(stored.get<SceneCue>(), json::exception);
    }
}

TEST(SceneCueJson, ATableWithOneUnreadableRowFailsAsAWhole) {
    // The intact table loads first, so the later failure can only come from the erased note. One
    // bad row throws for the whole table instead of being skipped.
    json table = json::array({json::parse(fullRow), json::parse(fullRow)});
    EXPECT_EQ(Json::as<std::vector<SceneCue>>(table).size(), 2u);
    table[1].erase("note");
    EXPECT_THROW(Json::as<std::vector<SceneCue>>(table), json::exception);
}

TEST(SceneCueJson, ReadsRowsWithImpossibleValuesForTheCallerToRefuse) {
    json stored = json::parse(fullRow);
    // This number does not fit in 32 bits and must arrive unchanged, because a wrapped value could
    // look like a possible scene. Hour 24 is likewise read as it stands, and isSane then turns the
    // row down.
    stored["scene"] = 9000000000;
    stored["tc"]["h"] = 24;
    const SceneCue cue = stored.get<SceneCue>();
    EXPECT_EQ(cue.scene, 9000000000);
    EXPECT_FALSE(cue.isSane());
}

}  // namespace
}  // namespace tickwell
