/*
 * Checks what a Controller takes over from stored settings at its start, and what it writes back,
 * for the scene table, the scene names and the session name. Each test prepares the store first,
 * then calls started(), since later changes to the store would miss the load. What was written is
 * checked through reopened(), not through the running Controller.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ControllerFixture.hpp"
#include "support/Json.hpp"

namespace tickwell {
namespace {

class ControllerStartup : public testkit::ControllerFixture {};

TEST_F(ControllerStartup, TheStoredTableKeepsItsSaneRowsInOrderWithUniqueIDs) {
    const UUID shared = UUID::random();
    const std::vector<SceneCue> stored{SceneCue(shared, {1, 0, 0, 0}, 1, "Walk-in"),
                                       SceneCue(UUID::random(), {1, 0, 1, 0}, 0, "no scene 0"),
                                       SceneCue(shared, {1, 0, 2, 0}, 100000, "same id")};
    store.setJSON("sceneCues", Json::encode(stored));
    const Controller& c = started();
    const std::vector<SceneCue>& cues = c.scenes().sceneTableState().cues;
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(cues[0], stored[0]);
    EXPECT_EQ(cues[1].note, "same id");
    EXPECT_NE(cues[1].id, shared);
}

TEST_F(ControllerStartup, AnUnreadableTableStartsEmptyAndStaysStored) {
    store.setJSON("sceneCues", nlohmann::json::array({nlohmann::json{{"scene", "one"}}}));
    const Controller& c = started();
    EXPECT_TRUE(c.scenes().sceneTableState().cues.empty());
    // Starting with an empty table must not by itself write that table over the stored one.
    EXPECT_TRUE(reopened()->json("sceneCues"));
}

// One row that did not decode (of 300) showed an empty table, and the first edit stored one row
// over all 300.
TEST_F(ControllerStartup, ADamagedRowIsLeftOutAloneAndTheStoredTableKeptAside) {
    std::vector<SceneCue> rows;
    // Times rise by one second per row, so row 150 is at 1:02:30:00 with scene 151, and the order
    // expected after loading is the order built here.
    for (int i = 0; i < 300; ++i) rows.emplace_back(UUID::random(), Timecode{1, i / 60, i % 60, 0}, i + 1, "row " + std::to_string(i));
    nlohmann::json stored = Json::encode(rows);
    stored[150]["scene"] = "one hundred fifty-one";
    store.setJSON("sceneCues", stored);

    Controller& c = started();
    std::vector<SceneCue> expected = rows;
    expected.erase(expected.begin() + 150);
    EXPECT_EQ(c.scenes().sceneTableState().cues, expected);
    // The copy kept aside is the whole stored table, damaged row included, not just the row left
    // out.
    std::ifstream kept(dir / "settings.json.sceneCues.unreadable", std::ios::binary);
    ASSERT_TRUE(kept);
    EXPECT_EQ(nlohmann::json::parse(kept), stored);

    c.scenes().addRow(std::nullopt);
    // 299 rows were loaded and one added; from this edit on, the damaged row exists only in the
    // copy kept aside.
    EXPECT_EQ(reopened()->json("sceneCues")->size(), 300u);
}

TEST_F(ControllerStartup, SceneNamesBringTheSessionNameAndLoseImpossibleNumbers) {
    // Only 1 lies within the accepted scene numbers; 0 and 100001 fall just outside either end.
    store.setJSON("sceneNames", nlohmann::json{{"1", "Intro"}, {"0", "Nothing"}, {"100001", "Beyond"}});
    store.set("sessionName", std::string("Gala"));
    const Controller& c = started();
    EXPECT_EQ(c.scenes().sceneTableState().sceneNames, (SceneNames{{1, "Intro"}}));
    EXPECT_EQ(c.showState().sessionName, "Gala");
}

TEST_F(ControllerStartup, SceneNamesAreSavedWithTheirSessionAndNotInDemonstrationMode) {
    store.setJSON("sceneNames", nlohmann::json{{"2", "Opener"}});
    store.set("sessionName", std::string("Gala"));
    started().scenes().saveSceneNames();
    EXPECT_EQ(reopened()->json("sceneNames"), (nlohmann::json{{"2", "Opener"}}));

    // Clears what the first start saved, so a value found afterwards could only come from the
    // demonstration start.
    store.remove("sceneNames");
    started(true).scenes().saveSceneNames();
    EXPECT_FALSE(reopened()->object("sceneNames"));
}

TEST_F(ControllerStartup, TheTableIsStoredOnEveryChangeOutsideDemonstrationMode) {
    for (const bool demo : {false, true}) {
        // Without this, the second turn would find the table stored by the first.
        store.remove("sceneCues");
        Controller& c = started(demo);
        // Both cues share 1:00:00:00, so both IDs are reported as same-time, in demonstration mode
        // too; only the storing differs.
        c.scenes().setCues({SceneCue(UUID::random(), {1, 0, 0, 0}, 1, ""), SceneCue(UUID::random(), {1, 0, 0, 0}, 2, "")});
        EXPECT_EQ(c.scenes().sceneTableState().sameTimeCueIDs.size(), 2u);
        EXPECT_EQ(reopened()->json("sceneCues").has_value(), !demo);
    }
}

}  // namespace
}  // namespace tickwell
