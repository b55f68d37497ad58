/*
 * Drives fader automation from time code to console messages and back, covering mode switching,
 * pausing, console reports, hand moves and loss of the link. LTCFeed plays time code into the
 * Controller's player on its own thread, and the fake console records the gain and mute messages
 * with the time each arrived. Two clocks are at work: the fixture's clock, advanced by hand,
 * governs the link's quiet time, while the feed and the arrival times use the steady clock. A
 * playing test therefore connects first, sets its points and areas, and starts the feed last, so
 * that frame 01:00:00:00 marks a known moment.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>
#include <vector>

#include "ControllerFixture.hpp"
#include "Eventually.hpp"
#include "FakeConsole.hpp"
#include "LTCSignal.hpp"
#include "QtEvents.hpp"
#include "time/TimecodeEngine.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::FakeConsole;
using Phase = FaderLink::Phase;
using WallClock = std::chrono::steady_clock;

const FaderTrack ch1{FaderTrack::channel, 0};
const FaderTrack ch2{FaderTrack::channel, 1};

// Time code played in real time into the Controller's fader player, as the audio input does:
// LTC at 25 fps from 01:00:00:00, read by the time-code engine in blocks of 10 ms on a thread
// of its own.
class LTCFeed {
public:
    static constexpr double sampleRate = 48000;

    // The whole signal is made before the start time is taken, so the time spent making it does
    // not shift the playback. The thread starts last and finds the other members ready. Two
    // seconds give 2 * 25 = 50 frames.
    LTCFeed(FaderPlayer& player, int seconds) : player_(player) {
        signal_.words({1, 0, 0, 0}, seconds * 25, FrameRate::fps25);
        started_ = WallClock::now();
        thread_ = std::thread([this] { run(); });
    }
    // Raises the flag first so join() waits for about one block and not for the rest of the
    // signal. The thread uses the player until join() returns, so a feed must be destroyed before
    // the Controller that owns the player.
    ~LTCFeed() {
        stop_ = true;
        thread_.join();
    }
    WallClock::time_point startedAt() const { return started_; }

private:
    void run() {
        TimecodeEngine engine(sampleRate, 8);
        const auto& samples = signal_.samples();
        constexpr std::size_t block = 480;
        for (std::size_t at = 0; at < samples.size() && !stop_; at += block) {
            // Each block waits for a moment counted from the start, so a late wake-up does not add
            // to the next one. Multiplying first keeps the integer division exact: sample 480
            // gives 10,000 µs, whereas 480 / 48,000 would be 0.
            std::this_thread::sleep_until(started_ + std::chrono::microseconds(at * 1'000'000 / 48'000));
            // The last block may be shorter than 480 samples, and subspan must not reach past the
            // end.
            const std::size_t length = std::min(block, samples.size() - at);
            // The player is ticked from this thread, so callbacks it runs during a tick are not on
            // the test's thread.
            engine.process(std::span(samples).subspan(at, length), [this](const FrameTick& tick) { player_.tick(tick); });
        }
    }

    FaderPlayer& player_;
    testkit::LTCSignal signal_{sampleRate};
    // Written by the thread that destroys the feed and read by the feed's thread, hence atomic.
    std::atomic<bool> stop_ = false;
    WallClock::time_point started_;
    std::thread thread_;
};

class ControllerFaderMode : public testkit::ControllerFixture {
protected:
    FakeConsole fake;

    // A started Controller with the fake console chosen and found.
    Controller& withConsole() {
        store.set("lv1ConsoleID", std::string("fake-lv1"));
        Controller& c = started();
        c.scenes().updateConsoles({fake.console()});
        return c;
    }
    // Automation on and the link connected, past its quiet time after the handshake.
    void connect(Controller& c) {
        // A failed ASSERT in this helper only returns from the helper; the test itself goes on,
        // and its later checks then fail too.
        c.faderAutomation().setFaderMode(FaderMode::on);
        ASSERT_TRUE(testkit::spinUntil([&] { return c.consoleValuesState().faderPhase == Phase::connected; }));
        clock.advance(3s);
    }
    // Channel 1 goes from -40 dB at 01:00:01:00 to `to` dB at 01:00:05:00, inside one fader area.
    void automate(Controller& c, double to = 0) {
        // With the default `to` the line climbs 40 dB in 4 s, or 10 dB a second. With -40 it is
        // flat, so the right level is the same whenever it is looked at.
        c.faderAutomation().setFaderPoints({FaderPoint(UUID::random(), {1, 0, 1, 0}, ch1, -40), FaderPoint(UUID::random(), {1, 0, 5, 0}, ch1, to)});
        // Starts from a copy of the current setup because setFaderSetup takes a whole one; a fresh
        // one would lose settings a test made earlier. The list of areas is replaced, not
        // extended.
        FaderSetup setup = c.automationState().faderSetup;
        setup.autoRanges = {AutoRange(ch1, {1, 0, 0, 0}, {1, 0, 30, 0}, false)};
        c.faderAutomation().setFaderSetup(setup);
    }
    // A report of the console, read by the link once a ping sent after it is answered.
    void report(const WOI::Message& message) {
        // Counted before the ping goes out, so an answer to an earlier ping cannot be taken for
        // this one.
        const auto pongs = fake.received("/pong").size();
        fake.send(message);
        fake.send(WOI::Message("/ping", {std::int32_t{7}}));
        ASSERT_TRUE(fake.waitForMessages("/pong", pongs + 1));
        // The answer proves that the link has read the report; the 50 ms of event loop let the
        // Controller act on it before the test looks at its state.
        testkit::spinUntil([] { return false; }, 50ms);
    }
    // The group is counted from 0 here and from 1 in the setting "faderPauseGroup": index 2 is the
    // stored group 3.
    static WOI::Message muteGroup(std::int32_t group, bool on) {
        return WOI::Message("/Notify/Track/Out/Mute", {std::int32_t{13}, group, std::int32_t{on ? 1 : 0}});
    }
    // Returns what has arrived since the console was created, so tests compare counts or arrival
    // times to pick out what is new.
    std::vector<FakeConsole::Received> gains() const { return fake.received("/Set/Track/Out/Gain"); }
    // Runs the event loop for `time`.
    static void wait(std::chrono::milliseconds time) { testkit::spinUntil([] { return false; }, time); }
};

TEST_F(ControllerFaderMode, SwitchingCommitsEditsAndForgetsTakeoversAndTheSameModeChangesNothing) {
    Controller& c = started();
    int commits = 0;
    c.rowCommits().set("scene-time", [&] { ++commits; });
    c.faderAutomation().noteTakeover(ch1);
    // Automation is already off, so this call must neither run the commit nor drop the takeover.
    c.faderAutomation().setFaderMode(FaderMode::off);
    EXPECT_EQ(commits, 0);
    EXPECT_EQ(c.faderEngineState().faderTakeovers.size(), 1u);
    c.faderAutomation().setFaderMode(FaderMode::on);
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(c.faderEngineState().faderTakeovers.empty());
    EXPECT_EQ(c.automationState().faderMode, FaderMode::on);
}

TEST_F(ControllerFaderMode, PlansAtTheRunningRateElseTheShowsElseTwentyFive) {
    // `running` is the rate of the incoming time code and wins over `show`: 29.97 drop-frame gives
    // 30 although the show says 25. Fractional rates are rounded up to whole frames, so 23.976
    // gives 24.
    const struct {
        std::optional<FrameRate> running;
        std::optional<int> show;
        int fps;
    } cases[] = {
        {std::nullopt, std::nullopt, 25},
        {std::nullopt, 30, 30},
        {FrameRate::fps2997df, 25, 30},
        {FrameRate::fps23976, std::nullopt, 24},
    };
    for (const auto& k : cases) {
        // A new Controller for each case, so the running time code of one case cannot decide the
        // rate of the next.
        Controller& c = started();
        FaderSetup setup;
        setup.fps = k.show;
        c.faderAutomation().setFaderSetup(setup);
        if (k.running) {
            EngineSnapshot snapshot;
            snapshot.state = LockState::running;
            snapshot.tc = Timecode{1, 0, 0, 0};
            snapshot.rate = k.running;
            c.inputsOutputs().applySnapshot(snapshot);
        }
        EXPECT_EQ(c.faderAutomation().planFps(), k.fps);
    }
}

TEST_F(ControllerFaderMode, KeepsTheLastThreeTakeovers) {
    Controller& c = started();
    for (std::int64_t i = 0; i < 4; ++i) c.faderAutomation().noteTakeover({FaderTrack::channel, i});
    const auto& takeovers = c.faderEngineState().faderTakeovers;
    ASSERT_EQ(takeovers.size(), 3u);
    // Strips 0 to 3 were noted in turn; strip 0, the oldest, fell out, which leaves index 1 in
    // front.
    EXPECT_EQ(takeovers.front().track, ch2);
}

TEST_F(ControllerFaderMode, TheDemonstrationConsoleIsALocalOneUnlessTheRealOneIsAskedFor) {
    const auto console = [](std::string id, std::vector<std::string> endpoints) {
        LV1Console found;
        found.id = std::move(id);
        found.name = found.id;
        found.endpoints = std::move(endpoints);
        return found;
    };
    const LV1Console remote = console("remote", {"10.0.0.9"});
    // The loopback address comes second on purpose: a console counts as local if any of its
    // endpoints is.
    const LV1Console local4 = console("local4", {"10.0.0.8", "127.0.0.1"});
    // The IPv6 loopback address carries a zone suffix, which must not keep it from being
    // recognised.
    const LV1Console local6 = console("local6", {"::1%lo"});
    // Only the value "1" asks for the real console, and then the first one in the list is taken.
    // "yes" behaves like an unset variable. Outside demonstration mode there is no demonstration
    // console at all.
    const struct {
        bool demo;
        const char* real;
        std::vector<LV1Console> consoles;
        std::optional<std::string> id;
    } cases[] = {
        {false, nullptr, {remote, local4}, std::nullopt},
        {true, nullptr, {remote, local4}, "local4"},
        {true, nullptr, {remote, local6}, "local6"},
        {true, nullptr, {remote}, std::nullopt},
        {true, "1", {remote, local4}, "remote"},
        {true, "1", {}, std::nullopt},
        {true, "yes", {remote, local4}, "local4"},
    };
    for (const auto& k : cases) {
        if (k.real != nullptr) {
            ::setenv("TB_DEMO_REAL_CONSOLE", k.real, 1);
        } else {
            ::unsetenv("TB_DEMO_REAL_CONSOLE");
        }
        // The variable is set or cleared before the start, so every case begins with its own
        // value.
        Controller& c = started(k.demo);
        c.scenes().updateConsoles(k.consoles);
        EXPECT_EQ(c.faderAutomation().demoConsoleID(), k.id) << "demo " << k.demo << ", TB_DEMO_REAL_CONSOLE " << (k.real ? k.real : "unset");
    }
    ::unsetenv("TB_DEMO_REAL_CONSOLE");
}

TEST_F(ControllerFaderMode, AChosenConsoleNotYetFoundEnablesOnlyThePlayerUntilTheListBringsIt) {
    store.set("lv1ConsoleID", std::string("fake-lv1"));
    Controller& c = started();
    // Atomic because onStart runs on the feed's thread while this thread reads the count.
    std::atomic<int> starts = 0;
    c.faderPlayer().onStart = [&](const FaderPlanner::Start&) { ++starts; };
    automate(c);
    c.faderAutomation().setFaderMode(FaderMode::on);
    {
        // The inner block ends the feed, and with it its thread, before the console list changes.
        const LTCFeed feed(c.faderPlayer(), 2);
        ASSERT_TRUE(testkit::eventually([&] { return starts > 0; }, 4s)) << "the player is not enabled";
    }
    EXPECT_TRUE(fake.connections().empty());
    EXPECT_EQ(c.consoleValuesState().faderPhase, Phase::off);
    // The mode is not set again: the new list alone must make the link connect.
    c.scenes().updateConsoles({fake.console()});
    EXPECT_TRUE(fake.waitForConnections(1));
    EXPECT_TRUE(testkit::spinUntil([&] { return c.consoleValuesState().faderPhase == Phase::connected; }));
}

// The fade of channel 1 starting at 01:00:01:00 reaches the console as gain messages once time
// code passes that frame, and only with automation on and the strip not recording.
TEST_F(ControllerFaderMode, PlaysPointsAsGainMessagesOnTheirFramesOnlyWhenOnAndNotWriting) {
    const struct {
        const char* name;
        FaderMode mode;
        bool write;
        bool plays;
    } cases[] = {{"off", FaderMode::off, false, false}, {"on", FaderMode::on, false, true}, {"W", FaderMode::on, true, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case has a console of its own, so messages of an earlier case cannot be counted
        // here. It hides nothing but the loop's needs: the fixture's `fake` is left unused.
        FakeConsole console;
        store.set("lv1ConsoleID", std::string("fake-lv1"));
        Controller& c = started();
        c.scenes().updateConsoles({console.console()});
        automate(c);
        if (k.write) c.faderAutomation().setWrite({ch1}, true);
        // Automation goes on in every case, because the link has to be connected before silence
        // means anything. The case's own mode follows; for "on" and "W" that second call changes
        // nothing.
        c.faderAutomation().setFaderMode(FaderMode::on);
        ASSERT_TRUE(testkit::spinUntil([&] { return c.consoleValuesState().faderPhase == Phase::connected; }));
        c.faderAutomation().setFaderMode(k.mode);
        const LTCFeed feed(c.faderPlayer(), 2);
        wait(1800ms);
        const auto received = console.received("/Set/Track/Out/Gain");
        if (!k.plays) {
            EXPECT_TRUE(received.empty());
            continue;
        }
        ASSERT_FALSE(received.empty());
        // The feed begins at 01:00:00:00 and the first point lies at 01:00:01:00, so the first
        // gain is due about 1 s after the start.
        const auto first = received.front().at - feed.startedAt();
        EXPECT_GT(first, 950ms) << "before the point's frame";
        EXPECT_LT(first, 1400ms);
        EXPECT_EQ(received.front().message.args.at(0).intValue(), 0);
        EXPECT_EQ(received.front().message.args.at(1).intValue(), 0);
        // The line rises 10 dB a second from -40, so even at the late limit of 1.4 s it stands
        // near -36. A first value above -30 would mean the fade did not start from its beginning.
        EXPECT_LT(*received.front().message.args.at(2).doubleValue(), -30);
    }
}

// A mute change plays only on a shown mute lane, inside a mute area.
TEST_F(ControllerFaderMode, PlaysMuteChangesOnlyOnAShownMuteLaneInsideItsArea) {
    const struct {
        const char* name;
        bool lane;
        bool area;
        bool plays;
    } cases[] = {{"lane and area", true, true, true}, {"no lane", false, true, false}, {"no area", true, false, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        FakeConsole console;
        store.set("lv1ConsoleID", std::string("fake-lv1"));
        Controller& c = started();
        c.scenes().updateConsoles({console.console()});
        c.faderAutomation().setMuteCues({MuteCue{UUID::random(), {1, 0, 1, 0}, ch1, true}});
        FaderSetup setup;
        if (k.lane) setup.muteRows = {ch1};
        // The last argument makes this a mute area; false, as in automate(), makes a fader area.
        if (k.area) setup.autoRanges = {AutoRange(ch1, {1, 0, 0, 0}, {1, 0, 30, 0}, true)};
        c.faderAutomation().setFaderSetup(setup);
        c.faderAutomation().setFaderMode(FaderMode::on);
        ASSERT_TRUE(testkit::spinUntil([&] { return c.consoleValuesState().faderPhase == Phase::connected; }));
        const LTCFeed feed(c.faderPlayer(), 2);
        // The cue is due after 1 s, so 1.6 s leave room for it to arrive, and also for an unwanted
        // second message.
        wait(1600ms);
        EXPECT_EQ(console.received("/Set/Track/Out/Mute").size(), k.plays ? 1u : 0u);
    }
}

TEST_F(ControllerFaderMode, AStripLeavingTheLiveSetHasItsFadeCancelledAndOthersKeepTheirs) {
    Controller& c = withConsole();
    connect(c);
    automate(c);
    // Replaces the points set by automate() with the same fade on two strips; the area of channel
    // 1 stays and channel 2 gets its own below.
    c.faderAutomation().setFaderPoints({FaderPoint(UUID::random(), {1, 0, 1, 0}, ch1, -40), FaderPoint(UUID::random(), {1, 0, 5, 0}, ch1, 0),
                      FaderPoint(UUID::random(), {1, 0, 1, 0}, ch2, -40), FaderPoint(UUID::random(), {1, 0, 5, 0}, ch2, 0)});
    FaderSetup setup = c.automationState().faderSetup;
    setup.autoRanges.emplace_back(ch2, Timecode{1, 0, 0, 0}, Timecode{1, 0, 30, 0}, false);
    c.faderAutomation().setFaderSetup(setup);
    const LTCFeed feed(c.faderPlayer(), 4);
    wait(1800ms);
    c.faderAutomation().replanFaders();  // the live set now holds both strips
    c.faderAutomation().setRead({ch1}, false);
    // Messages already on their way when R was taken off may still arrive, so counting starts only
    // after this pause.
    wait(100ms);
    const auto cancelledAt = WallClock::now();
    wait(500ms);
    std::size_t ch1After = 0;
    std::size_t ch2After = 0;
    for (const auto& r : gains()) {
        // The console's time of arrival decides, not the position in the list, so gains from
        // before the cut are left out for both strips.
        if (r.at <= cancelledAt) continue;
        (r.message.args.at(1).intValue() == 0 ? ch1After : ch2After) += 1;
    }
    EXPECT_EQ(ch1After, 0u) << "channel 1 went on fading after it lost R";
    EXPECT_GT(ch2After, 5u) << "channel 2's fade stopped too";
}

TEST_F(ControllerFaderMode, TheStoredMuteGroupPausesAndItsReleaseChasesToTheLine) {
    store.set("faderPauseGroup", std::int64_t{3});
    Controller& c = withConsole();
    connect(c);
    automate(c, -40);  // a flat line at -40 dB
    report(muteGroup(1, true));
    EXPECT_FALSE(c.faderEngineState().faderPaused) << "another group paused";
    report(muteGroup(2, true));
    EXPECT_TRUE(c.faderEngineState().faderPaused);

    const LTCFeed feed(c.faderPlayer(), 4);
    // The first point is passed after 1 s, so a player that was not paused would have sent
    // something by now.
    wait(1500ms);
    EXPECT_TRUE(gains().empty()) << "a paused player moved a fader";
    report(muteGroup(2, false));
    EXPECT_FALSE(c.faderEngineState().faderPaused);
    ASSERT_TRUE(testkit::spinUntil([&] { return !gains().empty(); }, 2s)) << "no chase on resume";
    // The chase may take several messages, so the test waits for the latest one to be at the line.
    // As the line is flat, that is exactly -40 at any time.
    ASSERT_TRUE(testkit::eventually([&] { return *gains().back().message.args.at(2).doubleValue() == -40; }, 2s));
}

// The console's numbers may be any 64-bit integer: a report of a group or strip that no console
// has changes nothing, and nothing is computed with its numbers on the way.
TEST_F(ControllerFaderMode, ReportsOfGroupsAndStripsNoConsoleHasChangeNothing) {
    // Group 8 is reported as index 7, so index 8, the last one in the loop below, lies just past
    // it. At the largest 64-bit number, adding 1 to turn an index into a group would overflow.
    store.set("faderPauseGroup", std::int64_t{8});
    Controller& c = withConsole();
    connect(c);
    FaderSetup setup = c.automationState().faderSetup;
    setup.writeNew = true;  // a move of any strip without automation would record
    c.faderAutomation().setFaderSetup(setup);

    for (const std::int64_t group : {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(), std::int64_t{-1}, std::int64_t{8}}) {
        report(WOI::Message("/Notify/Track/Out/Mute", {std::int32_t{13}, group, true}));
        EXPECT_FALSE(c.faderEngineState().faderPaused) << group;
    }
    // The counterpart to the loop above: a valid index sent as a 64-bit integer must still pause,
    // so the size of the type alone is no reason to ignore a report.
    report(WOI::Message("/Notify/Track/Out/Mute", {std::int32_t{13}, std::int64_t{7}, true}));
    EXPECT_TRUE(c.faderEngineState().faderPaused) << "group 8, reported with a 64-bit index";

    // Names of channels past the console's last, one of them channel 5 when cut to 32 bits.
    report(WOI::Message("/Notify/Track/Name", {std::int32_t{0}, std::int32_t{2147483647}, "Vox"}));
    report(WOI::Message("/Notify/Track/Name", {std::int32_t{0}, std::int64_t{(std::int64_t{1} << 32) + 4}, "Keys"}));
    report(WOI::Message("/Notify/Track/Name", {std::int32_t{0}, std::int32_t{5}, "Gtr"}));
    // Index 5, channel 6, is the only name kept. Had the 64-bit index been cut, "Keys" would stand
    // at index 4.
    EXPECT_EQ(c.consoleValuesState().faderNames, (std::unordered_map<FaderTrack, std::string>{{{FaderTrack::channel, 5}, "Gtr"}}));
    prompts.files.push_back({dir / "Vox.wav", dir / "Keys.wav", dir / "Gtr.wav"});
    c.wavesAndLevels().addAudioFiles({}, std::nullopt, 0);
    // The file names are matched to channel names: Gtr finds its channel, while Vox and Keys
    // become rows because their names were not taken in.
    EXPECT_EQ(c.levelsState().audioSummary, "3 files: 1 to channels, 2 as rows above (no channel found).");

    // Two moves of a strip past the console's last: the second would be a hand move.
    const WOI::Arg last = std::numeric_limits<std::int64_t>::max();
    // The first report only tells where the strip stands; a hand move shows as a change from that,
    // which is why two are sent.
    report(WOI::Message("/Notify/Track/Out/Gain", {std::int32_t{0}, last, -10.0}));
    report(WOI::Message("/Notify/Track/Out/Gain", {std::int32_t{0}, last, -2.0}));
    EXPECT_EQ(c.faderEngineState().faderNotice, std::nullopt) << "a move of no console's strip was taken for one to record";
    EXPECT_TRUE(c.faderEngineState().manualTracks.empty());
}

TEST_F(ControllerFaderMode, ClearingThePauseGroupEndsAConsolePause) {
    store.set("faderPauseGroup", std::int64_t{1});
    Controller& c = withConsole();
    connect(c);
    report(muteGroup(0, true));
    ASSERT_TRUE(c.faderEngineState().faderPaused);
    // Pausing ends here although the console never reported the group as released; without this
    // the pause would have nothing left to end it.
    c.faderAutomation().setFaderPauseGroup(0);
    EXPECT_FALSE(c.faderEngineState().faderPaused);
    report(muteGroup(0, true));
    EXPECT_FALSE(c.faderEngineState().faderPaused) << "group 0 never pauses";
}

TEST_F(ControllerFaderMode, ThePauseKeyPausesOnlyWhileOnAndSwitchingOffClearsIt) {
    Controller& c = started();
    c.faderAutomation().setFaderPauseKey(true);
    EXPECT_FALSE(c.faderEngineState().faderPaused);
    c.faderAutomation().setFaderMode(FaderMode::on);
    // The key went down while automation was off, so it is released and pressed again to give a
    // press that falls while it is on.
    c.faderAutomation().setFaderPauseKey(false);
    c.faderAutomation().setFaderPauseKey(true);
    EXPECT_TRUE(c.faderEngineState().faderPaused);
    c.faderAutomation().setFaderMode(FaderMode::off);
    EXPECT_FALSE(c.faderEngineState().faderPaused);
    EXPECT_FALSE(c.faderAutomation().faderPauseKey());
}

TEST_F(ControllerFaderMode, HandMovesReachTheConsoleValuesAtMostTwiceASecond) {
    Controller& c = withConsole();
    connect(c);
    report(WOI::Message("/Notify/Track/Out/Gain", {std::int32_t{0}, std::int32_t{1}, -30.0}));  // where it stands
    // Taken after the first report, which only sets the starting position, so the rise checked at
    // the end belongs to the two moves alone.
    const auto rev = c.timelineRev();
    report(WOI::Message("/Notify/Track/Out/Gain", {std::int32_t{0}, std::int32_t{1}, -20.0}));
    report(WOI::Message("/Notify/Track/Out/Gain", {std::int32_t{0}, std::int32_t{1}, -12.0}));
    EXPECT_FALSE(c.consoleValuesState().consoleValues.contains(ch2)) << "published before the flush";
    ASSERT_TRUE(testkit::spinUntil([&] { return c.consoleValuesState().consoleValues.contains(ch2); }));
    // Two moves, to -20 and then to -12, are published together: the last level wins and the
    // timeline revision rises once, not twice.
    EXPECT_EQ(c.consoleValuesState().consoleValues.at(ch2), -12);
    EXPECT_EQ(c.timelineRev(), rev + 1);
}

TEST_F(ControllerFaderMode, ALinkBackFromALossChasesToTheLineOneSecondLater) {
    Controller& c = withConsole();
    connect(c);
    automate(c, -40);
    // Nine seconds keep time code running through the loss, the reconnection and the chase.
    const LTCFeed feed(c.faderPlayer(), 9);
    wait(1500ms);
    // Gains sent before the loss are counted, so that the entry at this index is later the first
    // one sent after it.
    const auto before = gains().size();
    fake.hangUp();
    ASSERT_TRUE(testkit::spinUntil([&] { return c.consoleValuesState().faderPhase == Phase::lost; }));
    ASSERT_TRUE(testkit::spinUntil([&] { return c.consoleValuesState().faderPhase == Phase::connected; }, 5s));
    const auto backAt = WallClock::now();
    ASSERT_TRUE(testkit::spinUntil([&] { return gains().size() > before; }, 3s)) << "no chase after the link came back";
    // Measured from the moment the test saw the link connected, so the window of 900 to 1500 ms
    // allows for some delay on both sides of the one second.
    const auto chased = gains()[before].at - backAt;
    EXPECT_GT(chased, 900ms);
    EXPECT_LT(chased, 1500ms);
    // The log is checked as well because a gain alone does not show why it was sent.
    std::ifstream log(dir / "state" / "lv1sync.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("fader link back \u2192 chase to line"), std::string::npos);
}

}  // namespace
}  // namespace tickwell
