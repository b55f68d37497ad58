/*
 * Each test builds a Controller with a table of rows and a list of scene names, hands it link
 * states through handleSceneList, and compares the resulting rows, marks, session state, alerts
 * and sync log with what is expected. The first connected state after a start or a loss is
 * reconciled with the table and may raise an alert; those that follow on the same connection are
 * live lists. Scripted answers must be queued before the call that raises the alert, because the
 * alert is answered inside that call. The recorded alerts and the log position belong to the
 * fixture, so they run on when a test makes a second Controller.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ControllerFixture.hpp"
#include "QtEvents.hpp"

namespace tickwell {
namespace {

using Phase = LV1LinkState::Phase;

// The engineer's answer: the button pressed and the check boxes as left.
Prompts::Answer answer(std::size_t button, std::vector<bool> checks = {}) {
    Prompts::Answer answer;
    answer.button = button;
    answer.checks = std::move(checks);
    return answer;
}

// The Controller's handling of the console link's states, with the states handed to it as the
// link would, scripted answers to its alerts and its sync log read back from the file.
class ControllerSceneLists : public testkit::ControllerFixture {
protected:
    // The label a table carries once it is bound to a list from the link: the console name that
    // connected() sets, followed by "(live)". A list adopted under another label counts as coming
    // from another source.
    static constexpr const char* liveLabel = "Fake LV1 (live)";

    // The default session equals the one bound() gives the show, so a test that names no session
    // gets lists of the show's own session. Pass another one to reach the session handling.
    static LV1LinkState connected(std::map<int, std::string> scenes, std::optional<std::string> session = "session-1") {
        LV1LinkState state;
        state.phase = Phase::connected;
        state.consoleName = "Fake LV1";
        state.scenes = std::move(scenes);
        state.sessionID = std::move(session);
        return state;
    }
    // Carries no scenes and no session, just the phase and the console name. Handing it over ends
    // the connection, so the next connected state is treated as a first list again.
    static LV1LinkState lost() {
        LV1LinkState state;
        state.phase = Phase::lost;
        state.consoleName = "Fake LV1";
        return state;
    }
    // The ID is random, so the tests find rows by scene name or by their order in the table.
    static SceneCue row(std::int64_t scene, std::string name, Timecode tc = {1, 0, 0, 0}) {
        return SceneCue(UUID::random(), tc, scene, "", std::move(name));
    }
    // The time code stays at the default of one hour; the flag alone makes the row count as having
    // no time.
    static SceneCue untimed(std::int64_t scene, std::string name) {
        SceneCue cue = row(scene, std::move(name));
        cue.noTime = true;
        return cue;
    }
    // A Controller whose table holds `rows`, bound to `names` from a session file, in a show of
    // the console's session `session`.
    Controller& bound(std::vector<SceneCue> rows, const SceneNames& names,
                      std::optional<std::string> session = "session-1") {
        // `names` may hold scenes that have no row, and `rows` may hold scenes missing from
        // `names`; the latter are planned rows. Tests use both to set up a difference before the
        // console is heard.
        Controller& c = makeController();
        c.scenes().setCues(std::move(rows));
        c.scenes().adoptConsoleList(names, "Show file");
        c.scenes().setShowSessionID(std::move(session));
        return c;
    }
    // The same, already through its first list after connecting to a console showing `names`.
    Controller& synced(std::vector<SceneCue> rows, const std::map<int, std::string>& names) {
        // The console shows exactly the names the table is bound to, so the first list finds no
        // difference and raises no alert.
        Controller& c = bound(std::move(rows), SceneNames(names.begin(), names.end()));
        c.scenes().handleSceneList(connected(names));
        // Drops the lines of the first list, so that the test's next call to logged() starts with
        // its own live lists.
        logged();
        return c;
    }
    // The sync log's messages written since the last call, without their times.
    std::vector<std::string> logged() {
        // The file is read from its start on each call and the lines already returned are skipped.
        // After a call that returned two lines logLines_ is 2, so the next call passes over n = 0
        // and n = 1 and starts with the third line.
        std::vector<std::string> messages;
        std::ifstream file(dir / "state" / "lv1sync.log");
        std::string line;
        for (std::size_t n = 0; std::getline(file, line); ++n) {
            if (n < logLines_) continue;
            // A line is 19 characters of time, then "Z ", then the message, which therefore starts
            // at position 21. A line without any message fails here too.
            EXPECT_EQ(line.size() > 21 ? line.substr(19, 2) : "", "Z ") << line;
            messages.push_back(line.substr(21));
        }
        logLines_ += messages.size();
        return messages;
    }
    // Returns the first row with that name, or null if there is none. The pointer leads into the
    // Controller's own table, so look the row up again after another list has been handled.
    static const SceneCue* named(const Controller& c, const std::string& name) {
        for (const SceneCue& cue : c.scenes().sceneTableState().cues) {
            if (cue.sceneName == name) return &cue;
        }
        return nullptr;
    }
    // Keeps the table's order, so comparing the result also checks where rows were put. A row
    // without a name shows as "-".
    static std::vector<std::string> names(const Controller& c) {
        std::vector<std::string> list;
        for (const SceneCue& cue : c.scenes().sceneTableState().cues) list.push_back(cue.sceneName.value_or("-"));
        return list;
    }

private:
    // Counts the log lines handed out so far. It outlives a single Controller, which lets the
    // looping tests expect just the lines of the current pass.
    std::size_t logLines_ = 0;
};

using Lines = std::vector<std::string>;

TEST_F(ControllerSceneLists, TheFirstListWithNothingChangedIsAdoptedWithoutAsking) {
    // The show starts without a session, which is what lets it take over the console's session
    // below instead of being compared with it.
    Controller& c = bound({row(1, "Intro"), row(2, "Verse")}, {{1, "Intro"}, {2, "Verse"}}, std::nullopt);
    c.scenes().handleSceneList(connected({{1, "Intro"}, {2, "Verse"}}));
    EXPECT_TRUE(prompts.alerts.empty());
    EXPECT_EQ(c.showState().sessionName, liveLabel);
    EXPECT_EQ(c.scenes().consoleState().showSessionID, "session-1");  // the show takes the console's session
    // Reconciling runs and is logged even when it has nothing to change; only the alert is left
    // out.
    EXPECT_EQ(logged(), (Lines{"first list after connect (2 scenes) \u2192 reconcile",
                               "reconcile: deleted=[] timed=0 remove=false armed=false"}));
    // The same list again, from the same console: nothing to do, nothing logged.
    c.scenes().handleSceneList(connected({{1, "Intro"}, {2, "Verse"}}));
    EXPECT_TRUE(logged().empty());
}

TEST_F(ControllerSceneLists, RenamesAndDeletedTimedRowsFollowTheButtonAndTheCheckBox) {
    // The button decides about names and the check box about timed rows of deleted scenes,
    // independently. With button 0 and the box checked, Intro becomes Opening and the timed Solo
    // goes; with button 1 and the box clear, both Intro and Solo stay.
    const struct {
        std::size_t button;
        bool checked;
        Lines rows;
    } cases[] = {
        {0, true, {"Opening", "Verse"}},
        {0, false, {"Opening", "Verse", "Solo"}},
        {1, true, {"Intro", "Verse"}},
        // Kept names become planned rows; the scene renamed to is not added as a new row.
        {1, false, {"Intro", "Verse", "Solo"}},
    };
    for (const auto& k : cases) {
        // Alerts pile up in the fixture, so without this the second pass would find two and check
        // the first one again.
        prompts.alerts.clear();
        // Solo has two rows for one scene, one with a time and one without, to show that the
        // question covers the timed one alone.
        Controller& c = bound({row(1, "Intro"), row(2, "Verse"), row(3, "Solo", {1, 2, 0, 0}), untimed(3, "Solo")},
                              {{1, "Intro"}, {2, "Verse"}, {3, "Solo"}});
        prompts.answers.push_back(answer(k.button, {k.checked}));
        c.scenes().handleSceneList(connected({{1, "Opening"}, {2, "Verse"}}));
        ASSERT_EQ(prompts.alerts.size(), 1u);
        const Prompts::Alert& alert = prompts.alerts[0];
        EXPECT_EQ(alert.message, "Scenes changed in LV1");
        EXPECT_EQ(alert.buttons, (Lines{"Use new names", "Keep old names"}));
        ASSERT_EQ(alert.checks.size(), 1u);
        EXPECT_NE(alert.information.find("Solo  (01:02:00:00)"), std::string::npos);
        EXPECT_NE(alert.information.find("Intro \u2192 Opening\n"), std::string::npos);
        // The untimed row of the deleted scene always goes.
        EXPECT_EQ(names(c), k.rows) << k.button << k.checked;
        if (k.button == 0) {
            // The mark holds the name from before the change, so the engineer can see what the row
            // was called.
            EXPECT_EQ(named(c, "Opening")->markName, "Intro");
        }
        // Rows removed on a first list are not set aside to wait for their scene, unlike rows that
        // a live list takes out.
        EXPECT_TRUE(c.scenes().sceneTableState().deletedRows.empty());
        // The table is bound to the console's names whichever button was pressed; keeping old
        // names affects the rows only.
        EXPECT_EQ(c.scenes().sceneTableState().sceneNames, (SceneNames{{1, "Opening"}, {2, "Verse"}}));
        const Lines log = logged();
        ASSERT_EQ(log.size(), 2u);
        // The deleted scene is named once although it had two rows, and timed=1 counts just the
        // row with a time. The remove value follows the check box with either button.
        EXPECT_EQ(log[1], std::string("reconcile: deleted=[\"Solo\"] timed=1 remove=") + (k.checked ? "true" : "false") +
                              " armed=false");
    }
}

TEST_F(ControllerSceneLists, DeletedTimedRowsWithoutRenamesAskWhetherToRemoveThem) {
    for (const std::size_t button : {0u, 1u}) {
        prompts.alerts.clear();
        // Solo is known to the table but has no row. It is still on the console, so the missing
        // Verse is the sole difference.
        Controller& c = bound({row(1, "Intro"), row(2, "Verse")}, {{1, "Intro"}, {2, "Verse"}, {3, "Solo"}});
        prompts.answers.push_back(answer(button));
        c.scenes().handleSceneList(connected({{1, "Intro"}, {3, "Solo"}}));
        ASSERT_EQ(prompts.alerts.size(), 1u);
        // With no renames to decide, removal is the question itself and moves from the check box
        // to the buttons.
        EXPECT_EQ(prompts.alerts[0].buttons, (Lines{"Remove rows", "Keep as planned"}));
        EXPECT_TRUE(prompts.alerts[0].checks.empty());
        EXPECT_EQ(names(c), button == 0 ? Lines{"Intro"} : (Lines{"Intro", "Verse"}));
        if (button == 1) {
            // A row is planned when its scene is not in the list it is checked against. The list
            // now holds 1 and 3, so Verse at 2 is planned.
            EXPECT_TRUE(named(c, "Verse")->isPlanned(c.scenes().sceneTableState().sceneNames));
        }
    }
}

TEST_F(ControllerSceneLists, AGuessIsMarkedForCheckingAndUseNewNamesAppliesIt) {
    Controller& c = bound({row(1, "Intro"), row(2, "Bridge")}, {{1, "Intro"}, {2, "Bridge"}});
    prompts.answers.push_back(answer(0));
    // Both number and name differ, 2 Bridge against 5 Bridge B, so the pairing rests on similar
    // names and is a guess. It is listed twice in the alert, as a rename to check and as a move.
    c.scenes().handleSceneList(connected({{1, "Intro"}, {5, "Bridge B"}}));
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_NE(prompts.alerts[0].information.find("Bridge \u2192 Bridge B  (moved, check)"), std::string::npos);
    EXPECT_NE(prompts.alerts[0].information.find("Bridge B: 2 \u2192 5"), std::string::npos);
    const SceneCue* bridge = named(c, "Bridge B");
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->scene, 5);
    // Number and name changed together, so the row carries both old values as marks.
    EXPECT_EQ(bridge->markScene, 2);
    EXPECT_EQ(bridge->markName, "Bridge");
}

TEST_F(ControllerSceneLists, RowsThatOnlyChangeNumberAreToldWithOneButtonAndMarked) {
    Controller& c = bound({row(1, "Intro"), row(2, "Verse")}, {{1, "Intro"}, {2, "Verse"}});
    prompts.answers.push_back(answer(0));
    // The name matches exactly, so the move from 2 to 3 is certain. There is nothing to choose,
    // and the alert merely informs.
    c.scenes().handleSceneList(connected({{1, "Intro"}, {3, "Verse"}}));
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(prompts.alerts[0].buttons, Lines{"OK"});
    // The whole text is compared, so this also shows that no empty sections for renames or deleted
    // scenes appear.
    EXPECT_EQ(prompts.alerts[0].information,
              "Changed while Tickwell was not connected:\n\nNew position (scene number):\nVerse: 2 \u2192 3\n\n"
              "Times and notes stay with the rows. Changed rows are marked in the table until you press Clear marks.");
    EXPECT_EQ(named(c, "Verse")->scene, 3);
    EXPECT_EQ(named(c, "Verse")->markScene, 2);
    EXPECT_EQ(c.showState().sessionNotice, "1 row number(s) updated by name.");
}

TEST_F(ControllerSceneLists, ArmedScenesTakeTheSafeChoicesWithoutAsking) {
    // A certain rename is applied, a guess is not.
    Controller& c = bound({row(1, "Intro"), row(4, "Bridge")}, {{1, "Intro"}, {2, "Verse"}, {4, "Bridge"}});
    c.scenes().setScenesArmed(true);
    // Scene 1 keeps its number while its name changes, which is a certain rename. Bridge at 4
    // against Bridge B at 5 is a guess, so that row keeps its old name, and no row is added for
    // Bridge B.
    c.scenes().handleSceneList(connected({{1, "Opening"}, {2, "Verse"}, {5, "Bridge B"}}));
    EXPECT_EQ(names(c), (Lines{"Opening", "Bridge"}));
    EXPECT_EQ(logged().back(), "reconcile: deleted=[] timed=0 remove=false armed=true");

    // Timed rows of deleted scenes stay as planned rows; untimed ones go.
    Controller& d = bound({row(1, "Intro"), row(2, "Verse"), untimed(2, "Verse")}, {{1, "Intro"}, {2, "Verse"}});
    // Arming comes before the list, since the choice between asking and deciding alone is made
    // while the list is handled.
    d.scenes().setScenesArmed(true);
    d.scenes().handleSceneList(connected({{1, "Intro"}}));
    EXPECT_EQ(names(d), (Lines{"Intro", "Verse"}));
    EXPECT_EQ(logged().back(), "reconcile: deleted=[\"Verse\"] timed=1 remove=false armed=true");
    // Covers both Controllers, because the recorded alerts are never cleared in this test.
    EXPECT_TRUE(prompts.alerts.empty());
}

TEST_F(ControllerSceneLists, LiveListsAreCarriedIntoTheRowsAtOnce) {
    // The rows have different times and sit in scene order, so a row that returns to the wrong
    // place shows up in the order of the names.
    Controller& c = synced({row(1, "Intro"), row(2, "Verse", {1, 1, 0, 0}), row(3, "Outro", {1, 2, 0, 0})},
                           {{1, "Intro"}, {2, "Verse"}, {3, "Outro"}});

    // Renamed on the console: the row follows without a mark.
    c.scenes().handleSceneList(connected({{1, "Opening"}, {2, "Verse"}, {3, "Outro"}}));
    EXPECT_EQ(names(c), (Lines{"Opening", "Verse", "Outro"}));
    // The engineer made this change while connected, so it gets no mark, while the same rename
    // found on a first list is marked.
    EXPECT_EQ(named(c, "Opening")->markName, std::nullopt);
    EXPECT_EQ(logged(), Lines{"live list: sameSession=true deleted=[] added=[]"});

    // Deleted: the timed row leaves and waits for its scene.
    c.scenes().handleSceneList(connected({{1, "Opening"}, {3, "Outro"}}));
    EXPECT_EQ(names(c), (Lines{"Opening", "Outro"}));
    ASSERT_EQ(c.scenes().sceneTableState().deletedRows.size(), 1u);
    // The index is the row's place in the table, counted from zero. It is what puts Verse back
    // between Opening and Outro when the scene returns.
    EXPECT_EQ(c.scenes().sceneTableState().deletedRows[0].index, 1);
    EXPECT_EQ(logged(), Lines{"live list: sameSession=true deleted=[\"Verse\"] added=[]"});

    // Back at its own number: at its old place, marked new.
    c.scenes().handleSceneList(connected({{1, "Opening"}, {2, "Verse"}, {3, "Outro"}}));
    EXPECT_EQ(names(c), (Lines{"Opening", "Verse", "Outro"}));
    EXPECT_EQ(named(c, "Verse")->markNew, true);
    EXPECT_TRUE(c.scenes().sceneTableState().deletedRows.empty());

    // Deleted again and back at another number: moved there, the mark keeps the old number.
    c.scenes().handleSceneList(connected({{1, "Opening"}, {3, "Outro"}}));
    // Scene 4 is matched to the waiting row by its name. The row is reused instead of a new one
    // being added, and its mark shows the 2 it had before.
    c.scenes().handleSceneList(connected({{1, "Opening"}, {3, "Outro"}, {4, "Verse"}}));
    EXPECT_EQ(named(c, "Verse")->scene, 4);
    EXPECT_EQ(named(c, "Verse")->markScene, 2);
    // Discards the lines of the last three lists, so the check below sees the new scene's line
    // alone.
    logged();

    // A new scene: an untimed, marked row at the end.
    c.scenes().handleSceneList(connected({{1, "Opening"}, {3, "Outro"}, {4, "Verse"}, {6, "Encore"}}));
    const SceneCue* encore = named(c, "Encore");
    ASSERT_NE(encore, nullptr);
    // Compared by ID, which proves that the last row is this very row and not another with the
    // same name.
    EXPECT_EQ(c.scenes().sceneTableState().cues.back().id, encore->id);
    EXPECT_FALSE(encore->hasTime());
    // The row still holds a time code, but it does not count as a time; test hasTime() before
    // using tc.
    EXPECT_EQ(encore->tc, (Timecode{1, 0, 0, 0}));
    EXPECT_EQ(encore->markNew, true);
    EXPECT_EQ(c.showState().sessionNotice, "1 new LV1 scene(s) added to the table without a time. Fill in their times.");
    EXPECT_EQ(logged(), Lines{"live list: sameSession=true deleted=[] added=[6]"});
    EXPECT_TRUE(prompts.alerts.empty());
}

TEST_F(ControllerSceneLists, ALiveListFromAnotherSourceIsOnlyRebound) {
    Controller& c = synced({row(1, "Intro"), row(2, "Verse")}, {{1, "Intro"}, {2, "Verse"}});
    // The names stay the same and only the source label changes. That is enough for the next live
    // list to be logged with sameSession=false.
    c.scenes().adoptConsoleList({{1, "Intro"}, {2, "Verse"}}, "Imported.emo");
    c.scenes().handleSceneList(connected({{1, "Opening"}, {4, "Verse"}, {5, "New"}}));
    // The rename at scene 1 is not applied and New gets no row. Verse is still found by its exact
    // name and follows from 2 to 4, and the table is bound to the live label again.
    EXPECT_EQ(names(c), (Lines{"Intro", "Verse"}));
    EXPECT_EQ(named(c, "Verse")->scene, 4);
    EXPECT_EQ(c.showState().sessionName, liveLabel);
    EXPECT_EQ(logged(), Lines{"live list: sameSession=false deleted=[] added=[]"});
}

TEST_F(ControllerSceneLists, AListThatArrivesWhileTheAlertIsOpenIsHandledAfterItAgainstTheNewTable) {
    Controller& c = bound({row(1, "Intro"), row(2, "Verse")}, {{1, "Intro"}, {2, "Verse"}});
    prompts.answers.push_back(answer(0));
    // Runs while handleSceneList is still waiting for its answer, so the call inside is nested in
    // the outer one.
    prompts.whileOpen = [&](const Prompts::Alert&) {
        // The alert's modal loop delivers the console's next list.
        c.scenes().handleSceneList(connected({{1, "Opening"}, {2, "Verse"}, {3, "Outro"}}));
        // The nested list must change neither the console state nor the table's names, since the
        // open alert was worked out from them.
        EXPECT_EQ(c.scenes().consoleState().lv1State.scenes, (std::map<int, std::string>{{1, "Opening"}, {2, "Verse"}}));
        EXPECT_EQ(c.scenes().sceneTableState().sceneNames, (SceneNames{{1, "Intro"}, {2, "Verse"}}));
    };
    c.scenes().handleSceneList(connected({{1, "Opening"}, {2, "Verse"}}));
    ASSERT_EQ(prompts.alerts.size(), 1u);
    // The held list came second: the table ends bound to it, with its new scene as a row.
    EXPECT_EQ(c.scenes().sceneTableState().sceneNames, (SceneNames{{1, "Opening"}, {2, "Verse"}, {3, "Outro"}}));
    EXPECT_EQ(names(c), (Lines{"Opening", "Verse", "Outro"}));
    EXPECT_EQ(named(c, "Outro")->markNew, true);
    // The order of the log proves the queueing: the first list is fully reconciled before the held
    // one is handled. The held one then counts as a live list, so Outro is added without a second
    // alert.
    EXPECT_EQ(logged(), (Lines{"first list after connect (2 scenes) \u2192 reconcile",
                               "reconcile: deleted=[] timed=0 remove=false armed=false",
                               "live list: sameSession=true deleted=[] added=[3]"}));
}

TEST_F(ControllerSceneLists, AnotherSessionIsOfferedAndBlocksRecallsUntilTheShowIsKept) {
    Controller& c = bound({row(1, "Intro"), row(2, "Verse")}, {{1, "Intro"}, {2, "Verse"}});
    // Overrides the session set by bound(), so the show belongs to a session that the console does
    // not report.
    c.scenes().setShowSessionID("show-session");
    const LV1LinkState other = connected({{3, "Verse"}, {5, "Soundcheck"}, {6, "Line check"}}, "other-session");
    c.scenes().handleSceneList(other);
    EXPECT_TRUE(c.scenes().consoleState().consoleSessionDiffers);
    ASSERT_TRUE(c.scenes().consoleState().sessionOffer.has_value());
    // The offer holds the console's session, its number of scenes and the known shows that fit,
    // here none.
    EXPECT_EQ(*c.scenes().consoleState().sessionOffer, (SessionOffer{"other-session", 3, {}}));
    // While an offer stands, the mismatch is not shown as well; the armed case below is the
    // reverse.
    EXPECT_FALSE(c.scenes().showsSessionMismatch());
    EXPECT_EQ(c.scenes().sceneTableState().sceneNames, (SceneNames{{1, "Intro"}, {2, "Verse"}}));  // not reconciled
    EXPECT_EQ(logged(), Lines{"session: other session (3 scenes), offer []"});

    // The session bar's keep button.
    c.scenes().setDeclinedSession(c.scenes().consoleSessionLabel());
    // The label joins the session and its number of scenes, so the same session with one scene
    // more counts as a different one.
    EXPECT_EQ(c.scenes().consoleSessionLabel(), "other-session/3");
    // Answers the alert that keeping the show raises: Intro has no scene in this session, and
    // button 1 keeps it as a planned row.
    prompts.answers.push_back(answer(1));
    // Takes the console's session for the show and then reconciles with the list already received,
    // so no further list is needed. Verse moves from 2 to 3 by name.
    c.scenes().keepShowForSession();
    EXPECT_EQ(c.scenes().consoleState().showSessionID, "other-session");
    EXPECT_FALSE(c.scenes().consoleState().consoleSessionDiffers);
    EXPECT_FALSE(c.scenes().consoleState().sessionOffer.has_value());
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(prompts.alerts[0].message, "Differences between the table and LV1");
    EXPECT_EQ(prompts.alerts[0].buttons, (Lines{"Remove rows", "Keep as planned"}));
    // The session's new scenes come as rows without times.
    EXPECT_EQ(names(c), (Lines{"Intro", "Verse", "Soundcheck", "Line check"}));
    EXPECT_EQ(named(c, "Verse")->scene, 3);
    // Later lists of the connection are live lists.
    c.scenes().handleSceneList(other);
    // The count still includes the earlier alert; one more would mean that the same list was asked
    // about twice.
    EXPECT_EQ(prompts.alerts.size(), 1u);
}

TEST_F(ControllerSceneLists, WhileArmedAnotherSessionKeepsTheTableAndDisarmingBringsTheOffer) {
    Controller& c = bound({row(1, "Intro"), row(2, "Verse")}, {{1, "Intro"}, {2, "Verse"}});
    c.scenes().setShowSessionID("show-session");
    c.scenes().setScenesArmed(true);
    c.scenes().handleSceneList(connected({{1, "Soundcheck"}}, "other-session"));
    EXPECT_TRUE(c.scenes().consoleState().consoleSessionDiffers);
    EXPECT_FALSE(c.scenes().consoleState().sessionOffer.has_value());
    // With no offer to explain the situation, the mismatch itself has to be shown.
    EXPECT_TRUE(c.scenes().showsSessionMismatch());
    EXPECT_EQ(logged(), Lines{"session: other session while armed, table kept"});
    c.scenes().setScenesArmed(false);
    EXPECT_FALSE(c.scenes().consoleState().sessionOffer.has_value());  // on the next turn
    // Disarming only schedules the offer, so the event queue must run before it can be seen.
    testkit::drainEvents();
    EXPECT_TRUE(c.scenes().consoleState().sessionOffer.has_value());
    EXPECT_EQ(logged(), Lines{"session: other session (1 scenes), offer []"});
}

TEST_F(ControllerSceneLists, AnEmptyUnsavedTableIsOfferedKnownShowsUntilTheOfferIsTurnedDown) {
    Controller& c = makeController();
    const std::filesystem::path tour = dir / "Spring tour.tbtickwell";
    const std::filesystem::path gone = dir / "Gone.tbtickwell";
    // The temporary stream closes at the end of this statement, so the file exists before the list
    // is handled. Only its presence matters for the offer.
    std::ofstream(tour) << "{}";
    // The first show matches the session but its file does not exist, so it is left out. The
    // second has no session and is found by its scene names.
    c.showFiles().saveKnownShows(std::vector<KnownShow>{{gone.string(), "session-1", {"Intro", "Verse"}},
                                            {tour.string(), std::nullopt, {"Intro", "Verse"}}});
    c.scenes().handleSceneList(connected({{1, "Intro"}, {2, "Verse"}}));
    ASSERT_TRUE(c.scenes().consoleState().sessionOffer.has_value());
    EXPECT_EQ(c.scenes().consoleState().sessionOffer->shows, std::vector<std::filesystem::path>{tour});
    // The names are not adopted while the offer stands.
    EXPECT_TRUE(c.scenes().sceneTableState().sceneNames.empty());
    EXPECT_EQ(logged(), Lines{"session: empty table, offer [\"Spring tour.tbtickwell\"]"});

    // Turned down for this label: the next first list of the same session gets no offer.
    c.scenes().setDeclinedSession(c.scenes().consoleSessionLabel());
    // Without the loss the next state would be a live list, and the turned-down offer would not be
    // put to the test. The loss also withdraws an open offer.
    c.scenes().handleSceneList(lost());
    EXPECT_FALSE(c.scenes().consoleState().sessionOffer.has_value());
    c.scenes().handleSceneList(connected({{1, "Intro"}, {2, "Verse"}}));
    EXPECT_FALSE(c.scenes().consoleState().sessionOffer.has_value());
    // With the offer turned down, the list is adopted in the normal way.
    EXPECT_EQ(c.scenes().sceneTableState().sceneNames, (SceneNames{{1, "Intro"}, {2, "Verse"}}));

    // One scene more makes another label.
    c.scenes().handleSceneList(lost());
    c.scenes().handleSceneList(connected({{1, "Intro"}, {2, "Verse"}, {3, "Outro"}}));
    EXPECT_TRUE(c.scenes().consoleState().sessionOffer.has_value());
}

TEST_F(ControllerSceneLists, ANewSessionOnTheConsoleSwitchesFaderAutomationOff) {
    Controller& c = bound({row(1, "Intro")}, {{1, "Intro"}});
    c.scenes().handleSceneList(connected({{1, "Intro"}}, "session-1"));
    c.scenes().handleSceneList(connected({{1, "Intro"}}, "session-1"));
    // Switched on after the first lists of session-1, so the change to session-2 is what turns it
    // off.
    c.faderAutomation().setFaderMode(FaderMode::on);
    logged();
    c.scenes().handleSceneList(connected({{1, "Intro"}}, "session-2"));
    // Only the first line is checked, because the list of the new session may log more after it.
    EXPECT_EQ(logged().front(), "console session changed \u2192 reread names and values, faders off");
    EXPECT_EQ(c.automationState().faderMode, FaderMode::off);
    EXPECT_EQ(c.faderEngineState().faderNotice,
              "Another session was loaded on LV1: fader automation was switched off. Check the show, then switch it on again.");
}

TEST_F(ControllerSceneLists, ChoosingAConsoleOffersItsMissingScenesWithTheNextList) {
    // Verse is among the bound names but has no row. The list therefore brings no change to
    // reconcile, and the one alert comes from choosing the console.
    Controller& c = bound({row(1, "Intro")}, {{1, "Intro"}, {2, "Verse"}});
    c.scenes().setLv1ConsoleID("fake-lv1");
    prompts.answers.push_back(answer(0));
    // Just one of the four scenes counts as missing: Intro has a row, scene 3 has an empty name,
    // and scene 200 is left out as well.
    c.scenes().handleSceneList(connected({{1, "Intro"}, {2, "Verse"}, {3, ""}, {200, "Far"}}));
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(prompts.alerts[0].message, "Add 1 missing scene(s) to the table?");
    EXPECT_EQ(prompts.alerts[0].buttons, (Lines{"Add", "Not now"}));
    EXPECT_EQ(names(c), (Lines{"Intro", "Verse"}));
    // The engineer agreed to this row, so it is not marked, unlike a row that a live list adds
    // unasked.
    EXPECT_EQ(named(c, "Verse")->markNew, std::nullopt);
    EXPECT_FALSE(named(c, "Verse")->hasTime());
    // Asked once only.
    c.scenes().handleSceneList(lost());
    // Outro has no row either, so a repeated offer would show as a second alert.
    c.scenes().handleSceneList(connected({{1, "Intro"}, {2, "Verse"}, {4, "Outro"}}));
    EXPECT_EQ(prompts.alerts.size(), 1u);
}

TEST_F(ControllerSceneLists, AnEmptyTableGetsTheConsolesScenesWithoutAQuestion) {
    Controller& c = makeController();
    c.scenes().setLv1ConsoleID("fake-lv1");
    // The map sorts by scene number, so the rows come out as Intro, Verse despite the order
    // written here.
    c.scenes().handleSceneList(connected({{2, "Verse"}, {1, "Intro"}}));
    EXPECT_TRUE(prompts.alerts.empty());
    EXPECT_EQ(names(c), (Lines{"Intro", "Verse"}));
}

TEST_F(ControllerSceneLists, FollowingTheConsoleOrderSortsTheRowsAfterEachList) {
    Controller& c = bound({row(2, "Verse"), row(1, "Intro"), row(7, "Planned")}, {{1, "Intro"}, {2, "Verse"}});
    c.scenes().setFollowLV1Order(true);
    // The names bound from the session file are not enough to sort by; the order has to come from
    // the console.
    EXPECT_EQ(names(c), (Lines{"Verse", "Intro", "Planned"}));  // no console list yet
    c.scenes().handleSceneList(connected({{1, "Intro"}, {2, "Verse"}}));
    // Scene 7 is not on the console and has no place in its order, so its row ends up behind the
    // others.
    EXPECT_EQ(names(c), (Lines{"Intro", "Verse", "Planned"}));
    const std::int64_t rev = c.timelineRev();
    c.scenes().applyConsoleOrder();
    // An unchanged revision shows that the table was not written again, so whatever follows the
    // revision has no needless work.
    EXPECT_EQ(c.timelineRev(), rev);  // already in order: not rewritten
}

TEST_F(ControllerSceneLists, AStateThatIsNotConnectedEndsTheConnectionsLists) {
    Controller& c = synced({row(1, "Intro"), row(2, "Verse")}, {{1, "Intro"}, {2, "Verse"}});
    c.scenes().handleSceneList(lost());
    prompts.answers.push_back(answer(1));
    // As a live list this would have taken Verse out without asking. After the loss it is a first
    // list, and button 1 keeps the row.
    c.scenes().handleSceneList(connected({{1, "Intro"}}));
    // A first list again: asked, and the row kept as planned.
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(names(c), (Lines{"Intro", "Verse"}));
    EXPECT_EQ(logged().front(), "first list after connect (1 scenes) \u2192 reconcile");
}

TEST_F(ControllerSceneLists, ARowIsHandedToTheSchedulerOnceTheConsoleHasItsScene) {
    Controller& c = bound({row(1, "Intro", {1, 0, 0, 10}), row(2, "Bridge", {1, 0, 0, 20})}, {{1, "Intro"}});
    c.scenes().setScenesArmed(true);
    const SampleClock clock{1'000'000'000, 0, 48000};
    // Ticks the scheduler at the given time and then reads its status, since the next row is
    // worked out by the tick. Gives the scene of that row, or nothing if none is due.
    const auto next = [&](const Timecode& at) {
        c.midi().schedulerTick(FrameTick{at, FrameRate::fps25, 0, 1920, false, true, false}, clock);
        const SchedulerStatus status = c.midi().schedulerStatus();
        return status.next ? std::optional(status.next->scene) : std::nullopt;
    };
    // At frame 12 Intro at frame 10 has passed and Bridge at frame 20 lies ahead, but scene 2 is
    // not among the bound names yet.
    EXPECT_EQ(next({1, 0, 0, 12}), std::nullopt);  // planned: kept in the table, never sent
    c.scenes().adoptConsoleList({{1, "Intro"}, {2, "Bridge"}}, liveLabel);
    // The rows are untouched and frame 13 is still before 20; the adopted names alone make Bridge
    // the next scene.
    EXPECT_EQ(next({1, 0, 0, 13}), 2);
}

}  // namespace
}  // namespace tickwell
