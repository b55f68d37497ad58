/*
 * Two fixtures test how recalling a console scene moves faders over time. The first writes small
 * session databases into a temporary folder, imports them and checks the resulting setup, its
 * notice and what was stored. The second builds on it: it connects a controller to a fake console
 * over both links, lets that console report a recall, and judges the outcome by the notice text
 * and the gain messages the console received. Repeated recalls of one scene are told apart by a
 * test clock that runs with real time and can also be advanced, so tests that recall twice step it
 * forward in between.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "ControllerFixture.hpp"
#include "EmoFile.hpp"
#include "FakeConsole.hpp"
#include "QtEvents.hpp"
#include "ScopedEnv.hpp"
#include "console/WOIAnnounce.hpp"
#include "faders/FaderPoints.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::FakeConsole;
using Strips = std::vector<FaderTrack>;

// The index counts from 0 and is the same number the console messages carry, so `sent(0)` gives
// the levels of ch1.
const FaderTrack ch1{FaderTrack::channel, 0};
const FaderTrack ch2{FaderTrack::channel, 1};
const FaderTrack ch3{FaderTrack::channel, 2};

// Two scenes over three channels: only channel 1 changes between them. `safe` marks channel 3
// Recall Safe.
std::string session(bool safe) {
    // Channel 1 goes from -10 to -5 between the two snapshots, and channel 2 has -20 in both.
    // Channel 3 has no row of its own, only the default row of -10. The raw string begins with the
    // `);` that closes the object insert, so the flag before it must stay the last value of the
    // third tuple.
    return std::string(testkit::EmoFile::schema) + "insert into object values (1, 0, 0, 0), (2, 0, 1, 0), (3, 0, 2, " +
           (safe ? "1" : "0") + R"sql();
insert into chainer_params_default_values values (0, 425, -10);
insert into snapshot values (10, 0, 'Intro'), (11, 1, 'Verse');
insert into snapshot_chainer_params values (10, 1, 425, -10), (10, 2, 425, -20), (11, 1, 425, -5), (11, 2, 425, -20);
)sql";
}

// All three channels get the same level, so whichever strips a recall moves, they must end at
// `db`.
SceneLevels scene(std::int64_t number, std::string name, double db) {
    return SceneLevels{number, std::move(name), {{ch1, db}, {ch2, db}, {ch3, db}}};
}

class ControllerSceneFades : public testkit::ControllerFixture {
protected:
    // The language flag is shared, and some tests end with Estonian switched on. Without this
    // reset the English texts expected by a later test in the same process would not match.
    void TearDown() override { LanguageFlag::shared().switchTo(false, false); }
    // The two variants have different file names, so a test can tell from the setup's `file` which
    // one was read last. A file is written on first use and then reused.
    std::filesystem::path sessionFile(bool safe) {
        const std::filesystem::path file = dir / (safe ? "safe.emo" : "show.emo");
        if (!std::filesystem::exists(file)) testkit::EmoFile::write(file, session(safe));
        return file;
    }
    // This is a reference into the controller's live state. A test that compares before and after
    // has to take a copy, as `before` and `chosen` do.
    const SceneFadeSetup& fade(const Controller& c) const { return c.automationState().sceneFade; }
};

TEST_F(ControllerSceneFades, ReadingASessionTakesItsScenesAndChoosesTheChangingStripsWhenNoneAreSafe) {
    Controller& c = started();
    const std::filesystem::path file = sessionFile(false);
    c.faderAutomation().importSceneFadeSession(file);
    EXPECT_EQ(fade(c).file, "show.emo");
    EXPECT_TRUE(fade(c).readAt);
    ASSERT_EQ(fade(c).scenes.size(), 2u);
    EXPECT_EQ(fade(c).scenes[1].name, "Verse");
    EXPECT_TRUE(fade(c).safe.empty());
    EXPECT_EQ(fade(c).tracks, Strips{ch1});
    EXPECT_FALSE(fade(c).enabled) << "reading switched scene fades on";
    EXPECT_EQ(c.automationState().sceneFadeNotice, std::nullopt);
    // The store is opened again here, so the check looks at what was saved and not at the
    // controller's own state.
    EXPECT_TRUE(reopened()->json("sceneFade")) << "the setup was not stored";
}

TEST_F(ControllerSceneFades, ReadingChoosesTheRecallSafeStripsAndKeepsAChoiceAlreadyMade) {
    Controller& c = started();
    c.faderAutomation().importSceneFadeSession(sessionFile(true));
    EXPECT_EQ(fade(c).safe, Strips{ch3});
    // In this file channel 1 still changes between the scenes, but a Recall Safe strip exists, so
    // the safe strip is chosen in its place.
    EXPECT_EQ(fade(c).tracks, Strips{ch3});
    SceneFadeSetup chosen = fade(c);
    // Channel 2 is neither Recall Safe nor changing, so neither automatic choice could produce it.
    // If it is still there after the second import, the choice was kept; the file name checked
    // below shows that the second file really was read.
    chosen.tracks = {ch2};
    c.faderAutomation().setSceneFade(chosen);
    c.faderAutomation().importSceneFadeSession(sessionFile(false));
    EXPECT_EQ(fade(c).tracks, Strips{ch2});
    EXPECT_EQ(fade(c).file, "show.emo");
}

TEST_F(ControllerSceneFades, AFileThatIsNoSessionSaysSoAndChangesNothing) {
    Controller& c = started();
    c.faderAutomation().importSceneFadeSession(sessionFile(false));
    const SceneFadeSetup before = fade(c);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the import opens it.
    std::ofstream(dir / "notes.emo") << "not a database";
    // A file with the wrong content and a path with no file must look the same to the user: one
    // notice for both, and the setup read earlier stays whole.
    for (const auto& path : {dir / "notes.emo", dir / "missing.emo"}) {
        c.faderAutomation().importSceneFadeSession(path);
        EXPECT_EQ(c.automationState().sceneFadeNotice, "This file is not an LV1 session or could not be read.");
        EXPECT_EQ(fade(c), before);
    }
    c.setEstonian(true);
    c.faderAutomation().importSceneFadeSession(dir / "missing.emo");
    EXPECT_EQ(c.automationState().sceneFadeNotice, "See fail ei ole LV1 sessioon või seda ei saanud lugeda.");
    // A good import clears the notice left by the failed one.
    c.faderAutomation().importSceneFadeSession(sessionFile(false));
    EXPECT_EQ(c.automationState().sceneFadeNotice, std::nullopt);
}

TEST_F(ControllerSceneFades, TheDemonstrationReadsTheSessionThatTBEMONamesAndStoresNothing) {
    // The variable has to be set before the controller starts, because no import is called in this
    // test: the session is read during the start.
    testkit::ScopedEnv emo("TB_EMO", sessionFile(false).string());
    const Controller& c = started(true);
    EXPECT_EQ(fade(c).file, "show.emo");
    EXPECT_EQ(fade(c).tracks, Strips{ch1});
    EXPECT_FALSE(reopened()->json("sceneFade"));
}

TEST_F(ControllerSceneFades, TheDemonstrationAutomationComesOnlyWithTBFADERDEMO) {
    for (const bool demo : {false, true}) {
        // The variable is in place before the controller of each pass starts. The pass without it
        // expects no fader points and skips the remaining checks.
        testkit::ScopedEnv faders("TB_FADER_DEMO", demo ? std::optional<std::string>("") : std::nullopt);
        const Controller& c = started(true);
        const AutomationState& automation = c.automationState();
        if (!demo) {
            EXPECT_TRUE(automation.faderPoints.empty());
            continue;
        }
        ASSERT_EQ(automation.faderPoints.size(), 8u);
        const FaderPoint& first = automation.faderPoints[0];
        EXPECT_EQ(first.tc, (Timecode{1, 0, 0, 0}));
        EXPECT_EQ(first.track, ch1);
        EXPECT_EQ(first.level, -10);
        EXPECT_EQ(automation.faderPoints[1].tc, (Timecode{1, 0, 1, 0}));
        EXPECT_EQ(automation.faderPoints[1].track, ch2);
        EXPECT_EQ(automation.faderPoints.back().tc, (Timecode{1, 0, 16, 0}));
        EXPECT_EQ(automation.faderPoints.back().level, -14);
        ASSERT_EQ(automation.muteCues.size(), 2u);
        // The ids are copied from the cues under test, so this compares only the time, the strip
        // and the mute state.
        EXPECT_EQ(automation.muteCues[0], (MuteCue{automation.muteCues[0].id, {1, 0, 10, 0}, ch2, true}));
        EXPECT_EQ(automation.muteCues[1], (MuteCue{automation.muteCues[1].id, {1, 0, 13, 0}, ch2, false}));
        EXPECT_EQ(automation.faderSetup.rows, (Strips{ch1, ch2}));
        EXPECT_EQ(automation.faderSetup.muteRows, Strips{ch2});
        EXPECT_EQ(automation.faderSetup.autoRanges,
                  (std::vector<AutoRange>{AutoRange(ch1, {1, 0, 3, 0}, {1, 0, 11, 0}, false),
                                          AutoRange(ch2, {1, 0, 9, 0}, {1, 0, 14, 0}, true)}));
        EXPECT_EQ(c.faderEngineState().autoOffer, (std::vector<AutoOffer>{{ch2, 3605, 3612, 25, false}}));
    }
}

// The fader link and the console link both connected to the fake console, scene fades on for
// three channels and two scenes.
class ControllerSceneFadesOnConsole : public ControllerSceneFades {
protected:
    // The order matters. The console id is stored before the controller starts, and each link is
    // awaited before the next step, so that a recall sent by a test reaches both. The fader link
    // gets the console through `updateConsoles`, the other link through an announcement with the
    // fake's port.
    void SetUp() override {
        store.set("lv1ConsoleID", std::string("fake-lv1"));
        c = &started();
        c->scenes().updateConsoles({fake.console()});
        c->faderAutomation().setFaderMode(FaderMode::on);
        ASSERT_TRUE(testkit::spinUntil([&] { return c->consoleValuesState().faderPhase == FaderLink::Phase::connected; }));
        c->lv1().selectConsole("fake-lv1");
        c->lv1().handleAnnounce(WOI::Announce{"fake-lv1", "Fake LV1", fake.port(), {"127.0.0.1"}, {}}, std::nullopt);
        ASSERT_TRUE(testkit::spinUntil([&] { return c->lv1().isConnected(); }));
        SceneFadeSetup setup;
        setup.enabled = true;
        // The setup counts scenes from 0, while `sceneList` below takes them from 1. Verse is
        // therefore 1 here and 2 there.
        setup.scenes = {scene(0, "Intro", -30), scene(1, "Verse", -10)};
        setup.tracks = {ch1, ch2, ch3};
        // Fade times are keyed by scene name. Tests change the time of the next recall by writing
        // another value under "Verse".
        setup.fades = {{"Verse", 2.5}};
        c->faderAutomation().setSceneFade(setup);
        fake.send(FakeConsole::sceneList({{1, "Intro"}, {2, "Verse"}}));
    }
    std::optional<std::string> notice() const { return c->automationState().sceneFadeNotice; }
    // The levels sent to a channel's fader.
    std::vector<double> sent(std::int32_t index) const {
        std::vector<double> levels;
        // Argument 1 is the strip's index and argument 2 the level in dB. The levels keep the
        // order of the received messages, so `back()` is the latest one.
        for (const auto& r : fake.received("/Set/Track/Out/Gain")) {
            if (r.message.args.at(1).intValue() == index) levels.push_back(*r.message.args.at(2).doubleValue());
        }
        return levels;
    }
    // The console recalls "Verse" (index 1 on the wire, 2 to the program).
    void recallVerse() { fake.send(FakeConsole::currentSceneIndex(1)); }
    // Events keep running while this waits. It returns false when the time is up, and the caller
    // then prints the notice that was there instead.
    bool noticeBecomes(const std::string& text) {
        return testkit::spinUntil([&] { return notice() == text; });
    }
    // Every report sent so far has been read by both links (a ping's answer on each proves it)
    // and handled on the main queue.
    void settleRecalls() {
        // Earlier pongs stay in the record, so the target is counted from here: with 4 already
        // received it waits for 6, one more from each link. A failed assertion in this helper
        // returns only from the helper, not from the test that called it.
        const auto pongs = fake.received("/pong").size();
        fake.send(WOI::Message("/ping", {std::int32_t{77}}));
        ASSERT_TRUE(fake.waitForMessages("/pong", pongs + 2));
        testkit::drainEvents();
    }
    // The condition is never true, so the full time passes. Unlike a sleep this keeps the event
    // loop going, so polls and queued handlers run meanwhile.
    static void wait(std::chrono::milliseconds time) { testkit::spinUntil([] { return false; }, time); }

    // The pointer is needed because the controller is created in `SetUp`, after the members exist.
    // It owns nothing; `started()` hands out a reference.
    FakeConsole fake;
    Controller* c = nullptr;
};

TEST_F(ControllerSceneFadesOnConsole, ARecallTheConsoleReportsFadesTheChosenStripsAndTheSameRecallSoonAfterIsIgnored) {
    // Channel 3 is being written, so two of the three chosen strips remain for the fade.
    c->faderAutomation().setWrite({ch3}, true);
    const auto recalled = clock.now();
    recallVerse();
    ASSERT_TRUE(noticeBecomes("Scene Verse: 2 fader(s) moving in 2.5 s")) << notice().value_or("no notice");
    // The checks below run as soon as both strips have a level and expect it to be the scene's -10
    // already. The test that needs a visible ramp first reports a start level of -40 from the
    // console.
    ASSERT_TRUE(testkit::spinUntil([&] { return !sent(0).empty() && !sent(1).empty(); }));
    EXPECT_EQ(sent(0).back(), -10);
    EXPECT_EQ(sent(1).back(), -10);
    EXPECT_TRUE(sent(2).empty()) << "a W strip moved";

    // This makes the ignored recall detectable. With channel 2 held and channel 3 written, a
    // handled recall would announce 1 fader, so a notice that still says 2 means the repeat was
    // dropped.
    c->faderAutomation().recordHandMove(ch2, -15, -10, clock.now());  // held by hand from now on
    recallVerse();
    // Without this the unchanged notice could simply mean that the second recall had not arrived
    // yet.
    settleRecalls();
    // The Controller's clock runs with real time here: a machine that stalled for longer would
    // rightly have handled the second recall.
    ASSERT_LT(clock.now() - recalled, 1500ms) << "the recalls did not come within 1.5 s of each other";
    EXPECT_EQ(notice(), "Scene Verse: 2 fader(s) moving in 2.5 s") << "the same recall within 1.5 s was handled";

    // Two seconds put the next recall past the 1.5 s window, so it counts as a new one.
    clock.advance(2s);
    recallVerse();
    EXPECT_TRUE(noticeBecomes("Scene Verse: 1 fader(s) moving in 2.5 s")) << notice().value_or("no notice");
}

// Switched on after a show's time code stopped, the faders have nothing of the show's to stop: a
// recall the console reports before the next poll fades its strips all the same, however late the
// link's queue (a busy machine) takes it up. Only posted events run until the recall is handled,
// so that no poll comes between.
TEST_F(ControllerSceneFadesOnConsole, ARecallBeforeThePollAfterTheFadersCameOnFadesHoweverLateTheLinkTakesItUp) {
    const auto phaseIs = [&](FaderLink::Phase phase) { return c->consoleValuesState().faderPhase == phase; };
    // Polls see the time code running.
    testkit::spinUntil([&] {
        // The condition doubles as the loop body: every pass sends a tick, and the false result
        // keeps it going for the full 200 ms.
        c->faderPlayer().tick(FrameTick{{1, 0, 0, 0}, FrameRate::fps25, 0, 1920, false, false, false});
        return false;
    }, 200ms);
    c->faderAutomation().setFaderMode(FaderMode::off);
    ASSERT_TRUE(testkit::spinUntil([&] { return phaseIs(FaderLink::Phase::off); }));
    // The last tick is now at least 2 s old, so the time code counts as stopped when the faders
    // come back on.
    clock.advance(2s);
    c->faderAutomation().setFaderMode(FaderMode::on);
    ASSERT_TRUE(testkit::postedEventsUntil([&] { return phaseIs(FaderLink::Phase::connected); }));
    // If an assertion ends the test early, the promise's destructor makes the future ready, so the
    // waiting task below does not block the link's queue for good.
    std::promise<void> busy;
    // This task occupies the link's queue until `busy` is set, standing in for a busy machine. The
    // future is shared because a plain one cannot be copied along with the lambda.
    c->faderLink().queue().async([done = busy.get_future().share()] { done.wait(); });
    recallVerse();
    // The notice has to come while the link's queue is still blocked, which places the decision to
    // fade before anything the link sends.
    ASSERT_TRUE(testkit::postedEventsUntil([&] { return notice() == "Scene Verse: 3 fader(s) moving in 2.5 s"; }))
        << notice().value_or("no notice");
    wait(200ms);  // polls
    // Only now can the link take up its work. The polls of the last 200 ms must not have cancelled
    // it, so levels still have to reach the console.
    busy.set_value();
    EXPECT_TRUE(testkit::spinUntil([&] { return !sent(0).empty() && !sent(2).empty(); })) << "the fade's sends were dropped";
}

TEST_F(ControllerSceneFadesOnConsole, OnlyStripsFreeOfRecordingHandsAndPlayingAutomationMove) {
    const auto timeCodeAt = [&](int second) {
        c->faderPlayer().tick(FrameTick{{1, 0, second, 0}, FrameRate::fps25, 0, 1920, false, false, false});
    };
    // The line is flat at -10 from 01:00:00:00 to 01:00:30:00 with an area over the same span, so
    // `timeCodeAt(10)` lands well inside it.
    const auto automateCh1 = [&] {
        c->faderAutomation().setFaderPoints({FaderPoint(UUID::random(), {1, 0, 0, 0}, ch1, -10), FaderPoint(UUID::random(), {1, 0, 30, 0}, ch1, -10)});
        FaderSetup setup = c->automationState().faderSetup;
        setup.autoRanges = {AutoRange(ch1, {1, 0, 0, 0}, {1, 0, 30, 0}, false)};
        c->faderAutomation().setFaderSetup(setup);
    };
    // Each case starts from three chosen strips and takes some away. With `writeNew` on, the mute
    // cue makes channel 2 a strip already in use, so channels 1 and 3 count as new and 1 is left.
    // Inside the playing area channel 1 is busy and 2 are left; with no time code or with R off it
    // is free again.
    const struct {
        const char* name;
        std::function<void()> prepare;
        int moving;  // 0: nothing moves and the notice stays
    } cases[] = {
        {"all free", [] {}, 3},
        {"new strips written", [&] {
             FaderSetup setup;
             setup.writeNew = true;
             c->faderAutomation().setFaderSetup(setup);
             c->faderAutomation().setMuteCues({MuteCue{UUID::random(), {1, 0, 0, 0}, ch2, true}});
         }, 1},
        {"inside a playing area", [&] { automateCh1(); timeCodeAt(10); }, 2},
        {"no time code", [&] { automateCh1(); }, 3},
        {"R off inside the area", [&] { automateCh1(); c->faderAutomation().setRead({ch1}, false); timeCodeAt(10); }, 3},
        {"all written", [&] { c->faderAutomation().setWrite({ch1, ch2, ch3}, true); }, 0},
    };
    double fadeTime = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        c->faderAutomation().setFaderPoints({});
        c->faderAutomation().setMuteCues({});
        c->faderAutomation().setFaderSetup(FaderSetup{});
        // The last tick is kept by the player and not in the automation cleared above. It is
        // removed here so that "no time code" does not inherit the tick of the case before it.
        c->faderPlayer().withState([](FaderPlayer::State& state) { state.lastTick.reset(); });
        // A fade time of its own for each case, so that each handled recall has its own notice.
        SceneFadeSetup setup = c->automationState().sceneFade;
        setup.fades["Verse"] = ++fadeTime;
        c->faderAutomation().setSceneFade(setup);
        // Every case recalls the same scene, so the clock has to pass the 1.5 s window or the
        // recall would be ignored as a repeat.
        clock.advance(2s);
        k.prepare();
        const std::optional<std::string> before = notice();
        const auto gains = fake.received("/Set/Track/Out/Gain").size();
        recallVerse();
        if (k.moving == 0) {
            // Nothing signals that a recall was left alone, so the test gives it a fixed time and
            // then checks that neither the notice nor the number of gain messages changed.
            wait(500ms);
            EXPECT_EQ(notice(), before);
            EXPECT_EQ(fake.received("/Set/Track/Out/Gain").size(), gains);
            continue;
        }
        // The third case, for example, expects "Scene Verse: 2 fader(s) moving in 3.0 s". The cast
        // is there because `std::to_string` of a double would write 3.000000.
        const std::string expected = "Scene Verse: " + std::to_string(k.moving) + " fader(s) moving in " +
                                     std::to_string(static_cast<int>(fadeTime)) + ".0 s";
        EXPECT_TRUE(noticeBecomes(expected)) << notice().value_or("no notice");
    }
}

// With the code stopped nothing plays, so nothing left its automation area: an edit then must not
// cut a scene fade on a strip that played its line while the code ran.
TEST_F(ControllerSceneFadesOnConsole, AnEditAfterTheCodeStoppedLeavesARunningSceneFadeAlone) {
    const std::vector<FaderPoint> line{FaderPoint(UUID::random(), {1, 0, 0, 0}, ch1, -10),
                                       FaderPoint(UUID::random(), {1, 0, 30, 0}, ch1, -10)};
    c->faderAutomation().setFaderPoints(line);
    FaderSetup setup = c->automationState().faderSetup;
    setup.autoRanges = {AutoRange(ch1, {1, 0, 0, 0}, {1, 0, 30, 0}, false)};
    c->faderAutomation().setFaderSetup(setup);
    // The tick puts the time code inside the area, and the replan that follows makes channel 1 a
    // strip that has played. The clock step afterwards makes that tick too old to count as
    // running.
    c->faderPlayer().tick(FrameTick{{1, 0, 10, 0}, FrameRate::fps25, 0, 1920, false, false, false});
    c->faderAutomation().replanFaders();  // channel 1 plays its line
    clock.advance(2s);  // and the code has stopped
    wait(100ms);
    // The console stands at -40 dB, so the fade to the scene's -10 dB takes its 2.5 s.
    const auto pongs = fake.received("/pong").size();
    fake.send(WOI::Message("/Notify/Track/Out/Gain", {std::int32_t(ch1.type), std::int32_t(ch1.idx), -40.0}));
    fake.send(WOI::Message("/ping", {std::int32_t{7}}));
    ASSERT_TRUE(fake.waitForMessages("/pong", pongs + 1));
    wait(50ms);

    // Channel 1 has an area around the last time code, yet all three strips are expected to move,
    // because the code no longer runs.
    recallVerse();
    ASSERT_TRUE(noticeBecomes("Scene Verse: 3 fader(s) moving in 2.5 s")) << notice().value_or("no notice");
    ASSERT_TRUE(testkit::spinUntil([&] { return !sent(0).empty(); }, 2s));
    // The edit has to fall in the middle of the ramp from -40 to -10. A level already near -10
    // would pass the final check even if the edit had cut the fade.
    ASSERT_LT(sent(0).back(), -11) << "the fade ended before the edit: the test proves nothing";
    std::vector<FaderPoint> edited = line;
    // The new point at 01:00:20:00 is appended behind the one at 01:00:30:00, so the list is
    // sorted by time before it is set.
    edited.emplace_back(UUID::random(), Timecode{1, 0, 20, 0}, ch1, -5);
    c->faderAutomation().setFaderPoints(FaderPoints::sorted(edited));
    EXPECT_TRUE(testkit::spinUntil([&] { return sent(0).back() == -10; }, 5s))
        << "the scene fade was cut at " << sent(0).back() << " dB";
}

TEST_F(ControllerSceneFadesOnConsole, TheNoticeSaysNowForNoFadeTimeAndWritesACommaInEstonian) {
    // Neighbouring cases differ in their text, so a notice left by one case cannot satisfy the
    // next.
    const struct {
        double seconds;
        bool estonian;
        std::string text;
    } cases[] = {
        {0, false, "Scene Verse: 3 fader(s) moving in now"},
        {0, true, "Stseen Verse: 3 faderit liigub, aeg kohe"},
        {2.5, false, "Scene Verse: 3 fader(s) moving in 2.5 s"},
        {2.5, true, "Stseen Verse: 3 faderit liigub, aeg 2,5 s"},
    };
    for (const auto& k : cases) {
        // The language is set before the recall because the notice is finished text, written when
        // the recall is handled.
        c->setEstonian(k.estonian);
        SceneFadeSetup setup = c->automationState().sceneFade;
        setup.fades["Verse"] = k.seconds;
        c->faderAutomation().setSceneFade(setup);
        clock.advance(2s);
        recallVerse();
        EXPECT_TRUE(noticeBecomes(k.text)) << notice().value_or("no notice");
    }
}

}  // namespace
}  // namespace tickwell
