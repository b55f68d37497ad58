/*
 * Checks the settings that turn a recalled scene into fader starts, and the scene levels they
 * hold. The settings are read from JSON and can be cleaned into a form within fixed limits. To
 * plan a recall, starts finds the scene by name or index and gives a start for each chosen strip
 * that has a level there, with the previous scene supplying the level it comes from. Lookup and
 * starts also work on settings that were not cleaned, and their results can then differ.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "AutomationTestSupport.hpp"
#include "ExpectEach.hpp"
#include "faders/SceneFadeSetup.hpp"

namespace tickwell {
namespace {

using nlohmann::json;
using testkit::channel1;
using testkit::channel1Pan;
using testkit::channel2;
using testkit::group1;
using testkit::inf;
using testkit::nan;

const FaderTrack channel3{FaderTrack::channel, 2};

SceneLevels scene(std::int64_t number, std::string name, std::vector<SceneLevel> levels) {
    return {number, std::move(name), std::move(levels)};
}

TEST(SceneLevels, FindTheFirstLevelOfAStrip) {
    const SceneLevels verse = scene(0, "Verse", {{channel1, -10}, {channel2, -5}, {channel1, 0}});
    EXPECT_EQ(verse.level(channel1), -10);
    EXPECT_EQ(verse.level(channel2), -5);
    EXPECT_EQ(verse.level(channel1Pan), std::nullopt);
}

TEST(SceneLevels, StoreNumberNameAndLevelsAndRefuseAnyMissing) {
    const SceneLevels verse = scene(4, "Verse", {{channel1, -10.5}, {group1, 0}});
    const json stored = verse;
    EXPECT_EQ(stored, json::parse(R"({"number":4,"name":"Verse","levels":[{"track":{"type":0,"idx":0},"db":-10.5},
        {"track":{"type":1,"idx":0},"db":0}]})"));
    EXPECT_EQ(json::parse(stored.dump()).get<SceneLevels>(), verse);
    testkit::expectStrictMembers<SceneLevels>(stored, {{"number", 4.5}, {"name", 4}, {"levels", json::object()}});
    testkit::expectStrictMembers<SceneLevel>(stored["levels"][0], {{"db", "-10.5"}, {"track", 0}});
    // NaN has no JSON form and the library would dump it as null, losing the level, so the
    // conversion must throw.
    EXPECT_THROW(json(SceneLevel{channel1, nan}), json::exception);
}

TEST(SceneFadeSetup, ReadsAnEmptyObjectAsTheDefaultAndWritesSixKeys) {
    EXPECT_EQ(json::object().get<SceneFadeSetup>(), SceneFadeSetup{});
    // The keys file and readAt are left out while unset; the other six are written even at their
    // defaults.
    EXPECT_EQ(json(SceneFadeSetup{}), json::parse(R"({"enabled":false,"scenes":[],"tracks":[],"safe":[],
        "defaultFade":3.0,"fades":{}})"));
}

// Gives every field a value other than its default. It must stay in step with fullSetup below,
// since the two are compared in both directions.
const char* const fullDocument = R"({
    "enabled": true,
    "file": "Show.emo",
    "readAt": 756000000.5,
    "scenes": [{"number": 0, "name": "Intro", "levels": [{"track": {"type": 0, "idx": 0}, "db": -10}]}],
    "tracks": [{"type": 0, "idx": 0}],
    "safe": [{"type": 0, "idx": 1}],
    "defaultFade": 2.5,
    "fades": {"Intro": 12.5, "Outro": 0}
})";

SceneFadeSetup fullSetup() {
    SceneFadeSetup setup;
    setup.enabled = true;
    setup.file = "Show.emo";
    // Date counts seconds from the start of 2001, so unixTime adds 978307200 s: 756000000.5
    // becomes 1734307200.5.
    setup.readAt = Date{756000000.5};
    setup.scenes = {scene(0, "Intro", {{channel1, -10}})};
    setup.tracks = {channel1};
    setup.safe = {channel2};
    setup.defaultFade = 2.5;
    setup.fades = {{"Intro", 12.5}, {"Outro", 0}};
    return setup;
}

TEST(SceneFadeSetup, ReadsAndWritesEveryFieldWithTheDateInSecondsSince2001) {
    const json document = json::parse(fullDocument);
    const SceneFadeSetup read = document.get<SceneFadeSetup>();
    EXPECT_EQ(read, fullSetup());
    // 756000000.5 s after 2001-01-01 is 2024-12-15 00:00:00.5 UTC.
    EXPECT_DOUBLE_EQ(read.readAt->unixTime(), 1734307200.5);
    EXPECT_EQ(json(fullSetup()), document);
}

TEST(SceneFadeSetup, ReadsMissingOrNullKeysAsTheirDefaults) {
    SceneFadeSetup enabledOnly;
    enabledOnly.enabled = true;
    // Null stands for a missing key here and the unknown key "sheet" is ignored, so only enabled
    // differs from the default.
    EXPECT_EQ(json::parse(R"({"enabled":true,"file":null,"readAt":null,"scenes":null,"defaultFade":null,
        "fades":null,"sheet":1})")
                  .get<SceneFadeSetup>(),
              enabledOnly);
}

TEST(SceneFadeSetup, RefusesTheWholeDocumentForAKeyOfTheWrongTypeOrABadElement) {
    // Null may stand for a whole field, but a null fade inside "fades" is refused. Each text must
    // itself be valid JSON, because a parse error is a json::exception too and would also satisfy
    // the check.
    const char* const documents[] = {
        R"({"enabled":"true"})",
        R"({"file":1})",
        R"({"readAt":"2024-12-15"})",
        R"({"scenes":[{"number":0,"name":"Intro"}]})",
        R"({"scenes":[{"number":0,"name":"Intro","levels":[{"track":{"type":0,"idx":0}}]}]})",
        R"({"tracks":[{"idx":0}]})",
        R"({"safe":{}})",
        R"({"defaultFade":"3"})",
        R"({"fades":[]})",
        R"({"fades":{"Intro":"12"}})",
        R"({"fades":{"Intro":true}})",
        R"({"fades":{"Intro":null}})",
        R"(3)",
    };
    for (const char* document : documents) {
        EXPECT_THROW(json::parse(document).get<SceneFadeSetup>(), json::exception) << document;
    }
}

TEST(SceneFadeSetup, RefusesToStoreAFadeTimeThatJsonCannotHold) {
    SceneFadeSetup setup;
    setup.fades = {{"Intro", nan}};
    EXPECT_THROW({ const json stored = setup; }, json::exception);
    // The NaN has to go first, or the next check would pass because of it and not because of
    // defaultFade.
    setup.fades.clear();
    setup.defaultFade = inf;
    EXPECT_THROW({ const json stored = setup; }, json::exception);
}

TEST(SceneFadeSetup, IsEmptyOnlyWhenEveryFieldIsTheDefault) {
    EXPECT_TRUE(SceneFadeSetup{}.isEmpty());
    SceneFadeSetup read;
    read.readAt = Date{0};
    EXPECT_FALSE(read.isEmpty());
    SceneFadeSetup slower;
    slower.defaultFade = 4;
    EXPECT_FALSE(slower.isEmpty());
    EXPECT_FALSE(fullSetup().isEmpty());
}

TEST(SceneFadeSetup, GivesEachSceneItsOwnFadeOrTheDefaultWithinTenMinutes) {
    SceneFadeSetup setup;
    // Own times are held within 0 to 600 s: 700 becomes 600 and -1 becomes 0. A NaN also becomes 0
    // and does not fall back to the default of 4.
    setup.fades = {{"Intro", 12.5}, {"Long", 700}, {"Back", -1}, {"Odd", nan}};
    setup.defaultFade = 4;
    const std::pair<const char*, double> rows[] = {{"Intro", 12.5}, {"Long", 600}, {"Back", 0},
                                                   {"Odd", 0},      {"Other", 4},  {"", 4}};
    for (const auto& [name, want] : rows) EXPECT_EQ(setup.fade(name), want) << name;
    // An infinite default gives 0, not 600, until cleaned puts the standard 3 back.
    setup.defaultFade = inf;
    EXPECT_EQ(setup.fade("Other"), 0);
    EXPECT_EQ(setup.cleaned().fade("Other"), 3);
}

TEST(SceneFadeSetup, FindsTheRecalledSceneByNameElseByIndex) {
    SceneFadeSetup setup;
    setup.scenes = {scene(4, "Verse", {}), scene(7, "Intro", {}), scene(9, "Intro", {}), scene(-1, "Odd", {})};
    struct Row {
        int index;
        std::optional<std::string> name;
        std::optional<std::int64_t> number;
    };
    // Indices count one higher than scene numbers, so index 5 finds number 4. A name goes first:
    // "Intro" gives number 7 even at index 5, and the first of the two wins. An unknown name finds
    // nothing rather than falling back to the index, while an empty name counts as none.
    const Row rows[] = {
        {8, std::string("Intro"), 7},
        {5, std::string("Intro"), 7},
        {5, std::string("Chorus"), std::nullopt},
        {5, std::string(""), 4},
        {5, std::nullopt, 4},
        {8, std::nullopt, 7},
        {0, std::nullopt, -1},
        {6, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.index << " " << row.name.value_or("(no name)"));
        const std::optional<SceneLevels> found = setup.scene(row.index, row.name);
        ASSERT_EQ(found.has_value(), row.number.has_value());
        if (found) {
            EXPECT_EQ(found->number, *row.number);
        }
    }
    EXPECT_EQ(setup.cleaned().scene(0, std::nullopt), std::nullopt);
}

TEST(SceneFadeSetup, ListsTheStripsWhoseLevelChangesToATenthOfADecibel) {
    struct Row {
        const char* what;
        double first;
        double second;
        bool changes;
    };
    // Levels are rounded before they are compared: -0.05 and 0.04 are only 0.09 apart yet count as
    // a change, because they round to -0.1 and 0.0.
    const Row rows[] = {
        {"both round to -10.0", -10.04, -9.96, false},
        {"-10.1 against -10.0", -10.06, -9.96, true},
        {"-0.1 against 0.0", -0.05, 0.04, true},
        {"the same", 3, 3, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SceneFadeSetup setup;
        setup.scenes = {scene(0, "A", {{channel1, row.first}}), scene(1, "B", {{channel1, row.second}})};
        EXPECT_EQ(setup.changingTracks(), row.changes ? std::vector<FaderTrack>{channel1} : std::vector<FaderTrack>{});
    }
}

TEST(SceneFadeSetup, ListsChangingStripsInStripOrderOnceEachIgnoringThoseOfOneScene) {
    SceneFadeSetup setup;
    // Channel2 has two levels in this scene; only the first, -20, counts, and the third scene
    // matches it. That the second scene lacks the strip is no change. Group1 is listed first but
    // comes after channel3 in strip order.
    setup.scenes = {scene(0, "A", {{group1, 0}, {channel3, -5}, {channel2, -20}, {channel2, 0}}),
                    scene(1, "B", {{channel3, -6}, {group1, -1}}),
                    scene(2, "C", {{channel3, -5}, {group1, 0}, {channel2, -20}})};
    EXPECT_EQ(setup.changingTracks(), (std::vector<FaderTrack>{channel3, group1}));
}

TEST(SceneFadeSetup, CountsTheChosenStripsThatMoveAtAScene) {
    SceneFadeSetup setup;
    setup.tracks = {channel1, channel2, channel3, group1};
    // A difference from NaN is NaN, which does not compare as greater than the limit, so group1
    // does not count as moved.
    const SceneLevels before = scene(0, "A", {{channel1, 0}, {channel2, 0}, {group1, nan}});
    struct Row {
        const char* what;
        std::vector<SceneLevel> levels;
        bool withPrevious;
        int want;
    };
    // A move must be more than 0.05 dB. Without a previous scene this limit plays no part, and
    // channel1Pan is left out because it is not chosen, so four levels give 3.
    const Row rows[] = {
        {"0.05 dB is no move", {{channel1, 0.05}}, true, 0},
        {"0.0501 dB is", {{channel1, 0.0501}}, true, 1},
        {"a strip the previous scene lacks counts", {{channel3, -10}}, true, 1},
        {"a difference that is no number does not count", {{group1, 0}}, true, 0},
        {"without a previous scene every chosen strip with a level counts",
         {{channel1, 0}, {channel2, 0}, {group1, 0}, {channel1Pan, 0}},
         false,
         3},
        {"a chosen strip missing from the scene never counts", {}, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(setup.changes(scene(1, "B", row.levels), row.withPrevious ? &before : nullptr), row.want);
    }
}

// A recalled scene's starts, as the planner would get them.
struct Want {
    FaderTrack track;
    double level;
    std::optional<double> previous;
};

void expectStarts(const std::vector<FaderPlanner::Start>& got, const std::vector<Want>& want, double fade) {
    testkit::expectEach(got, want, [fade](const FaderPlanner::Start& start, const Want& w) {
        EXPECT_EQ(start.cue.track, w.track);
        EXPECT_EQ(start.cue.level, w.level);
        EXPECT_EQ(start.previousLevel, w.previous);
        EXPECT_EQ(start.cue.fade, fade);
        EXPECT_EQ(start.cue.note, "scene");
        EXPECT_EQ(start.cue.tc, Timecode{});
    });
}

SceneFadeSetup showWithSafeStrips() {
    SceneFadeSetup setup;
    setup.enabled = true;
    // Group1's 12 lies above the top level 10, and channel3 has a NaN in the next scene. The setup
    // is not cleaned, so starts itself has to deal with both.
    setup.scenes = {scene(0, "Intro", {{channel1, -10}, {channel2, -20}, {group1, 12}}),
                    scene(1, "Verse", {{group1, -3}, {channel2, -5}, {channel1, 0}, {channel3, nan}}),
                    scene(2, "", {{channel1, -30}})};
    // This order differs from strip order and from the order inside the scenes, so the starts show
    // which one is followed.
    setup.tracks = {group1, channel1, channel2, channel3};
    setup.safe = {channel2};
    setup.defaultFade = 3;
    setup.fades = {{"Verse", 8}};
    return setup;
}

TEST(SceneFadeSetup, StartsTheChosenStripsOfTheRecalledSceneInTheirChosenOrder) {
    // Recalling Verse turns channel3's NaN into -144. Group1's previous level stays 12 as stored,
    // although the same 12 is held to 10 when Intro is the scene recalled.
    const SceneFadeSetup setup = showWithSafeStrips();
    // The caller keeps Recall Safe strips from moving; the starts list every chosen strip.
    expectStarts(setup.starts(2, std::string("Verse"), std::string("Intro")),
                 {{group1, -3, 12}, {channel1, 0, -10}, {channel2, -5, -20}, {channel3, -144, std::nullopt}}, 8);
    expectStarts(setup.starts(1, std::string("Intro"), std::nullopt),
                 {{group1, 10, std::nullopt}, {channel1, -10, std::nullopt}, {channel2, -20, std::nullopt}}, 3);
    // A previous scene that is not in the list acts like none: the starts stay and only their
    // previous levels are empty.
    expectStarts(setup.starts(1, std::string("Intro"), std::string("Chorus")),
                 {{group1, 10, std::nullopt}, {channel1, -10, std::nullopt}, {channel2, -20, std::nullopt}}, 3);
    // Index 3 finds number 2. The empty previous name is looked up as a name and matches the scene
    // whose name is empty, which gives the previous -30; for the recalled scene an empty name
    // would mean none.
    expectStarts(setup.starts(3, std::nullopt, std::string("")), {{channel1, -30, -30}}, 3);
}

TEST(SceneFadeSetup, StartsNothingWhenOffOrForASceneTheFileLacks) {
    SceneFadeSetup setup = showWithSafeStrips();
    EXPECT_TRUE(setup.starts(1, std::string("Chorus"), std::nullopt).empty());
    EXPECT_TRUE(setup.starts(9, std::nullopt, std::nullopt).empty());
    setup.enabled = false;
    EXPECT_TRUE(setup.starts(1, std::string("Intro"), std::nullopt).empty());
}

TEST(SceneFadeSetup, GivesEveryStartANewId) {
    const std::vector<FaderPlanner::Start> starts = showWithSafeStrips().starts(1, std::nullopt, std::nullopt);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NE(starts[0].cue.id, starts[1].cue.id);
    EXPECT_NE(starts[1].cue.id, starts[2].cue.id);
}

TEST(SceneFadeSetup, CleanedDropsImpossibleScenesAndLevelsAndClampsTheRest) {
    SceneFadeSetup setup;
    // Number 99999 is the highest kept and a name of 299 characters the longest. Levels out of
    // range are held to -144 and 10, while a NaN, a pan, an unknown type or index 512 loses its
    // entry. What stays keeps its order.
    setup.scenes = {scene(99999, "Last",
                          {{channel1, -200},
                           {{FaderTrack::channel, 0, 5}, 0},
                           {channel1Pan, 0},
                           {{7, 0}, 0},
                           {{FaderTrack::channel, 512}, 0},
                           {channel2, nan},
                           {group1, 30},
                           {channel3, -6.5}}),
                    scene(100000, "Too far", {}), scene(-1, "Before", {}), scene(3, std::string(300, 'x'), {}),
                    scene(4, std::string(299, 'x'), {})};
    const SceneFadeSetup clean = setup.cleaned();
    ASSERT_EQ(clean.scenes.size(), 2u);
    EXPECT_EQ(clean.scenes[0], scene(99999, "Last", {{channel1, -144}, {group1, 10}, {channel3, -6.5}}));
    EXPECT_EQ(clean.scenes[1].number, 4);
}

TEST(SceneFadeSetup, CleanedFiltersChosenStripsButLeavesSafeOnesAsRead) {
    const FaderTrack far{FaderTrack::channel, 600};
    const FaderTrack unsupported{7, 0};
    SceneFadeSetup setup;
    // Chosen strips are filtered, sorted and freed of repeats. Index 600 passes here, although a
    // scene level at index 512 is dropped.
    setup.tracks = {group1, far, {FaderTrack::channel, 0, 5}, channel1Pan, unsupported, channel1, group1};
    // Safe strips are only sorted and freed of repeats, so even the unsupported type stays.
    setup.safe = {unsupported, channel2, far, channel2, channel1};
    const SceneFadeSetup clean = setup.cleaned();
    EXPECT_EQ(clean.tracks, (std::vector<FaderTrack>{channel1, far, group1}));
    EXPECT_EQ(clean.safe, (std::vector<FaderTrack>{channel1, channel2, far, unsupported}));
}

TEST(SceneFadeSetup, CleanedRepairsFadeTimes) {
    SceneFadeSetup setup;
    setup.defaultFade = nan;
    // A NaN fade is dropped, so its scene then takes the default, whereas the uncleaned setup
    // gives it 0. A time for a scene that is not in the list stays.
    setup.fades = {{"Odd", nan}, {"Long", 900}, {"Back", -2}, {"Gone scene", 5}};
    const SceneFadeSetup clean = setup.cleaned();
    EXPECT_EQ(clean.defaultFade, 3);
    EXPECT_EQ(clean.fades, (std::map<std::string, double>{{"Long", 600}, {"Back", 0}, {"Gone scene", 5}}));
    setup.defaultFade = 900;
    EXPECT_EQ(setup.cleaned().defaultFade, 600);
    // Minus infinity goes back to 3 and is not held to 0.
    setup.defaultFade = -inf;
    EXPECT_EQ(setup.cleaned().defaultFade, 3);
}

TEST(SceneFadeSetup, CleanedKeepsTheFileAndItsDateAndTwiceChangesNothingMore) {
    SceneFadeSetup setup = fullSetup();
    // The repeat and the wrong order give the first pass something to change before the second
    // pass is compared with it.
    setup.tracks = {channel2, channel1, channel2};
    const SceneFadeSetup once = setup.cleaned();
    EXPECT_EQ(once.file, setup.file);
    EXPECT_EQ(once.readAt, setup.readAt);
    EXPECT_EQ(once.enabled, setup.enabled);
    EXPECT_EQ(once.cleaned(), once);
}

}  // namespace
}  // namespace tickwell
