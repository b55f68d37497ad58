#include <gtest/gtest.h>

#include <fstream>

#include "ControllerFixture.hpp"
#include "FakeConsole.hpp"
#include "QtEvents.hpp"
#include "app/SyncLog.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::FakeConsole;
using Scenes = std::map<int, std::string>;
using Lines = std::vector<std::string>;

const std::string mac = "00:1c:42:aa:bb:01";

// The started Controller with a fake console on loopback as the chosen console, found by the
// console link's own discovery: scene lists, sessions and restarts as the console reports them.
class ControllerConsoleLink : public testkit::ControllerFixture {
protected:
    FakeConsole fake;

    // Started with `rows` bound to `names` in a show of the session "session-1", then connected to
    // the console, which greets with that session and `greeting`.
    Controller& connectedTo(std::vector<SceneCue> rows, const Scenes& names, const Scenes& greeting) {
        store.set("lv1ConsoleID", std::string("fake-lv1"));
        Controller& c = started();
        c.scenes().setCues(std::move(rows));
        c.scenes().adoptConsoleList(SceneNames(names.begin(), names.end()), "Show file");
        c.scenes().setShowSessionID("session-1");
        fake.setGreeting({FakeConsole::sessionID("session-1"), FakeConsole::sceneList(greeting)});
        announce(c, "fake-lv1");
        EXPECT_TRUE(testkit::spinUntil([&] { return c.scenes().lv1HasScenes(); }));
        testkit::drainEvents();
        return c;
    }
    void announce(Controller& c, const std::string& id) {
        c.lv1().handleAnnounce(WOI::Announce{id, "Fake LV1", fake.port(), {"127.0.0.1"}, {mac}}, std::nullopt);
    }
    // A report of the console, read by the link once a ping sent after it is answered, then
    // handed to the Controller.
    void report(const WOI::Message& message) {
        const auto pongs = fake.received("/pong").size();
        fake.send(message);
        fake.send(WOI::Message("/ping", {std::int32_t{7}}));
        ASSERT_TRUE(fake.waitForMessages("/pong", pongs + 1));
        testkit::spinUntil([] { return false; }, 100ms);
    }
    Lines logged() const {
        Lines messages;
        std::ifstream file(dir / "state" / "lv1sync.log");
        for (std::string line; std::getline(file, line);) messages.push_back(line.substr(21));
        return messages;
    }
    static SceneCue row(std::int64_t scene, std::string name) {
        return SceneCue(UUID::random(), {1, 0, 0, 0}, scene, "", std::move(name));
    }
    // The scene numbers `from` to `to` as a log line lists them.
    static std::string addedNumbers(int from, int to) {
        std::vector<std::int64_t> numbers;
        for (int n = from; n <= to; ++n) numbers.push_back(n);
        return SyncLog::numberList(numbers);
    }
    static Lines names(const Controller& c) {
        Lines list;
        for (const SceneCue& cue : c.scenes().sceneTableState().cues) list.push_back(cue.sceneName.value_or("-"));
        return list;
    }
};

TEST_F(ControllerConsoleLink, FollowsTheConsolesListsFromTheFirstOnAndLogsEach) {
    Controller& c = connectedTo({row(1, "Intro"), row(2, "Verse"), row(3, "Solo")}, {{1, "Intro"}, {2, "Verse"}, {3, "Solo"}},
                                {{1, "Intro"}, {2, "Verse"}, {3, "Solo"}});
    EXPECT_EQ(c.showState().sessionName, "Fake LV1 (live)");
    EXPECT_TRUE(prompts.alerts.empty());

    // Renamed, deleted and added on the console while connected.
    report(FakeConsole::sceneList({{1, "Opening"}, {2, "Verse"}, {4, "Outro"}}));
    EXPECT_EQ(c.scenes().sceneTableState().sceneNames, (SceneNames{{1, "Opening"}, {2, "Verse"}, {4, "Outro"}}));
    EXPECT_EQ(names(c), (Lines{"Opening", "Verse", "Outro"}));
    ASSERT_EQ(c.scenes().sceneTableState().deletedRows.size(), 1u);
    EXPECT_EQ(c.scenes().sceneTableState().deletedRows[0].cue.sceneName, "Solo");
    EXPECT_TRUE(prompts.alerts.empty());
    EXPECT_EQ(logged(), (Lines{"first list after connect (3 scenes) \u2192 reconcile",
                               "reconcile: deleted=[] timed=0 remove=false armed=false",
                               "live list: sameSession=true deleted=[\"Solo\"] added=[4]"}));
}

