/*
 * These tests cover the two operations that fill the scene table in bulk: giving times to rows
 * without one, and importing a scene list from a session file or from the connected console.
 * Dialogs are scripted: a test queues the answers and files first, calls the operation, then reads
 * the recorded alerts and panels together with the table, the session texts and the reopened
 * store. Refused or cancelled operations are checked against a copy of the table, which must come
 * back unchanged. The last fixture talks to a fake console and also checks row order and which row
 * is live.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ControllerFixture.hpp"
#include "EmoFile.hpp"
#include "FakeConsole.hpp"
#include "QtEvents.hpp"
#include "console/WOIAnnounce.hpp"

namespace tickwell {
namespace {

// `button` is the position in the alert's button list: 0 is the action (Fill, Import or OK) and 1
// is Cancel where there is one. `fields` follow the order of the dialog's text fields.
Prompts::Answer pressed(std::size_t button, std::vector<std::string> fields = {}) {
    return Prompts::Answer{.button = button, .suppressed = false, .checks = {}, .fields = std::move(fields)};
}

SceneCue timed(Timecode tc, std::int64_t scene, std::optional<std::string> name = std::nullopt) {
    return SceneCue(UUID::random(), tc, scene, "", std::move(name));
}

// The cue still carries 01:00:00:00, but `noTime` marks it as a row without a time. Tests
// therefore look at `untimedRowCount` or `noTime`, not at `tc` alone, to see whether a row has
// one.
SceneCue untimed(std::int64_t scene, std::optional<std::string> name = std::nullopt) {
    SceneCue cue(UUID::random(), {1, 0, 0, 0}, scene, "", std::move(name));
    cue.noTime = true;
    return cue;
}

// The times come in table order and are not sorted, so a comparison also shows which row got which
// time.
std::vector<Timecode> timesOf(const std::vector<SceneCue>& cues) {
    std::vector<Timecode> times;
    for (const SceneCue& cue : cues) times.push_back(cue.tc);
    return times;
}

class ControllerFillTimes : public testkit::ControllerFixture {
protected:
    // The fixture's base is built before this member, so `makeController` can be called in the
    // initializer. The constructor below then loads the table.
    Controller& c = makeController();
    // A timed row at 01:00:00:00 between two untimed ones, and a third untimed row last.
    const std::vector<SceneCue> table{untimed(1), timed({1, 0, 0, 0}, 2), untimed(3), untimed(4)};

    ControllerFillTimes() { c.scenes().setCues(table); }
    const std::vector<SceneCue>& cues() const { return c.scenes().sceneTableState().cues; }
    // The answer must be queued before the call, because `fillTimes` asks and acts within that one
    // call.
    void fill(std::string first, std::string step) {
        prompts.answers.push_back(pressed(0, {std::move(first), std::move(step)}));
        c.scenes().fillTimes();
    }
};

TEST_F(ControllerFillTimes, AsksWithTheStoredTextsAndTheNumberOfUntimedRows) {
    c.scenes().setFillTimeTexts({"02:00:00:00", "5:00"});
    // Button 1 is Cancel. The dialog is recorded all the same, so its texts can be checked without
    // changing the table.
    prompts.answers.push_back(pressed(1));
    c.scenes().fillTimes();
    ASSERT_EQ(prompts.alerts.size(), 1u);
    const Prompts::Alert& alert = prompts.alerts[0];
    EXPECT_EQ(alert.message, "Fill times");
    // The table has four rows and one of them is timed, which gives the 3 in the text.
    EXPECT_EQ(alert.information,
              "Gives a time to the 3 row(s) without one, in table order: first time, then every step. Existing times are "
              "not changed and their places are skipped.");
    ASSERT_EQ(alert.fields.size(), 2u);
    EXPECT_EQ(alert.fields[0].label, "First time");
    EXPECT_EQ(alert.fields[0].text, "02:00:00:00");
    EXPECT_EQ(alert.fields[1].label, "Step (m:ss)");
    EXPECT_EQ(alert.fields[1].text, "5:00");
    for (const Prompts::Field& field : alert.fields) {
        EXPECT_TRUE(field.monospaced);
        EXPECT_EQ(field.width, 120);
    }
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Fill", "Cancel"}));
    // Text being typed in the window was ended first; Cancel changes nothing.
    EXPECT_EQ(prompts.editingEnded, 1);
    EXPECT_EQ(cues(), table);
}

TEST_F(ControllerFillTimes, OffersTheDefaultsFirst) {
    prompts.answers.push_back(pressed(1));
    c.scenes().fillTimes();
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(prompts.alerts[0].fields[0].text, "01:00:02:00");
    EXPECT_EQ(prompts.alerts[0].fields[1].text, "15:00");
}

TEST_F(ControllerFillTimes, ShowsNoDialogWithoutUntimedRows) {
    // A table in which every row has a time and a table without rows are both tested; neither
    // gives the dialog anything to do.
    c.scenes().setCues({timed({1, 0, 0, 0}, 1)});
    c.scenes().fillTimes();
    EXPECT_TRUE(prompts.alerts.empty());
    c.scenes().setCues({});
    c.scenes().fillTimes();
    EXPECT_TRUE(prompts.alerts.empty());
}

TEST_F(ControllerFillTimes, GivesTheUntimedRowsTimesInTableOrderAndStoresBothTexts) {
    struct Case {
        const char* first;
        const char* step;
        const char* storedFirst;
        const char* storedStep;
    };
    // 90 s three ways, and white space around both texts.
    const Case cases[] = {
        {"01:00:00:00", "1:30", "01:00:00:00", "1:30"},
        {"01:00:00:00", "90", "01:00:00:00", "90"},
        {" 01:00:00:00\t", "0:01:30 \n", "01:00:00:00", "0:01:30"},
    };
    // The earlier pass has filled every row, so the table is set again; otherwise the next pass
    // would find no untimed row and show no dialog.
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.first) + " / " + test.step);
        c.scenes().setCues(table);
        // With a step of 90 s the places are 01:00:00, 01:01:30, 01:03:00 and 01:04:30. The first
        // belongs to the timed second row and is skipped, so rows one, three and four take the
        // others, and the timed row keeps its own.
        fill(test.first, test.step);
        // 01:00:00:00 is taken, so the first untimed row steps on to 01:01:30:00.
        EXPECT_EQ(timesOf(cues()), (std::vector<Timecode>{{1, 1, 30, 0}, {1, 0, 0, 0}, {1, 3, 0, 0}, {1, 4, 30, 0}}));
        EXPECT_EQ(c.scenes().untimedRowCount(), 0);
        EXPECT_EQ(c.showState().sessionNotice, "3 rows got a time.");
        // The texts are stored as typed, without the white space around them. "90" stays "90" and
        // is not rewritten as "1:30", so the next dialog offers what the user entered.
        const auto stored = reopened();
        EXPECT_EQ(stored->text("fillFirst"), test.storedFirst);
        EXPECT_EQ(stored->text("fillStep"), test.storedStep);
    }
}

TEST_F(ControllerFillTimes, NamesBothCountsWhenTheDayEndsFirst) {
    // The rows take 23:58:00:00 and 23:59:00:00. The next place would be 24:00:00:00, which is
    // outside the day, so the last row stays untimed and the notice names 2 of 3.
    fill("23:58:00:00", "1:00");
    EXPECT_EQ(c.scenes().untimedRowCount(), 1);
    EXPECT_EQ(c.showState().sessionNotice, "2 of 3 rows got a time; the rest did not fit before 24:00.");
}

TEST_F(ControllerFillTimes, RefusesAnInvalidFirstTimeOrStepAndStoresNeither) {
    // The bad steps are zero, empty, longer than a day, in four parts and negative. The bad first
    // times are 24:00:00:00, which is just past the last valid hour, one with too few parts, an
    // empty one and a word. Each is paired with a valid partner, so only one text is at fault.
    const std::pair<const char*, const char*> cases[] = {
        {"01:00:00:00", "0:00"},      {"01:00:00:00", ""},      {"01:00:00:00", "25:00:00"},
        {"01:00:00:00", "1:5:0:0"},   {"01:00:00:00", "-90"},   {"24:00:00:00", "1:30"},
        {"1:2:3", "1:30"},            {"", "1:30"},             {"soon", "1:30"},
    };
    for (const auto& [first, step] : cases) {
        SCOPED_TRACE(std::string(first) + " / " + step);
        prompts.alerts.clear();
        prompts.answers.push_back(pressed(0));  // the check alert
        // Answers are taken from the front of the queue. The dialog comes first, so its answer
        // goes in front of the one meant for the check alert.
        prompts.answers.push_front(pressed(0, {first, step}));
        c.scenes().fillTimes();
        ASSERT_EQ(prompts.alerts.size(), 2u);
        EXPECT_EQ(prompts.alerts[1].message, "Check the first time (hh:mm:ss:ff) and the step (m:ss).");
        EXPECT_EQ(cues(), table);
        EXPECT_FALSE(c.showState().sessionNotice);
        // Neither text is stored, not even the valid one of the pair.
        EXPECT_FALSE(reopened()->object("fillFirst"));
        EXPECT_FALSE(reopened()->object("fillStep"));
    }
}

TEST_F(ControllerFillTimes, SpeaksEstonian) {
    c.setEstonian(true);
    fill("23:58:00:00", "1:00");
    // The language is shared beyond this controller and this fixture has no reset of its own. It
    // is switched back before the first assertion, since a failed ASSERT would leave the test at
    // once. The alert and the notice were already written in Estonian.
    c.setEstonian(false);
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(prompts.alerts[0].message, "Täida ajad");
    EXPECT_EQ(prompts.alerts[0].fields[1].label, "Samm (m:ss)");
    EXPECT_EQ(prompts.alerts[0].buttons, (std::vector<std::string>{"Täida", "Katkesta"}));
    EXPECT_EQ(c.showState().sessionNotice, "2 reale 3-st anti aeg, ülejäänud ei mahtunud enne 24:00.");
}

// --- The live guard, before both operations ---

TEST_F(ControllerFillTimes, NeitherFillsNorImportsWhileLive) {
    // `live` switches one kind of live state on or off, so the same loop can enter it, try both
    // operations and leave it again.
    struct Case {
        const char* name;
        std::function<void(Controller&, bool)> live;
        const char* message;
    };
    const Case cases[] = {
        {"armed", [](Controller& c, bool on) { c.scenes().setScenesArmed(on); }, "Turn off Armed first."},
        {"fader automation", [](Controller& c, bool on) { c.faderAutomation().setFaderMode(on ? FaderMode::on : FaderMode::off); },
         "Turn fader automation off first."},
    };
    // The table has untimed rows, so `fillTimes` would normally open its dialog, and
    // `importScenes` would open a file panel. A single alert with the guard's message shows that
    // each stopped before that.
    const std::function<void(Controller&)> operations[] = {[](Controller& c) { c.scenes().fillTimes(); },
                                                            [](Controller& c) { c.scenes().importScenes(); }};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.live(c, true);
        for (const auto& operation : operations) {
            prompts.alerts.clear();
            // This answers the guard's only button, OK.
            prompts.answers.push_back(pressed(0));
            operation(c);
            ASSERT_EQ(prompts.alerts.size(), 1u);
            EXPECT_EQ(prompts.alerts[0].message, test.message);
            EXPECT_EQ(prompts.alerts[0].buttons, std::vector<std::string>{"OK"});
        }
        // The state is left before the next case, so that the next message can only come from its
        // own guard.
        test.live(c, false);
        EXPECT_EQ(cues(), table);
        EXPECT_TRUE(prompts.panels.empty());
    }
}

// --- Importing scenes from a session file ---

class ControllerSceneImport : public testkit::ControllerFixture {
protected:
    Controller& c = makeController();

    const std::vector<SceneCue>& cues() const { return c.scenes().sceneTableState().cues; }
    // A session file whose scenes (counted from 0, as the console stores them) carry `names`.
    std::filesystem::path session(const std::string& name, const std::vector<std::string>& names) {
        // With no names the file holds just the schema: a valid database without scenes.
        std::string sql = testkit::EmoFile::schema;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // An empty name leaves a gap in the numbers. {"Intro", "", "Ballad"} writes the
            // indexes 0 and 2, which the program shows as scenes 1 and 3.
            if (names[i].empty()) continue;
            // Names go into the SQL as they are, so they must not contain a single quote.
            sql += "insert into snapshot values (" + std::to_string(i + 1) + ", " + std::to_string(i) + ", '" + names[i] + "');\n";
        }
        const std::filesystem::path file = dir / name;
        testkit::EmoFile::write(file, sql);
        return file;
    }
    void choose(const std::filesystem::path& file) { prompts.files.push_back({file}); }
};

TEST_F(ControllerSceneImport, AsksForASessionFileAndStopsWhenNoneIsChosen) {
    const std::vector<SceneCue> table{timed({1, 0, 0, 0}, 1, "Intro")};
    c.scenes().setCues(table);
    // An empty list of files stands for a panel closed without a choice.
    prompts.files.push_back({});
    c.scenes().importScenes();
    ASSERT_EQ(prompts.panels.size(), 1u);
    EXPECT_EQ(prompts.panels[0].title, "Import LV1 Scenes");
    EXPECT_EQ(prompts.panels[0].message,
              "Choose an LV1 session file (.emo). Only scene names are read, the file is not changed.");
    EXPECT_EQ(prompts.panels[0].extensions, std::vector<std::string>{"emo"});
    EXPECT_FALSE(prompts.panels[0].multiple);
    EXPECT_EQ(cues(), table);
    EXPECT_TRUE(c.scenes().sceneTableState().sceneNames.empty());
    EXPECT_TRUE(prompts.alerts.empty());
}

TEST_F(ControllerSceneImport, SaysSoWhenTheFileHoldsNoScenes) {
    const std::vector<SceneCue> table{timed({1, 0, 0, 0}, 1, "Intro")};
    c.scenes().setCues(table);
    const std::filesystem::path notSession = dir / "notes.emo";
    std::ofstream(notSession) << "not a database";
    // Three ways to get no scenes: a file that is no database, a session without any scene and a
    // path with no file. All give the same error, and the table, the name list and the session
    // name stay as they were.
    const std::filesystem::path files[] = {notSession, session("Empty.emo", {}), dir / "missing.emo"};
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        choose(file);
        c.scenes().importScenes();
        EXPECT_EQ(c.showState().sessionError, "Could not read scenes from this file.");
        EXPECT_EQ(cues(), table);
        EXPECT_TRUE(c.scenes().sceneTableState().sceneNames.empty());
        EXPECT_FALSE(c.showState().sessionName);
    }
    EXPECT_TRUE(prompts.alerts.empty());
}

TEST_F(ControllerSceneImport, AppliesAFileThatMovesNoRowWithoutAsking) {
    const std::vector<SceneCue> table{timed({1, 0, 0, 0}, 1, "Intro"), untimed(3, "Ballad")};
    c.scenes().setCues(table);
    // The failed import comes first on purpose: it leaves an error behind, so the checks below can
    // show that the good import clears it.
    choose(dir / "missing.emo");
    c.scenes().importScenes();
    ASSERT_TRUE(c.showState().sessionError);

    // The file gives 1 Intro and 3 Ballad, which is what the two rows already say. No number
    // changes and no name is lost, so there is nothing to ask and no notice to show.
    choose(session("Gala 2026.emo", {"Intro", "", "Ballad"}));
    c.scenes().importScenes();
    EXPECT_TRUE(prompts.alerts.empty());
    EXPECT_FALSE(c.showState().sessionError);
    EXPECT_EQ(cues(), table);
    EXPECT_EQ(c.scenes().sceneTableState().sceneNames, (SceneNames{{1, "Intro"}, {3, "Ballad"}}));
    // The session name is the file's name without its extension.
    EXPECT_EQ(c.showState().sessionName, "Gala 2026");
    EXPECT_FALSE(c.showState().sessionNotice);
    // The list and its name are stored with the table.
    const auto stored = reopened();
    EXPECT_EQ(stored->text("sessionName"), "Gala 2026");
    EXPECT_TRUE(stored->json("sceneNames"));
}

TEST_F(ControllerSceneImport, AsksFirstWhenRowsWouldMoveOrLoseTheirName) {
    SceneCue verse = timed({1, 0, 0, 0}, 3, "Verse");
    verse.note = "watch the drummer";
    // The file below holds 1 Opener, 2 Verse and 6 Encore. Verse moves from 3 to 2, which is the
    // one changed number, and Gone is the one name not found. The row with scene 6 has no name to
    // look for, so it counts as neither.
    const std::vector<SceneCue> table{verse, timed({2, 0, 0, 0}, 4, "Gone"), untimed(6)};
    c.scenes().setCues(table);
    const std::filesystem::path file = session("Tour.emo", {"Opener", "Verse", "", "", "", "Encore"});

    // The first round is cancelled and must leave both the table and the name list alone. The
    // second round imports the same file.
    choose(file);
    prompts.answers.push_back(pressed(1));
    c.scenes().importScenes();
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(prompts.alerts[0].message, "Import LV1 Scenes?");
    EXPECT_EQ(prompts.alerts[0].information, "1 row(s) change scene number, 1 name(s) not found. Times and notes do not change.");
    EXPECT_EQ(prompts.alerts[0].buttons, (std::vector<std::string>{"Import", "Cancel"}));
    EXPECT_EQ(cues(), table);
    EXPECT_TRUE(c.scenes().sceneTableState().sceneNames.empty());

    choose(file);
    prompts.answers.push_back(pressed(0));
    prompts.answers.push_back(pressed(0));  // add the scene no row has
    c.scenes().importScenes();
    // The alerts add up over both rounds: the cancelled question, the same question again and the
    // offer to add a scene. The offer is therefore at index 2.
    ASSERT_EQ(prompts.alerts.size(), 3u);
    EXPECT_EQ(prompts.alerts[2].message, "Add 1 missing scene(s) to the table?");
    ASSERT_EQ(cues().size(), 4u);
    EXPECT_EQ(cues()[0].scene, 2);  // followed its name
    EXPECT_EQ(cues()[0].tc, verse.tc);
    EXPECT_EQ(cues()[0].note, verse.note);
    EXPECT_EQ(cues()[1].scene, 4);  // its name is not in the file: it stays, planned
    // The row counts as planned because scene 4 is not in the imported list.
    EXPECT_TRUE(cues()[1].isPlanned(c.scenes().sceneTableState().sceneNames));
    EXPECT_EQ(cues()[2].sceneName, "Encore");  // an unnamed row takes its number's name
    // Opener was the only scene in the file without a row. It is added at the end without a time,
    // so the rows that were there keep their places.
    EXPECT_EQ(cues()[3].scene, 1);
    EXPECT_EQ(cues()[3].sceneName, "Opener");
    EXPECT_EQ(cues()[3].noTime, true);
    EXPECT_EQ(c.scenes().sceneTableState().sceneNames, (SceneNames{{1, "Opener"}, {2, "Verse"}, {6, "Encore"}}));
    EXPECT_EQ(c.showState().sessionName, "Tour");
    EXPECT_EQ(c.showState().sessionNotice, "1 row number(s) updated by name.");
}

TEST_F(ControllerSceneImport, GivesAnEmptyTableARowForEveryScene) {
    // With an empty table no row can move or lose its name, so no question is asked. Both scenes
    // become rows straight away, still without times.
    choose(session("Club.emo", {"Doors", "Walk-in"}));
    c.scenes().importScenes();
    EXPECT_TRUE(prompts.alerts.empty());
    ASSERT_EQ(cues().size(), 2u);
    EXPECT_EQ(cues()[0].sceneName, "Doors");
    EXPECT_EQ(cues()[1].sceneName, "Walk-in");
    EXPECT_EQ(c.scenes().untimedRowCount(), 2);
}

// --- The console's live list ---

class ControllerLiveSceneList : public testkit::ControllerFixture {
protected:
    testkit::FakeConsole fake;

    // The controller is passed in because this fixture has none as a member; each test gets its
    // own from `connected`, once it has prepared the store.
    const std::vector<SceneCue>& cues(const Controller& c) const { return c.scenes().sceneTableState().cues; }
    // A started Controller connected to the fake console, which has `scenes` open in session
    // "S-2"; an empty table has taken the console's list.
    Controller& connected(const std::map<int, std::string>& scenes) {
        // The greeting is set before the controller connects, so the session id and the scenes are
        // there as soon as the link comes up. The console id has to be in the store before the
        // start as well.
        fake.setGreeting({testkit::FakeConsole::sessionID("S-2"), testkit::FakeConsole::sceneList(scenes)});
        store.set("lv1ConsoleID", std::string("fake-lv1"));
        Controller& c = started();
        c.lv1().handleAnnounce(WOI::Announce{"fake-lv1", "Fake LV1", fake.port(), {fake.host()}, {}}, std::nullopt);
        // The scenes arrive through the event loop, so the helper returns only when the controller
        // has them, or records a failure when the time is up.
        EXPECT_TRUE(testkit::spinUntil([&] { return c.scenes().lv1HasScenes(); }));
        return c;
    }
};

TEST_F(ControllerLiveSceneList, ImportTakesTheConsolesListWithoutAFile) {
    Controller& c = connected({{1, "Opener"}, {2, "Verse"}});
    SceneCue verse = timed({1, 0, 0, 0}, 3, "Verse");
    verse.note = "watch the drummer";
    // The empty table took the console's two scenes while connecting. This replaces them with one
    // row that has Verse at 3, where the console has it at 2.
    c.scenes().setCues({verse});
    // Alerts from the connection phase are dropped, so the counts below belong to the import
    // alone.
    prompts.alerts.clear();
    prompts.answers.push_back(pressed(0));  // the row moves: the differences, with OK
    prompts.answers.push_back(pressed(0));  // add the scene no row has
    c.scenes().importScenes();
    EXPECT_TRUE(prompts.panels.empty());
    ASSERT_EQ(prompts.alerts.size(), 2u);
    EXPECT_EQ(prompts.alerts[0].message, "Differences between the table and LV1");
    EXPECT_EQ(prompts.alerts[1].message, "Add 1 missing scene(s) to the table?");
    ASSERT_EQ(cues(c).size(), 2u);
    EXPECT_EQ(cues(c)[0].scene, 2);
    EXPECT_EQ(cues(c)[0].note, verse.note);
    EXPECT_EQ(cues(c)[1].sceneName, "Opener");
    EXPECT_EQ(c.scenes().sceneTableState().sceneNames, (SceneNames{{1, "Opener"}, {2, "Verse"}}));
    // With no file to name the session after, the console's label is used.
    EXPECT_EQ(c.showState().sessionName, c.scenes().liveConsoleLabel());
}

TEST_F(ControllerLiveSceneList, RowsKeepTheConsolesOrderWhileTheTableFollowsIt) {
    Controller& c = connected({{1, "Opener"}, {2, "Verse"}});
    const std::vector<SceneCue> table{timed({1, 0, 0, 0}, 1, "Opener"), timed({2, 0, 0, 0}, 2, "Verse")};
    c.scenes().setCues(table);
    c.scenes().setFollowLV1Order(true);
    // While the table follows the console, a request to bring the second row to the front has no
    // effect.
    c.scenes().reorderRows({table[1].id});
    EXPECT_EQ(cues(c), table);
    // A new row and a new scene number go to their place in the console's order.
    c.scenes().setScene(table[1].id, 1);
    // At this point both old rows have scene 1 and keep their order. The added row gets scene 2
    // and therefore stands last.
    c.scenes().addRow(std::nullopt);
    ASSERT_EQ(cues(c).size(), 3u);
    EXPECT_EQ(cues(c)[0].id, table[0].id);
    EXPECT_EQ(cues(c)[1].id, table[1].id);
    EXPECT_EQ(cues(c)[2].scene, 2);
    c.scenes().setFollowLV1Order(false);
    // With following switched off the same kind of request works: the listed row comes to the
    // front.
    c.scenes().reorderRows({cues(c)[2].id});
    EXPECT_EQ(cues(c)[0].scene, 2);
}

TEST_F(ControllerLiveSceneList, NoRowIsLiveWhileTheConsoleRunsAnotherSession) {
    const SceneCue opener = timed({1, 0, 0, 0}, 1, "Opener");
    // The show belongs to session "S-1", whose scenes had other names.
    store.set("showSessionID", std::string("S-1"));
    // The table and its names are stored before `connected` starts the controller, so they are
    // loaded as an existing show and the table is not empty when the console's list arrives.
    store.setJSON("sceneCues", nlohmann::json(std::vector<SceneCue>{opener}));
    store.setJSON("sceneNames", nlohmann::json{{"1", "Opener"}, {"2", "Gala intro"}, {"3", "Gala end"}});
    Controller& c = connected({{1, "Opener"}});
    ASSERT_TRUE(c.scenes().consoleState().consoleSessionDiffers);
    // Scene 1 is called Opener in both sessions, so number and name would both match the row. It
    // must still not go live, because the console runs "S-2" and the show belongs to "S-1".
    c.midi().consoleSceneChanged(1);
    c.scenes().refreshSceneStatus();
    EXPECT_FALSE(c.scenes().liveRowID());
    // Once the show is kept for the console's session the sessions agree, and the scene reported
    // earlier makes the row live without a new scene change.
    c.scenes().keepShowForSession();
    EXPECT_EQ(c.scenes().liveRowID(), opener.id);
}

}  // namespace
}  // namespace tickwell
