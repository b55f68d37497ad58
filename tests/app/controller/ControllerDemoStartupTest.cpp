/*
 * Checks the state a Controller is in straight after starting in demonstration mode: its scene
 * rows, the names taken from a session file, the output switches and the running test signal.
 * Environment variables steer that start, so tests that depend on one set it through ScopedEnv
 * before calling started(). The rows are built in first and then matched by scene name to the
 * session, if one can be read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ControllerFixture.hpp"
#include "EmoFile.hpp"
#include "QtEvents.hpp"
#include "ScopedEnv.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;

using testkit::ScopedEnv;

class ControllerDemoStartup : public testkit::ControllerFixture {};

TEST_F(ControllerDemoStartup, PutsTheSixDemonstrationRowsInPlaceWithTheirExtraTimesAndDelays) {
    // With nullopt the variable is unset for this test, so a session named in the surrounding
    // environment cannot rename or rebind the rows.
    ScopedEnv session("TB_SESSION", std::nullopt);
    const Controller& c = started(true);
    const std::vector<SceneCue>& cues = c.scenes().sceneTableState().cues;
    ASSERT_EQ(cues.size(), 6u);
    // The expected fields of one row; an empty customName means the row must have none, not an
    // empty one.
    struct Row {
        Timecode tc;
        std::int64_t scene;
        const char* note;
        const char* sceneName;
        std::optional<std::string> customName;
    };
    const Row rows[] = {
        {{1, 0, 1, 0}, 1, "Walk-in", "Intro", std::nullopt},  {{1, 0, 2, 0}, 2, "Band on stage", "Opener", std::nullopt},
        {{1, 0, 30, 0}, 3, "Guest vocal", "Song 3", "Duet"},  {{1, 0, 45, 0}, 4, "", "Ballad", std::nullopt},
        {{1, 4, 2, 0}, 5, "Acoustic set", "Unplugged", std::nullopt}, {{1, 8, 2, 0}, 6, "", "Finale", std::nullopt},
    };
    for (std::size_t i = 0; i < cues.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cues[i].tc, rows[i].tc);
        EXPECT_EQ(cues[i].scene, rows[i].scene);
        EXPECT_EQ(cues[i].note, rows[i].note);
        EXPECT_EQ(cues[i].sceneName, rows[i].sceneName);
        EXPECT_EQ(cues[i].customName, rows[i].customName);
    }
    ASSERT_TRUE(cues[3].moreTimes);
    EXPECT_EQ(cues[3].moreTimes->size(), 2u);
    // at(1) is the second extra time, since the row's own time is kept in tc and not in this list.
    EXPECT_EQ(cues[3].moreTimes->at(1).tc, (Timecode{3, 0, 2, 0}));
    EXPECT_EQ(cues[5].delay, 15);
    EXPECT_EQ(cues[5].collapsed, true);
    ASSERT_TRUE(cues[5].moreTimes);
    ASSERT_EQ(cues[5].moreTimes->size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        // The hour follows the index: 04:03:09:00 for i = 0 up to 09:03:09:00 for i = 5. Each
        // extra time carries the same delay of 15 as the row itself.
        EXPECT_EQ(cues[5].moreTimes->at(i).tc, (Timecode{static_cast<int>(4 + i), 3, 9, 0}));
        EXPECT_EQ(cues[5].moreTimes->at(i).delay, 15);
    }
    for (std::size_t i = 0; i < cues.size(); ++i) {
        // Index 5 is the one row allowed a delay; the index is printed on failure because the
        // trace of the first loop has ended.
        EXPECT_FALSE(cues[i].delay && i != 5) << i;
        EXPECT_FALSE(cues[i].noTime || cues[i].markNew || cues[i].markScene) << i;
    }
    // Nothing of it is stored.
    EXPECT_FALSE(reopened()->object("sceneCues"));
}

TEST_F(ControllerDemoStartup, TakesTheSceneNamesOfTBSessionAndRebindsTheRows) {
    const std::filesystem::path file = dir / "Festival.emo";
    // Compared with the built-in rows, "Ballad" and "Song 3" have changed places here, so a row
    // that kept its number would point to the wrong scene.
    testkit::EmoFile::write(file, std::string(testkit::EmoFile::schema) + R"sql(
insert into snapshot values (1, 0, 'Intro'), (2, 1, 'Opener'), (3, 2, 'Ballad'), (4, 3, 'Song 3');
)sql");
    ScopedEnv session("TB_SESSION", file.string());
    const Controller& c = started(true);
    EXPECT_EQ(c.scenes().sceneTableState().sceneNames, (SceneNames{{1, "Intro"}, {2, "Opener"}, {3, "Ballad"}, {4, "Song 3"}}));
    // The session is named after the file, without its extension.
    EXPECT_EQ(c.showState().sessionName, "Festival");
    const std::vector<SceneCue>& cues = c.scenes().sceneTableState().cues;
    // "Unplugged" and "Finale" are not in the session, yet their rows stay in the table.
    ASSERT_EQ(cues.size(), 6u);
    EXPECT_EQ(cues[2].scene, 4);  // "Song 3" moved
    EXPECT_EQ(cues[3].scene, 3);  // "Ballad" moved
    EXPECT_EQ(cues[0].scene, 1);
}

TEST_F(ControllerDemoStartup, AnUnreadableSessionChangesNothing) {
    // The file is never created, so the path is set but cannot be opened.
    ScopedEnv session("TB_SESSION", (dir / "missing.emo").string());
    const Controller& c = started(true);
    EXPECT_TRUE(c.scenes().sceneTableState().sceneNames.empty());
    EXPECT_FALSE(c.showState().sessionName);
    // "Ballad" keeps its built-in number 4, where the session of the test above would have made it
    // 3.
    EXPECT_EQ(c.scenes().sceneTableState().cues[3].scene, 4);
}

TEST_F(ControllerDemoStartup, ArmsAndSwitchesArtNetAndOSCOnUnlessTheConsoleIsChosenAutomatically) {
    // `on` is the expected state of Art-Net, OSC, scene recall and the MIDI scheduler alike. The
    // empty string is a case of its own because a variable that is set but empty counts as set.
    struct Case {
        std::optional<std::string> lv1Auto;
        bool on;
    };
    for (const Case& t : {Case{std::nullopt, true}, Case{"", false}, Case{"1", false}}) {
        ScopedEnv automatic("TB_LV1_AUTO", t.lv1Auto);
        Controller& c = started(true);
        EXPECT_EQ(c.outputState().artEnabled, t.on) << t.lv1Auto.value_or("unset");
        EXPECT_EQ(c.outputState().oscEnabled, t.on) << t.lv1Auto.value_or("unset");
        EXPECT_EQ(c.scenes().sceneRecallState().scenesArmed, t.on);
        EXPECT_EQ(c.midi().schedulerStatus().armed, t.on);
        // MTC input is not tied to the variable and is on in all three cases.
        EXPECT_TRUE(c.inputState().mtcEnabled);
    }
    // Outside demonstration mode the switches start off.
    const Controller& stored = started(false);
    EXPECT_FALSE(stored.outputState().artEnabled);
    EXPECT_FALSE(stored.outputState().oscEnabled);
    EXPECT_FALSE(stored.scenes().sceneRecallState().scenesArmed);
}

TEST_F(ControllerDemoStartup, EndsWithTheTestSignalRunningAndThePollPublishingIt) {
    const Controller& c = started(true);
    // The test signal locks at 01:00:00:05; the poll, started last, publishes it.
    EXPECT_TRUE(testkit::spinUntil([&] { return c.engineStatus().hasTC; }, 5s));
    EXPECT_EQ(c.inputState().deviceUID, std::string(AudioDeviceInfo::testSignalUID));
    EXPECT_FALSE(c.inputState().inputError);
}

}  // namespace
}  // namespace tickwell