TEST_F(ControllerConsoleLink, AsksAboutChangesMadeWhileNotConnected) {
    Prompts::Answer useNewNames;
    prompts.answers.push_back(useNewNames);
    Controller& c = connectedTo({row(1, "Intro"), row(2, "Bridge")}, {{1, "Intro"}, {2, "Bridge"}},
                                {{1, "Opening"}, {2, "Bridge"}});
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(prompts.alerts[0].message, "Scenes changed in LV1");
    EXPECT_EQ(names(c), (Lines{"Opening", "Bridge"}));
}

TEST_F(ControllerConsoleLink, AListThatComesWhileTheAlertIsOpenWaitsForIt) {
    prompts.answers.push_back(Prompts::Answer{});
    Controller* controller = nullptr;
    prompts.whileOpen = [&](const Prompts::Alert&) {
        report(FakeConsole::sceneList({{1, "Opening"}, {2, "Verse"}, {3, "Outro"}}));
        // Delivered by now, and held.
        EXPECT_EQ(controller->scenes().consoleState().lv1State.scenes, (Scenes{{1, "Opening"}, {2, "Verse"}}));
    };
    store.set("lv1ConsoleID", std::string("fake-lv1"));
    Controller& c = started();
    controller = &c;
    c.scenes().setCues({row(1, "Intro"), row(2, "Verse")});
    c.scenes().adoptConsoleList({{1, "Intro"}, {2, "Verse"}}, "Show file");
    c.scenes().setShowSessionID("session-1");
    fake.setGreeting({FakeConsole::sessionID("session-1"), FakeConsole::sceneList({{1, "Opening"}, {2, "Verse"}})});
    announce(c, "fake-lv1");
    ASSERT_TRUE(testkit::spinUntil([&] { return c.scenes().sceneTableState().sceneNames.contains(3); }));
    EXPECT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(names(c), (Lines{"Opening", "Verse", "Outro"}));
    EXPECT_EQ(c.scenes().consoleState().lv1State.scenes, (Scenes{{1, "Opening"}, {2, "Verse"}, {3, "Outro"}}));
}

TEST_F(ControllerConsoleLink, AnotherSessionSwitchesFadersOffAndRereadsTheConsoleAfterTwoSeconds) {
    Controller& c = connectedTo({row(1, "Intro")}, {{1, "Intro"}}, {{1, "Intro"}});
    c.faderAutomation().setFaderMode(FaderMode::on);
    ASSERT_TRUE(testkit::spinUntil([&] { return c.consoleValuesState().faderPhase == FaderLink::Phase::connected; }));
    report(FakeConsole::sessionID("session-2"));
    ASSERT_EQ(c.automationState().faderMode, FaderMode::off);
    const auto changedAt = FakeConsole::Clock::now();
    EXPECT_NE(c.faderEngineState().faderNotice, std::nullopt);
    EXPECT_EQ(logged().back(), "console session changed \u2192 reread names and values, faders off");
    // The names and values are read with sessions of their own, not before 2 s.
    const std::size_t before = fake.connections().size();
    ASSERT_TRUE(testkit::spinUntil([&] { return fake.connections().size() > before; }, 10s));
    EXPECT_GE(fake.connections().back().acceptedAt - changedAt, 1800ms);
}

TEST_F(ControllerConsoleLink, FollowsTheConsoleThatRestartedUnderANewIdToItsNewSession) {
    // The table lacks the console's scene 2, which a console the engineer chose would offer.
    Prompts::Answer notNow;
    notNow.button = 1;
    prompts.answers.push_back(notNow);
    Controller& c = connectedTo({row(1, "Intro")}, {{1, "Intro"}, {2, "Verse"}}, {{1, "Intro"}, {2, "Verse"}});
    ASSERT_EQ(fake.connections().size(), 1u);
    // The old announcement has run out; the console announces itself under a new id.
    announce(c, "fake-lv1-restarted");
    LV1Console restarted = fake.console("fake-lv1-restarted", "Fake LV1");
    restarted.macs = {mac};
    c.scenes().updateConsoles({restarted});
    EXPECT_EQ(c.scenes().consoleState().lv1ConsoleID, "fake-lv1-restarted");
    ASSERT_TRUE(fake.waitForConnections(2));
    ASSERT_TRUE(testkit::spinUntil([&] { return c.scenes().lv1HasScenes(); }));
    testkit::drainEvents();
    // A followed console offers no rows for its missing scenes.
    EXPECT_TRUE(prompts.alerts.empty());
}

