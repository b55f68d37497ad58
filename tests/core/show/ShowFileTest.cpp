/*
 * Checks how a show is read from and written to its JSON file. The decoding cases rest on a pair
 * that must change together: currentFile, the text, and currentFileValue(), the value it stands
 * for. edited() alters one place in the text, and the test then expects either no show at all or
 * the value with a matching change. Further tests convert old fader cues to points, write shows
 * and read them back, and read from disk, where a pipe, a file that stays held or a stop request
 * must end the read. A failed read gives std::nullopt rather than a partial show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FileLease.hpp"
#include "Fifo.hpp"
#include "TempDir.hpp"
#include "faders/FaderPoints.hpp"
#include "show/ShowFile.hpp"

namespace tickwell {
namespace {

using nlohmann::json;

// Dereferences the parsed result unchecked, so pass only well-formed literals.
UUID id(const char* text) { return *UUID::parse(text); }

// The strips with type 0 and idx 1 and 2, which the JSON text writes as {"type": 0, "idx": 1} in
// tracks and as "0/1" in the keys of the strip names.
constexpr FaderTrack ch1{0, 1, std::nullopt};
constexpr FaderTrack ch2{0, 2, std::nullopt};

// Every key written by hand, identifiers in lower case, nested setups with only some of their
// keys (they read the rest as defaults).
const char* const currentFile = R"({
  "version": 1,
  "cues": [
    {"id": "0b3c9d4e-1f20-4a31-8b42-c5d6e7f80912", "tc": {"h": 1, "m": 0, "s": 2, "f": 0},
     "scene": 2, "note": "Band on", "sceneName": "Intro"},
    {"id": "1c4d0e5f-2031-4b42-9c53-d6e7f8091a2b", "tc": {"h": 1, "m": 3, "s": 0, "f": 12},
     "scene": 1, "note": ""}
  ],
  "sceneNames": {"1": "Walk-in", "2": "Intro"},
  "sessionName": "Tour 2026",
  "outputRate": "29,97 DF",
  "offsetText": "00:00:10:00",
  "offsetNegative": true,
  "followLV1Order": true,
  "lv1SessionID": "LV1-SESSION-42",
  "faderPoints": [
    {"id": "2d5e1f60-3142-4c53-ad64-e7f8091a2b3c", "tc": {"h": 1, "m": 0, "s": 2, "f": 0},
     "track": {"type": 0, "idx": 1}, "level": -10.5}
  ],
  "faderNames": {"0/1": "Lead vocal", "0/2": "Guitar"},
  "muteCues": [
    {"id": "3e6f2071-4253-4d64-be75-f8091a2b3c4d", "tc": {"h": 1, "m": 0, "s": 5, "f": 0},
     "track": {"type": 0, "idx": 2}, "on": true}
  ],
  "faderSetup": {"latch": true, "fps": 30},
  "sceneFade": {"enabled": true, "defaultFade": 2.5},
  "levelTakes": [
    {"id": "4f703182-5364-4e75-8f86-091a2b3c4d5e", "start": 12.5, "rate": 10,
     "tracks": [{"type": 0, "idx": 1}], "data": ["AAEC"]}
  ],
  "audioWaves": [
    {"id": "50814293-6475-4f86-9097-1a2b3c4d5e6f", "name": "Click.wav",
     "take": {"id": "6192a3b4-7586-4097-a1a8-2b3c4d5e6f70", "start": 0, "rate": 50,
              "tracks": [{"type": 0, "idx": 0}], "data": ["AwQ="]},
     "lane": {"type": 0, "idx": 2}}
  ],
  "inputTakes": [
    {"id": "72a3b4c5-8697-41a8-b2b9-3c4d5e6f7081", "start": 0, "rate": 50,
     "tracks": [{"type": 0, "idx": 1}, {"type": 0, "idx": 2}], "data": ["BQ==", "Bg=="]}
  ]
})";

// The value of the text above, field by field. The byte lists are its Base64 decoded: "AAEC" is 0,
// 1, 2 and "AwQ=" is 3, 4. Identifiers are in upper case here and in lower case there, so equality
// also shows that letter case does not matter when they are read.
ShowFile currentFileValue() {
    ShowFile show;
    show.cues = {SceneCue(id("0B3C9D4E-1F20-4A31-8B42-C5D6E7F80912"), {1, 0, 2, 0}, 2, "Band on", "Intro"),
                 SceneCue(id("1C4D0E5F-2031-4B42-9C53-D6E7F8091A2B"), {1, 3, 0, 12}, 1, "")};
    show.sceneNames = {{1, "Walk-in"}, {2, "Intro"}};
    show.sessionName = "Tour 2026";
    // The file stores the rate as its label, "29,97 DF", with a decimal comma.
    show.outputRate = FrameRate::fps2997df;
    show.offsetText = "00:00:10:00";
    show.offsetNegative = true;
    show.followLV1Order = true;
    show.lv1SessionID = "LV1-SESSION-42";
    show.faderPoints = std::vector<FaderPoint>{{id("2D5E1F60-3142-4C53-AD64-E7F8091A2B3C"), {1, 0, 2, 0}, ch1, -10.5}};
    show.faderNames = std::map<std::string, std::string>{{"0/1", "Lead vocal"}, {"0/2", "Guitar"}};
    show.muteCues = std::vector<MuteCue>{{id("3E6F2071-4253-4D64-BE75-F8091A2B3C4D"), {1, 0, 5, 0}, ch2, true}};
    // Only the keys present in the text are set; the others stay at the defaults that reading has
    // to fill in.
    FaderSetup setup;
    setup.latch = true;
    setup.fps = 30;
    show.faderSetup = setup;
    SceneFadeSetup fade;
    fade.enabled = true;
    fade.defaultFade = 2.5;
    show.sceneFade = fade;
    show.levelTakes = std::vector<LevelTake>{
        {id("4F703182-5364-4E75-8F86-091A2B3C4D5E"), 12.5, 10, {ch1}, {LevelBytes({0, 1, 2})}}};
    show.audioWaves = std::vector<AudioWave>{
        {id("50814293-6475-4F86-9097-1A2B3C4D5E6F"), "Click.wav",
         LevelTake{id("6192A3B4-7586-4097-A1A8-2B3C4D5E6F70"), 0, 50, {AudioWave::track}, {LevelBytes({3, 4})}}, ch2}};
    show.inputTakes = std::vector<LevelTake>{
        {id("72A3B4C5-8697-41A8-B2B9-3C4D5E6F7081"), 0, 50, {ch1, ch2}, {LevelBytes({5}), LevelBytes({6})}}};
    return show;
}

// The hand-written file with one value replaced, or removed when `value` is none.
std::string edited(const char* pointer, const std::optional<json>& value) {
    // Parsing the text anew on each call keeps the edit of one case out of the next.
    json document = json::parse(currentFile);
    const json::json_pointer at(pointer);
    if (value) {
        // Assigning through a pointer also adds what is not there yet: "/faderSetup/write" makes a
        // new key, and "/audioWaves/0/take/tracks/1" appends a second element to an array of one.
        document[at] = *value;
    } else if (json& parent = document[at.parent_pointer()]; parent.is_array()) {
        // Arrays erase by position and objects by key, so the last part of the pointer is turned
        // into a number only for arrays.
        parent.erase(std::stoul(at.back()));
    } else {
        parent.erase(at.back());
    }
    return document.dump();
}

// The smallest file the reader accepts, with `extra` keys added.
std::string minimalFile(const json& extra = json::object()) {
    json document = {{"version", 1}, {"cues", json::array()}, {"sceneNames", json::object()},
                     {"offsetText", "00:00:00:00"}, {"offsetNegative", false}};
    // Keys in `extra` replace those of the same name, which is how a test puts its own rows in
    // place of the empty cues array.
    document.update(extra);
    return document.dump();
}

// A row without a sceneName. The time and note are the same in each row made here, so only the
// identifier and the scene tell rows apart.
json cueJson(const char* id, int scene) {
    return {{"id", id}, {"tc", Timecode{1, 0, 0, 0}}, {"scene", scene}, {"note", ""}};
}

TEST(ShowFile, ReadsAHandWrittenCurrentFile) { EXPECT_EQ(ShowFile::decode(currentFile), currentFileValue()); }

TEST(ShowFile, ReadsTheSmallestFileWithEveryOptionalAbsent) {
    // Only the offset text is set on a default ShowFile, so the comparison also pins the other
    // defaults, such as version 1 and a follow switch that is off.
    ShowFile expected;
    expected.offsetText = "00:00:00:00";
    EXPECT_EQ(ShowFile::decode(minimalFile()), expected);
}

TEST(ShowFile, RefusesWhatIsNotAShowAsAWhole) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each edited case breaks one thing in a file that otherwise reads, so the refusal can only
    // come from that. Rows are held to a harder rule than fader points: hour 24 in a row refuses
    // the show, while hour 30 in a point only drops the point. In a JSON pointer ~1 stands for a
    // slash, so "/faderNames/0~11" names the key "0/1". The nested member has an unknown key,
    // which alone would be ignored; its depth is what refuses the file.
    const Case cases[] = {
        {"empty bytes", ""},
        {"text that is not JSON", "Scene list\n1 Intro\n"},
        {"a cut-off document", std::string(currentFile).substr(0, 200)},
        {"an array", "[]"},
        {"no version", edited("/version", std::nullopt)},
        {"no cues", edited("/cues", std::nullopt)},
        {"no scene names", edited("/sceneNames", std::nullopt)},
        {"no offset text", edited("/offsetText", std::nullopt)},
        {"no offset sign", edited("/offsetNegative", std::nullopt)},
        {"a null offset sign", edited("/offsetNegative", json(nullptr))},
        {"a fractional version", edited("/version", json(1.5))},
        {"a version as text", edited("/version", json("1"))},
        {"the offset sign as a number", edited("/offsetNegative", json(0))},
        {"the offset as a number", edited("/offsetText", json(10))},
        {"cues as an object", edited("/cues", json::object())},
        {"a row without a note", edited("/cues/1/note", std::nullopt)},
        {"scene names keyed by text", edited("/sceneNames", json{{"one", "Walk-in"}})},
        {"a scene name as a number", edited("/sceneNames/1", json(1))},
        {"an output rate as a number", edited("/outputRate", json(25))},
        {"follow as text", edited("/followLV1Order", json("yes"))},
        {"a session name as a number", edited("/sessionName", json(42))},
        {"a strip name as a number", edited("/faderNames/0~11", json(3))},
        {"fader points as an object", edited("/faderPoints", json::object())},
        {"a fader point without a level", edited("/faderPoints/0/level", std::nullopt)},
        {"a mute cue with a text switch", edited("/muteCues/0/on", json("on"))},
        {"a fader setup as an array", edited("/faderSetup", json::array())},
        {"a scene fade with a text default", edited("/sceneFade/defaultFade", json("2.5"))},
        {"a level take with bytes that are not Base64", edited("/levelTakes/0/data/0", json("#"))},
        {"a row at an hour past the day", edited("/cues/1/tc/h", json(24))},
        {"a row at scene 0", edited("/cues/1/scene", json(0))},
        {"a row beyond the table's highest scene", edited("/cues/1/scene", json(100001))},
        {"a row marked with scene 0", edited("/cues/0/markScene", json(0))},
        {"a member nested 100,000 deep",
         std::string(currentFile).insert(1, "\"deep\": " + std::string(100'000, '[') + std::string(100'000, ']') + ", ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShowFile::decode(c.bytes), std::nullopt);
    }
}

// Rows name console scene numbers, which go well beyond the 128 that MIDI can recall; the
// program writes such rows itself, so they must read back.
TEST(ShowFile, KeepsRowsOfSceneNumbersBeyond128) {
    // 100000 is the highest number accepted: one more, 100001, refuses the whole show in the test
    // before this one.
    for (const int scene : {128, 129, 5000, 100000}) {
        SCOPED_TRACE(scene);
        const auto show = ShowFile::decode(edited("/cues/1/scene", json(scene)));
        // Ends the test on a refused file, since the next line dereferences the show.
        ASSERT_TRUE(show);
        EXPECT_EQ(show->cues[1].scene, scene);
    }
}

// Each case changes one value of the hand-written file; the show read differs from the
// expected one only as `expect` says.
TEST(ShowFile, ReadsTolerableValuesAsTheirMeaning) {
    struct Case {
        const char* what;
        const char* pointer;
        std::optional<json> value;
        // Changes the expected show in place. A plain function pointer is enough, as the lambdas
        // capture nothing.
        void (*expect)(ShowFile&);
    };
    // Absent, null and empty do not mean the same for each key. An empty list of fader points or
    // mute cues reads as none, while empty strip names or level takes read as present but empty. A
    // list whose only entry is dropped as unusable also stays present and empty, hence clear() and
    // not reset(). An output rate with an unknown label reads as no rate, whereas one of the wrong
    // type refuses the file.
    const Case cases[] = {
        {"a later version like the first", "/version", json(7), [](ShowFile& s) { s.version = 7; }},
        {"no session name", "/sessionName", std::nullopt, [](ShowFile& s) { s.sessionName.reset(); }},
        {"a null session name", "/sessionName", json(nullptr), [](ShowFile& s) { s.sessionName.reset(); }},
        {"a null output rate", "/outputRate", json(nullptr), [](ShowFile& s) { s.outputRate.reset(); }},
        {"a plain output rate", "/outputRate", json("25"), [](ShowFile& s) { s.outputRate = FrameRate::fps25; }},
        {"an output rate with a point, no label", "/outputRate", json("29.97"), [](ShowFile& s) { s.outputRate.reset(); }},
        {"an output rate of a later version", "/outputRate", json("59,94"), [](ShowFile& s) { s.outputRate.reset(); }},
        {"no follow switch", "/followLV1Order", std::nullopt, [](ShowFile& s) { s.followLV1Order = false; }},
        {"follow switched off", "/followLV1Order", json(false), [](ShowFile& s) { s.followLV1Order = false; }},
        {"a null session", "/lv1SessionID", json(nullptr), [](ShowFile& s) { s.lv1SessionID.reset(); }},
        {"no fader points", "/faderPoints", std::nullopt, [](ShowFile& s) { s.faderPoints.reset(); }},
        {"empty fader points", "/faderPoints", json::array(), [](ShowFile& s) { s.faderPoints.reset(); }},
        {"empty mute cues", "/muteCues", json::array(), [](ShowFile& s) { s.muteCues.reset(); }},
        {"null mute cues", "/muteCues", json(nullptr), [](ShowFile& s) { s.muteCues.reset(); }},
        {"empty strip names", "/faderNames", json::object(), [](ShowFile& s) { s.faderNames.emplace(); }},
        {"empty level takes", "/levelTakes", json::array(), [](ShowFile& s) { s.levelTakes.emplace(); }},
        {"a null fader setup", "/faderSetup", json(nullptr), [](ShowFile& s) { s.faderSetup.reset(); }},
        {"a scene name of an impossible scene", "/sceneNames/0", json("Ghost"), [](ShowFile&) {}},
        {"an unknown key at the top", "/lightingCues", json::array({1, 2}), [](ShowFile&) {}},
        {"an unknown key in a row", "/cues/0/colour", json("red"), [](ShowFile&) {}},
        {"an insane fader point", "/faderPoints/0/tc/h", json(30), [](ShowFile& s) { s.faderPoints->clear(); }},
        {"a mute cue on an unknown strip kind", "/muteCues/0/track/type", json(99),
         [](ShowFile& s) { s.muteCues->clear(); }},
        {"a level take faster than 50 columns", "/levelTakes/0/rate", json(51),
         [](ShowFile& s) { s.levelTakes->clear(); }},
        {"an audio wave of two tracks", "/audioWaves/0/take/tracks/1", json{{"type", 0}, {"idx", 1}},
         [](ShowFile& s) { s.audioWaves->clear(); }},
        {"an input take with one byte string missing", "/inputTakes/0/data/1", std::nullopt,
         [](ShowFile& s) { s.inputTakes->clear(); }},
        {"a fader setup that writes to an impossible strip", "/faderSetup/write",
         json::parse(R"([{"type": 99, "idx": 1}])"), [](ShowFile&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built afresh for each case, because the change made by one must not carry over to the
        // next.
        ShowFile expected = currentFileValue();
        c.expect(expected);
        EXPECT_EQ(ShowFile::decode(edited(c.pointer, c.value)), expected);
    }
}

TEST(ShowFile, GivesARepeatedRowIdAFreshIdAndKeepsBothRows) {
    const char* const shared = "0B3C9D4E-1F20-4A31-8B42-C5D6E7F80912";
    // The first two rows share an identifier: the first keeps it and the second gets a new one.
    // The third shows that other rows keep theirs and that the new identifier does not collide
    // with them.
    const json cues =
        json::array({cueJson(shared, 1), cueJson(shared, 2), cueJson("1c4d0e5f-2031-4b42-9c53-d6e7f8091a2b", 3)});
    const auto show = ShowFile::decode(minimalFile({{"cues", cues}}));
    ASSERT_TRUE(show);
    ASSERT_EQ(show->cues.size(), 3u);
    EXPECT_EQ(show->cues[0].id, id(shared));
    EXPECT_NE(show->cues[1].id, id(shared));
    EXPECT_NE(show->cues[1].id, show->cues[2].id);
    EXPECT_EQ(show->cues[1].scene, 2);
    EXPECT_EQ(show->cues[2].id, id("1C4D0E5F-2031-4B42-9C53-D6E7F8091A2B"));
}

// A fader point without its identifier, for comparing converted points whose identifiers the tests
// do not fix.
struct PointAt {
    Timecode tc;
    FaderTrack track;
    double level;
    friend bool operator==(const PointAt&, const PointAt&) = default;
};

std::vector<PointAt> withoutIDs(const std::vector<FaderPoint>& points) {
    // Keeps the order of the points, so a comparison also checks how they were sorted.
    std::vector<PointAt> list;
    for (const FaderPoint& p : points) list.push_back({p.tc, p.track, p.level});
    return list;
}

// Older shows stored fader moves as cues; they become points drawing the same line, counted at
// 25 frames per second whatever the show's rate, placed after the stored points at equal times,
// and cleaned with them.
TEST(ShowFile, ConvertsLegacyFaderCuesAt25FramesAfterTheStoredPoints) {
    // The first stored point is on ch2 and shares its time, 1 s, with an old cue on ch1. Sorting
    // by track would put ch1 first, so this pair shows that stored points lead at equal times.
    const json stored = json::parse(R"([
      {"id": "2d5e1f60-3142-4c53-ad64-e7f8091a2b3c", "tc": {"h": 0, "m": 0, "s": 1, "f": 0},
       "track": {"type": 0, "idx": 2}, "level": -5},
      {"id": "3e6f2071-4253-4d64-be75-f8091a2b3c4d", "tc": {"h": 0, "m": 0, "s": 9, "f": 0},
       "track": {"type": 0, "idx": 2}, "level": 500}
    ])");
    // The second cue fades, so it takes two points: one at 2 s that repeats the level 0 in force
    // until then, and one at 2 s and 10 frames (0.4 × 25) with the new level -20. Without the
    // first of them the line would already slope down from 1 s on.
    const json legacy = json::parse(R"([
      {"id": "4f703182-5364-4e75-8f86-091a2b3c4d5e", "tc": {"h": 0, "m": 0, "s": 1, "f": 0},
       "track": {"type": 0, "idx": 1}, "level": 0, "fade": 0, "note": ""},
      {"id": "50814293-6475-4f86-9097-1a2b3c4d5e6f", "tc": {"h": 0, "m": 0, "s": 2, "f": 0},
       "track": {"type": 0, "idx": 1}, "level": -20, "fade": 0.4, "note": ""},
      {"id": "6192a3b4-7586-4097-a1a8-2b3c4d5e6f70", "tc": {"h": 25, "m": 0, "s": 0, "f": 0},
       "track": {"type": 0, "idx": 1}, "level": -40, "fade": 0, "note": ""}
    ])");
    const auto show =
        ShowFile::decode(minimalFile({{"faderPoints", stored}, {"faderCues", legacy}, {"faderSetup", {{"fps", 30}}}}));
    ASSERT_TRUE(show);
    // The old cues are gone after the conversion, so the moves live in the point list alone.
    EXPECT_EQ(show->faderCues, std::nullopt);
    ASSERT_TRUE(show->faderPoints);
    // The 0.4 s fade ends ten frames after 2 s at 25 frames per second (twelve at 30); the level
    // above the top is clamped and the cue past the day dropped.
    const std::vector<PointAt> expected = {
        {{0, 0, 1, 0}, ch2, -5},  {{0, 0, 1, 0}, ch1, 0}, {{0, 0, 2, 0}, ch1, 0},
        {{0, 0, 2, 10}, ch1, -20}, {{0, 0, 9, 0}, ch2, 10},
    };
    EXPECT_EQ(withoutIDs(*show->faderPoints), expected);
    // The stored point keeps its own identifier through the merge.
    EXPECT_EQ(show->faderPoints->front().id, id("2D5E1F60-3142-4C53-AD64-E7F8091A2B3C"));
}

TEST(ShowFile, LegacyFaderCuesAloneBecomeThePointList) {
    const json legacy = json::parse(R"([
      {"id": "4f703182-5364-4e75-8f86-091a2b3c4d5e", "tc": {"h": 0, "m": 0, "s": 1, "f": 5},
       "track": {"type": 0, "idx": 1}, "level": -3, "fade": 0, "note": "scene"}
    ])");
    // A cue with no fade and no earlier level on its strip gives a single point at its own time,
    // here 1 s and 5 frames.
    const auto show = ShowFile::decode(minimalFile({{"faderCues", legacy}}));
    ASSERT_TRUE(show && show->faderPoints);
    EXPECT_EQ(withoutIDs(*show->faderPoints), (std::vector<PointAt>{{{0, 0, 1, 5}, ch1, -3}}));
    // Nothing left to convert reads as no points at all.
    EXPECT_EQ(ShowFile::decode(minimalFile({{"faderCues", json::array()}}))->faderPoints, std::nullopt);
}

TEST(ShowFile, WritesTheHandWrittenFileWithUpperCaseIdentifiers) {
    // Compared as parsed JSON, so the order of keys and the spacing of the output do not count.
    const json written = json::parse(currentFileValue().encode());
    json expected = json::parse(currentFile);
    // The setups are written whole.
    expected["faderSetup"] = currentFileValue().faderSetup.value();
    expected["sceneFade"] = currentFileValue().sceneFade.value();
    // These pointers cover each identifier in the text, including that of the take nested in the
    // audio wave. An identifier added to the text needs a pointer here, or the comparison fails on
    // its letter case.
    for (const char* pointer : {"/cues/0/id", "/cues/1/id", "/faderPoints/0/id", "/muteCues/0/id", "/levelTakes/0/id",
                                "/audioWaves/0/id", "/audioWaves/0/take/id", "/inputTakes/0/id"}) {
        // get_ref refers to the string inside the document, so the change to upper case happens in
        // place.
        auto& text = expected[json::json_pointer(pointer)].get_ref<std::string&>();
        // std::toupper is undefined for negative values other than EOF, hence the unsigned char
        // parameter.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    }
    EXPECT_EQ(written, expected);
}

TEST(ShowFile, LeavesOutWhatIsAbsentEmptyOrDefault) {
    ShowFile show;
    show.offsetText = "00:00:00:00";
    // The old cue list is left out even when it holds a cue, unlike the lists below, which are
    // left out here because they are empty.
    show.faderCues = std::vector<FaderCue>{{UUID::random(), {0, 0, 1, 0}, ch1, -10, 0, ""}};
    show.faderPoints.emplace();
    show.faderNames.emplace();
    show.muteCues.emplace();
    show.faderSetup = FaderSetup{};
    // A setup that differs from the default only in its frame rate is treated as default: the 24
    // is not written, and the show reads back with no setup at all.
    show.faderSetup->fps = 24;
    show.sceneFade = SceneFadeSetup{};
    show.levelTakes.emplace();
    show.audioWaves.emplace();
    show.inputTakes.emplace();
    // Nothing beyond the five keys of the smallest file may appear in the output.
    EXPECT_EQ(json::parse(show.encode()), json::parse(minimalFile()));

    const auto read = ShowFile::decode(show.encode());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->faderSetup, std::nullopt);
    EXPECT_FALSE(read->followLV1Order);
}

TEST(ShowFile, WritesAFaderSetupThatDiffersInMoreThanItsRate) {
    ShowFile show;
    show.faderSetup = FaderSetup{};
    show.faderSetup->fps = 24;
    // With this second difference the setup is written, and the rate of 24 goes along with it.
    show.faderSetup->writeNew = true;
    const json written = json::parse(show.encode());
    ASSERT_TRUE(written.contains("faderSetup"));
    EXPECT_EQ(written["faderSetup"]["fps"], 24);
    EXPECT_EQ(ShowFile::decode(show.encode())->faderSetup, show.faderSetup);
}

TEST(ShowFile, ReadsBackWhatItWrites) {
    const ShowFile show = currentFileValue();
    EXPECT_EQ(ShowFile::decode(show.encode()), show);
}

TEST(ShowFile, ReadsAFileFromDiskAndNothingFromAMissingOne) {
    testkit::TempDir folder;
    const std::filesystem::path file = folder / "Tour.tbtickwell";
    // Larger than one read block, so the file is read across several.
    ShowFile show = currentFileValue();
    // 100,000 bytes become 133,336 Base64 characters, in 33,334 groups of four.
    show.levelTakes->front().data.front() = LevelBytes(std::vector<std::uint8_t>(100000, 7));
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(file, std::ios::binary) << show.encode();

    EXPECT_EQ(ShowFile::read(file), show);
    EXPECT_EQ(ShowFile::read(folder / "Missing.tbtickwell"), std::nullopt);
    // A path that exists but is a folder reads as none too.
    EXPECT_EQ(ShowFile::read(folder.path()), std::nullopt);
}

TEST(ShowFile, RefusesANamedPipeWithoutWaitingForAWriter) {
    testkit::TempDir folder;
    const testkit::Fifo fifo(folder / "Pipe.tbtickwell");
    ASSERT_TRUE(fifo.made());
    // Starts out as a full show, so finding std::nullopt afterwards proves that the read returned
    // and gave no show.
    std::optional<ShowFile> read = currentFileValue();
    // Opening a pipe for reading normally blocks until some program opens it for writing, so the
    // call runs under a time limit.
    EXPECT_TRUE(fifo.returnsWithin([&] { read = ShowFile::read(fifo.path()); }));
    EXPECT_EQ(read, std::nullopt);
}

// A show file another program holds with a lease (a file server's client) fails after a short
// wait rather than holding the window for most of a minute; one let go of meanwhile is read.
TEST(ShowFile, AFileAnotherProgramHoldsFailsAfterAShortWaitUnlessLetGoOf) {
    testkit::TempDir folder;
    const std::filesystem::path file = folder / "Tour.tbtickwell";
    std::ofstream(file, std::ios::binary) << currentFileValue().encode();
    {
        // Held until the end of this block without being let go of, so the read has to give up by
        // itself.
        testkit::FileLease lease(file);
        // Where leases are not to be had the whole test is skipped, which is why the second lease
        // further down can be asserted.
        if (!lease.available()) GTEST_SKIP() << lease.why();
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(ShowFile::read(file), std::nullopt);
        // The 5 s are an upper bound for the test, not the length of the wait itself.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    }
    const std::filesystem::path other = folder / "Encore.tbtickwell";
    std::ofstream(other, std::ios::binary) << currentFileValue().encode();
    testkit::FileLease lease(other);
    ASSERT_TRUE(lease.available()) << lease.why();
    // Declared after the lease and so destroyed before it: the jthread joins in its destructor
    // while the lease still exists.
    const std::jthread holder = lease.letGoWhenAsked();
    EXPECT_EQ(ShowFile::read(other), currentFileValue());
}

// Everything but the long lists is copied: putting them back gives the show again.
TEST(ShowFile, WithoutItsListsAShowKeepsEverythingElse) {
    const ShowFile show = currentFileValue();
    ShowFile head = show.withoutLists();
    // An optional counts as true when it holds a value, even an empty list, so any one of the six
    // left behind fails this check.
    EXPECT_FALSE(head.faderPoints || head.muteCues || head.levelTakes || head.audioWaves || head.inputTakes || head.faderCues);
    // Five lists are put back and not six, because this show has no old fader cues and faderCues
    // is none on both sides.
    head.faderPoints = show.faderPoints;
    head.muteCues = show.muteCues;
    head.levelTakes = show.levelTakes;
    head.audioWaves = show.audioWaves;
    head.inputTakes = show.inputTakes;
    EXPECT_EQ(head, show);
}

// A show of many points, read as it is parsed, block by block: the read says how far it got,
// can be stopped, and a damaged point near the end still refuses the whole show.
TEST(ShowFile, AShowOfManyPointsIsReadBlockByBlockAndCanBeStopped) {
    testkit::TempDir folder;
    ShowFile show = currentFileValue();
    std::vector<FaderPoint> points;
    // The points lie 13 frames apart at 25 frames per second, from 01:00:00:00 (frame 90000) to
    // 03:53:19:12 (frame 349987), so no two share a time and none passes the end of the day. Each
    // of the 40 tracks gets 500 of them.
    for (int i = 0; i < 20'000; ++i) {
        points.emplace_back(UUID::random(), Timecode::fromFrameNumber(90000 + i * 13, FrameRate::fps25), FaderTrack{0, i % 40}, -20);
    }
    // Cleaned before writing because reading cleans the list as well; otherwise the show read
    // could differ from this one in form alone.
    show.faderPoints = FaderPoints::cleaned(points);
    const std::filesystem::path file = folder / "Tour.tbtickwell";
    const std::string text = show.encode();
    std::ofstream(file, std::ios::binary) << text;

    // Collects the byte counts passed to the callback, whose return value of true lets the read go
    // on.
    std::vector<std::uint64_t> told;
    EXPECT_EQ(ShowFile::read(file, [&](std::uint64_t bytes) {
                  told.push_back(bytes);
                  return true;
              }),
              show);
    // The stop test below depends on this: it ends the read at the second block, and with only two
    // blocks nothing would be left unread.
    ASSERT_GT(told.size(), 2u) << "read in one block";
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    // The last count equals the file size, so the counts are running totals and not the sizes of
    // single blocks.
    EXPECT_EQ(told.back(), text.size());

    int blocks = 0;
    // The first call compares 1 < 2 and goes on, the second 2 < 2 and stops. A stopped read gives
    // no show, even though the part it had parsed was sound.
    EXPECT_EQ(ShowFile::read(file, [&](std::uint64_t) { return ++blocks < 2; }), std::nullopt);
    EXPECT_EQ(blocks, 2) << "the read went on after it was stopped";

    json damaged = json::parse(text);
    // Index 19,000 of 20,000 lies behind 95 percent of the points, so a reader that parses as it
    // goes has already accepted those when it meets the bad level and must still give them up.
    damaged["faderPoints"][19'000]["level"] = "loud";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged.dump();
    // Reading from disk and decoding from memory must agree on the refusal.
    EXPECT_EQ(ShowFile::read(file), std::nullopt);
    EXPECT_EQ(ShowFile::decode(damaged.dump()), std::nullopt);
}

}  // namespace
}  // namespace tickwell