TEST_F(ControllerConsoleLink, ANewShowTakesTheConsolesScenesAsRowsAndRereadsItsStrips) {
    Controller& c = connectedTo({row(1, "Intro")}, {{1, "Intro"}}, {{1, "Intro"}, {2, "Verse"}, {3, "Solo"}});
    c.faderAutomation().setFaderNames({{FaderTrack{FaderTrack::channel, 0}, "Kick"}});
    Prompts::Answer dontSave;
    dontSave.button = 1;
    prompts.answers.push_back(dontSave);
    const std::size_t before = fake.connections().size();
    ASSERT_TRUE(c.showFiles().newShow());

    EXPECT_EQ(names(c), (Lines{"Intro", "Verse", "Solo"}));
    EXPECT_EQ(c.scenes().sceneTableState().sceneNames, (SceneNames{{1, "Intro"}, {2, "Verse"}, {3, "Solo"}}));
    EXPECT_EQ(c.showState().sessionName, "Fake LV1 (live)");
    EXPECT_EQ(c.scenes().consoleState().showSessionID, "session-1");
    EXPECT_FALSE(c.showState().showURL);
    EXPECT_TRUE(c.consoleValuesState().faderNames.empty());
    // The strips are read again at once, with a session of the reader's own.
    EXPECT_TRUE(testkit::spinUntil([&] { return fake.connections().size() > before; }, 5s));
}

TEST_F(ControllerConsoleLink, AShowOfAnotherSessionIsCheckedAndTheOfferCanStartANewShow) {
    Controller& c = connectedTo({row(1, "Intro")}, {{1, "Intro"}}, {{1, "Intro"}, {2, "Verse"}});
    ShowFile other;
    other.offsetText = "00:00:00:00";
    other.cues = {row(1, "Opening")};
    other.sceneNames = {{1, "Opening"}};
    other.lv1SessionID = "session-9";
    std::ofstream(dir / "Other.tbtickwell") << other.encode();

    ASSERT_TRUE(testkit::openedShow(c, dir / "Other.tbtickwell"));
    // Not reconciled: the table is the file's, and the console's session is offered instead.
    EXPECT_EQ(names(c), Lines{"Opening"});
    EXPECT_TRUE(c.scenes().consoleState().consoleSessionDiffers);
    ASSERT_TRUE(c.scenes().consoleState().sessionOffer.has_value());
    EXPECT_FALSE(c.showFiles().hasUnsavedChanges());

    // Refused while armed, the offer comes back.
    c.scenes().setScenesArmed(true);
    prompts.answers.push_back(Prompts::Answer{});
    c.scenes().newShowFromConsole();
    EXPECT_EQ(prompts.alerts.back().message, "Turn off Armed first.");
    EXPECT_TRUE(c.scenes().consoleState().sessionOffer.has_value());
    EXPECT_EQ(names(c), Lines{"Opening"});

    c.scenes().setScenesArmed(false);
    testkit::drainEvents();
    c.scenes().newShowFromConsole();
    EXPECT_FALSE(c.scenes().consoleState().sessionOffer.has_value());
    EXPECT_FALSE(c.scenes().consoleState().consoleSessionDiffers);
    EXPECT_EQ(names(c), (Lines{"Intro", "Verse"}));
}

// A console that sends a burst of scene lists (1,000 scenes each) while the window is busy: the
// window handles the newest list once, not every list in turn.
TEST_F(ControllerConsoleLink, ABurstOfSceneListsIsHandledAsItsNewestList) {
    Controller& c = connectedTo({row(1, "Intro"), row(2, "Verse")}, {{1, "Intro"}, {2, "Verse"}}, {{1, "Intro"}, {2, "Verse"}});
    const std::size_t before = logged().size();
    for (int report = 1; report <= 300; ++report) {
        Scenes list;
        for (int scene = 1; scene <= 1000; ++scene) list[scene] = "Scene " + std::to_string(scene);
        list[1] = "Intro " + std::to_string(report);
        list[2] = "Verse";
        fake.send(FakeConsole::sceneList(list));
    }
    // The link has read all of it before the main thread runs again.
    const auto pongs = fake.received("/pong").size();
    fake.send(WOI::Message("/ping", {std::int32_t{7}}));
    ASSERT_TRUE(fake.waitForMessages("/pong", pongs + 1));
    c.lv1().queue().sync([] {});
    testkit::drainEvents();

    const Lines lines = logged();
    ASSERT_EQ(lines.size(), before + 1) << "each list of the burst was handled in turn";
    // Rows come for the new scenes a program change can recall, up to 128.
    EXPECT_EQ(lines.back(), "live list: sameSession=true deleted=[] added=" + addedNumbers(3, 128));
    const std::vector<SceneCue>& cues = c.scenes().sceneTableState().cues;
    ASSERT_EQ(cues.size(), 128u);
    EXPECT_EQ(cues[0].sceneName, "Intro 300");
    EXPECT_EQ(cues[1].sceneName, "Verse");
    EXPECT_EQ(cues.back().sceneName, "Scene 128");
    EXPECT_EQ(c.scenes().sceneTableState().sceneNames.size(), 1000u);
}

}  // namespace
}  // namespace tickwell
