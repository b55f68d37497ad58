#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ControllerFixture.hpp"
#include "FakeConsole.hpp"
#include "JackTesting.hpp"
#include "LibLTC.hpp"
#include "QtEvents.hpp"
#include "faders/AutoRanges.hpp"
#include "faders/FaderLaw.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::FakeConsole;
using testkit::JackTestClient;
using WallClock = std::chrono::steady_clock;

const FaderTrack ch1{FaderTrack::channel, 0};
const FaderTrack ch2{FaderTrack::channel, 1};

// The whole automation loop: LTC made with libltc plays from a client of the JACK test server
// into the Controller's input; its per-frame tick runs the fader player, whose moves the fader
// link sends to a fake console; the fake console reports the engineer's hands back.
class ControllerAutomationOnJack : public testkit::ControllerFixture {
protected:
    struct Gain {
        WallClock::time_point at;
        double db;
    };

    // Automation on, the fader link connected and past its quiet time after the handshake.
    Controller& connected() {
        store.set("lv1ConsoleID", std::string("fake-lv1"));
        Controller& c = started();
        c.scenes().updateConsoles({fake.console()});
        c.faderAutomation().setFaderMode(FaderMode::on);
        EXPECT_TRUE(testkit::spinUntil([&] { return c.consoleValuesState().faderPhase == FaderLink::Phase::connected; }));
        clock.advance(3s);
        return c;
    }
    // Connected, with `track` written in Latch.
    Controller& latching(const FaderTrack& track) {
        Controller& c = connected();
        FaderSetup setup;
        setup.write = {track};
        setup.latch = true;
        c.faderAutomation().setFaderSetup(setup);
        return c;
    }
    // LTC at 25 fps from `start`, `frames` long.
    static std::vector<float> ltc(const Timecode& start, int frames) {
        return testkit::LibLTC::encode(testkit::jackRate, FrameRate::fps25, start, frames);
    }
    // Plays `samples` into the Controller's input from a player client of its own.
    JackTestClient& play(Controller& c, std::vector<float> samples) {
        players_.push_back(std::make_unique<JackTestClient>(testkit::uniqueClient("player" + std::to_string(players_.size())), 1, 0));
        c.inputsOutputs().setDeviceUID(players_.back()->name());
        EXPECT_EQ(c.inputState().inputError, std::nullopt);
        players_.back()->play({std::move(samples)});
        return *players_.back();
    }
    // The show time the fader player tells now, in seconds.
    std::optional<double> showTime(Controller& c) const {
        const auto now = c.faderPlayer().currentTimecode(clock.now());
        if (!now) return std::nullopt;
        return FaderPlayer::showSeconds(now->first, now->second);
    }
    // Runs the event loop (and with it the poll) until the running show time reaches `t`.
    bool codeReaches(Controller& c, double t, std::chrono::milliseconds timeout = 10s) {
        return testkit::spinUntil([&] { return showTime(c).value_or(0) >= t; }, timeout);
    }
    // A report of the console, read by the fader link once a ping sent after it is answered.
    void report(const WOI::Message& message) {
        const auto pongs = fake.received("/pong").size();
        fake.send(message);
        fake.send(WOI::Message("/ping", {std::int32_t{7}}));
        ASSERT_TRUE(fake.waitForMessages("/pong", pongs + 1));
        testkit::drainEvents();
    }
    // A report of the engineer's hand, once the code runs forward: the busy test server misses
    // a cycle now and then, and code that flywheels over it records nothing.
    void handReport(Controller& c, const WOI::Message& message) {
        ASSERT_TRUE(testkit::spinUntil([&] { return showTime(c).has_value(); }, 1s)) << "the time code stopped";
        report(message);
    }
    static WOI::Message gain(const FaderTrack& track, double db) {
        return WOI::Message("/Notify/Track/Out/Gain", {std::int32_t(track.type), std::int32_t(track.idx), db});
    }
    static WOI::Message mute(const FaderTrack& track, bool on) {
        return WOI::Message("/Notify/Track/Out/Mute", {std::int32_t(track.type), std::int32_t(track.idx), std::int32_t{on ? 1 : 0}});
    }
    // The levels sent to the strip's fader since `since`.
    std::vector<Gain> gains(const FaderTrack& track, WallClock::time_point since = {}) const {
        std::vector<Gain> sent;
        for (const auto& r : fake.received("/Set/Track/Out/Gain")) {
            if (r.at >= since && r.message.args.at(0).intValue() == track.type && r.message.args.at(1).intValue() == track.idx) {
                sent.push_back({r.at, *r.message.args.at(2).doubleValue()});
            }
        }
        return sent;
    }
    std::vector<FaderPoint> pointsOf(const Controller& c, const FaderTrack& track) const {
        std::vector<FaderPoint> own;
        for (const FaderPoint& point : c.automationState().faderPoints) {
            if (point.track == track) own.push_back(point);
        }
        return own;
    }
    // How long ago the fader player saw its last frame, flywheel frames included.
    Controller::Clock::duration lastFrameAge(Controller& c) const {
        return clock.now() - c.faderPlayer().withState([](const FaderPlayer::State& state) { return state.lastAnyTick; });
    }
    static void wait(std::chrono::milliseconds time) { testkit::spinUntil([] { return false; }, time); }

    FakeConsole fake;

private:
    std::vector<std::unique_ptr<JackTestClient>> players_;
};

TEST_F(ControllerAutomationOnJack, TouchMovesOnTheConsoleAreRecordedAndPlayedBackOnTheNextPass) {
    Controller& c = connected();
    c.faderAutomation().setWrite({ch1}, true);
    play(c, ltc({1, 0, 0, 0}, 200));
    ASSERT_TRUE(codeReaches(c, 3601)) << "no time code reached the fader player";
    for (const double db : {-30.0, -20.0, -10.0}) {
        handReport(c, gain(ch1, db));
        wait(100ms);
    }
    // The reports reach the Controller through the link's queue, later on a loaded machine.
    ASSERT_TRUE(testkit::spinUntil([&] { return c.faderAutomation().recMoves().contains(ch1); })) << "the moves were not recorded";
    const double start = FaderPlayer::showSeconds(c.faderAutomation().recMoves().at(ch1).tc, 25);
    ASSERT_TRUE(testkit::spinUntil([&] { return c.faderAutomation().recMoves().empty(); }, 4s)) << "the Touch recording did not end";

    const std::vector<FaderPoint> recorded = pointsOf(c, ch1);
    ASSERT_GE(recorded.size(), 2u);
    EXPECT_EQ(recorded.front().level, -30);
    EXPECT_EQ(recorded.back().level, -10);
    EXPECT_NEAR(FaderPlayer::showSeconds(recorded.front().tc, 25), start, 0.001);
    EXPECT_EQ(c.faderEngineState().lastRecordedID, recorded.back().id);
    EXPECT_EQ(c.timelineState().handMoveCount, 3);
    ASSERT_EQ(c.faderEngineState().autoOffer.size(), 1u) << "the span outside every area was not offered";

    // Played back from the start of the show, with the offered area accepted and W off.
    c.faderAutomation().setWrite({ch1}, false);
    c.faderAutomation().acceptAutoOffer();
    const auto secondPass = WallClock::now();
    play(c, ltc({1, 0, 0, 0}, 200));
    ASSERT_TRUE(testkit::spinUntil([&] { return showTime(c).value_or(start) < start; })) << "the second pass did not begin";
    ASSERT_TRUE(codeReaches(c, FaderPlayer::showSeconds(recorded.back().tc, 25) + 0.5));
    wait(300ms);
    const std::vector<Gain> played = gains(ch1, secondPass);
    ASSERT_FALSE(played.empty()) << "the recorded points were not played";
    EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](const Gain& g) { return g.db <= -12; }))
        << "the fader did not follow the recorded line up from -30 dB";
    EXPECT_NEAR(played.back().db, -10, 0.05);
}

TEST_F(ControllerAutomationOnJack, ALatchRecordingAndAMutePressAreRecordedUntilTheCodeJumps) {
    Controller& c = latching(ch2);
    // Four seconds from one hour, then a jump to 01:00:20:00.
    std::vector<float> samples = ltc({1, 0, 0, 0}, 100);
    const std::vector<float> after = ltc({1, 0, 20, 0}, 75);
    samples.insert(samples.end(), after.begin(), after.end());
    play(c, std::move(samples));
    ASSERT_TRUE(codeReaches(c, 3601));
    handReport(c, gain(ch2, -20));
    wait(100ms);
    handReport(c, gain(ch2, -12));
    // Read from code that runs forward: a frame predicted over a missed cycle tells no time.
    double lastMove = 0;
    ASSERT_TRUE(testkit::spinUntil([&] { return (lastMove = showTime(c).value_or(0)) > 0; }, 1s)) << "the time code stopped";
    report(mute(ch2, false));  // where it stands
    handReport(c, mute(ch2, true));  // the press
    ASSERT_EQ(c.automationState().muteCues.size(), 1u) << "the mute press was not recorded";
    const MuteCue press = c.automationState().muteCues[0];
    EXPECT_TRUE(press.on);
    EXPECT_EQ(press.track, ch2);
    EXPECT_EQ(c.automationState().faderSetup.muteRows, std::vector<FaderTrack>{ch2});

    ASSERT_TRUE(codeReaches(c, 3620)) << "the jump did not arrive";
    ASSERT_TRUE(testkit::spinUntil([&] { return c.faderAutomation().recMoves().empty(); }, 2s)) << "the jump did not end the recording";
    const std::vector<FaderPoint> recorded = pointsOf(c, ch2);
    ASSERT_GE(recorded.size(), 2u);
    const double end = FaderPlayer::showSeconds(recorded.back().tc, 25);
    EXPECT_EQ(recorded.back().level, -12) << "the level was not held to where the code ran";
    // It runs to the jump: a cycle the busy test server missed makes the code flywheel, which
    // does not end a Latch recording.
    EXPECT_GT(end, lastMove) << "the level was not held after the last move";
    EXPECT_GE(end, 3603.8) << "the pass ended before the jump";
    EXPECT_LE(end, 3604.2) << "the recording ran on past the jump";
}

// A word the reader loses makes the code flywheel for a frame: running code all the same, so the
// Latch pass holds on to where the code really ends.
TEST_F(ControllerAutomationOnJack, ALatchRecordingHoldsThroughAMissingAndADamagedWordToTheEndOfTheCode) {
    Controller& c = latching(ch2);
    // Eight seconds from one hour; the word at 01:00:03:00 is silent and the one at 01:00:05:00
    // has its middle wiped out.
    std::vector<float> samples = ltc({1, 0, 0, 0}, 200);
    const auto word = static_cast<std::ptrdiff_t>(testkit::jackRate / 25);
    std::fill(samples.begin() + 75 * word, samples.begin() + 76 * word, 0.0f);
    std::fill(samples.begin() + 125 * word + word * 3 / 10, samples.begin() + 125 * word + word * 7 / 10, 0.0f);
    const int dropoutsBefore = c.liveStats().snapshot().dropouts;
    play(c, std::move(samples));
    ASSERT_TRUE(codeReaches(c, 3601));
    handReport(c, gain(ch2, -20));
    wait(100ms);
    handReport(c, gain(ch2, -12));
    ASSERT_TRUE(c.faderAutomation().recMoves().contains(ch2)) << "the moves were not recorded";

    ASSERT_TRUE(codeReaches(c, 3606)) << "the code did not run past the damaged words";
    EXPECT_TRUE(c.faderAutomation().recMoves().contains(ch2)) << "a lost word ended the Latch pass";
    EXPECT_GE(c.liveStats().snapshot().dropouts - dropoutsBefore, 2) << "the words were not lost: the test proves nothing";
    ASSERT_TRUE(testkit::spinUntil([&] { return c.faderAutomation().recMoves().empty(); }, 10s)) << "the end of the code did not end the recording";
    const std::vector<FaderPoint> recorded = pointsOf(c, ch2);
    ASSERT_GE(recorded.size(), 2u);
    EXPECT_EQ(recorded.back().level, -12);
    // To the last frame read: the tick of the last word, 01:00:07:24, names 01:00:08:01.
    const double end = FaderPlayer::showSeconds(recorded.back().tc, 25);
    EXPECT_GE(end, 3607.8) << "the pass ended before the code did";
    EXPECT_LE(end, 3608.05) << "the pass ran on after the code was lost";
}

// Code that stops during a Latch pass: the flywheel holds the pass while the code may come back,
// and once it has not, the pass ends at the last frame read; the previous pass's points after
// it stay as they were.
class ControllerLatchOverCodeThatStops : public ControllerAutomationOnJack, public ::testing::WithParamInterface<int> {};

TEST_P(ControllerLatchOverCodeThatStops, EndsAtTheLastFrameReadAndLeavesThePointsAfterIt) {
    Controller& c = latching(ch2);
    c.inputsOutputs().setFlywheel(GetParam());
    // The previous pass: -30 dB at frames 5, 10, 15 and 20 of every second.
    std::vector<FaderPoint> previous;
    for (int second = 0; second < 12; ++second) {
        for (const int frame : {5, 10, 15, 20}) previous.emplace_back(UUID::random(), Timecode{1, 0, second, frame}, ch2, -30);
    }
    c.faderAutomation().setFaderPoints(previous);
    // Six seconds of code: its last word is 01:00:05:24, whose tick names the frame two on from
    // it (01:00:06:01, handed out a frame ahead of its start). No previous point lies between.
    play(c, ltc({1, 0, 0, 0}, 150));
    const double lastWord = 3605.96;
    const double lastFrame = lastWord + 0.08 + 1e-9;
    ASSERT_TRUE(codeReaches(c, 3601));
    handReport(c, gain(ch2, -20));
    wait(100ms);
    handReport(c, gain(ch2, -12));
    ASSERT_TRUE(testkit::spinUntil([&] { return c.faderAutomation().recMoves().contains(ch2); })) << "the moves were not recorded";
    ASSERT_TRUE(codeReaches(c, 3605.5));
    // The code ends; frames predicted over it follow.
    ASSERT_TRUE(testkit::spinUntil([&] { return !showTime(c) && lastFrameAge(c) < 100ms; }, 3s)) << "the code did not stop";
    EXPECT_TRUE(c.faderAutomation().recMoves().contains(ch2)) << "the drop-out ended the pass at once";
    const auto flywheel = std::chrono::milliseconds(40 * GetParam());
    ASSERT_TRUE(testkit::spinUntil([&] { return c.faderAutomation().recMoves().empty(); }, flywheel + 3s)) << "the end of the code did not end the pass";

    std::vector<FaderPoint> held;
    std::vector<FaderPoint> after;
    for (const FaderPoint& point : pointsOf(c, ch2)) {
        if (point.level == -12) held.push_back(point);
        if (FaderPlayer::showSeconds(point.tc, 25) > lastFrame) after.push_back(point);
    }
    ASSERT_FALSE(held.empty()) << "the level was not held";
    const double end = FaderPlayer::showSeconds(held.back().tc, 25);
    EXPECT_LE(end, lastFrame) << "the pass ran on past the code";
    EXPECT_GE(end, lastWord - 0.5) << "the pass ended well before the code did";
    const auto firstAfter = std::find_if(previous.begin(), previous.end(),
                                         [&](const FaderPoint& point) { return FaderPlayer::showSeconds(point.tc, 25) > lastFrame; });
    EXPECT_EQ(after, std::vector<FaderPoint>(firstAfter, previous.end())) << "the previous pass was written over after the code ended";
}

INSTANTIATE_TEST_SUITE_P(Flywheels, ControllerLatchOverCodeThatStops, ::testing::Values(25, 100),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Frames"; });

// A recorded move replays through its points with the console's fader standing elsewhere: the
// entry at the start of its area brings the fader to the first point's level, and the move goes
// on from there to arrive at the last point on time.
TEST_F(ControllerAutomationOnJack, ARecordedMoveIsReplayedThroughItsPointsFromAFaderStandingElsewhere) {
    Controller& c = connected();
    // As a Touch recording leaves it, inside the area offered for it.
    c.faderAutomation().setFaderPoints({FaderPoint(UUID::random(), {1, 0, 4, 0}, ch1, -10), FaderPoint(UUID::random(), {1, 0, 6, 3}, ch1, -3)});
    FaderSetup setup;
    setup.autoRanges = {AutoRange(ch1, {1, 0, 4, 0}, {1, 0, 7, 3}, false)};
    c.faderAutomation().setFaderSetup(setup);
    report(gain(ch1, -20));  // where the console's fader stands
    JackTestClient& player = play(c, ltc({1, 0, 3, 0}, 100));
    ASSERT_TRUE(codeReaches(c, 3606.6)) << "the code did not run past the move";
    wait(300ms);
    ASSERT_TRUE(player.playStart());

    // Frames reach the player a frame ahead of their start: the move's first frame (01:00:04:00)
    // is handed over as 01:00:03:24 begins, 24 frames into the code.
    const auto begins = static_cast<double>(player.jackTimeOf(*player.playStart() + 24 * 1920));
    const auto expected = [](double t) {  // seconds after that: the level the replay should have sent
        if (t <= 0) return -20.0;
        if (t < AutoRanges::entryFade) return FaderLaw::interpolate(-20, -10, t / AutoRanges::entryFade);
        const double rampStart = 0.52;  // the first frame after the entry
        if (t < rampStart) return -10.0;
        return FaderLaw::interpolate(-10, -3, (t - rampStart) / (2.12 - rampStart));
    };
    // The link steps a fade 30 times a second; the frames come in the server's cycles and the
    // link's queue may wake late on a busy machine.
    constexpr double slack = 0.08;
    const std::vector<Gain> sent = gains(ch1);
    ASSERT_GE(sent.size(), 30u) << "the move was not played";
    int ramp = 0;
    for (const Gain& g : sent) {
        const double t = (static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(g.at.time_since_epoch()).count()) - begins) / 1e9;
        EXPECT_GE(g.db, expected(t - slack) - 0.1) << t << " s after the move's first frame was handed over";
        EXPECT_LE(g.db, expected(t + slack) + 0.1) << t << " s after the move's first frame was handed over";
        if (g.db > -10) ++ramp;
    }
    EXPECT_GE(ramp, 20) << "the move from the first point to the last was not played step by step";
    EXPECT_NEAR(sent.back().db, -3, 0.05);
}

TEST_F(ControllerAutomationOnJack, AHandTakesOverAFadeIsReturnedToTheLineAndAHoldIsReleasedByTheNextMove) {
    Controller& c = connected();
    c.faderAutomation().setFaderPoints({FaderPoint(UUID::random(), {1, 0, 1, 0}, ch1, -40), FaderPoint(UUID::random(), {1, 0, 5, 0}, ch1, 0),
                      FaderPoint(UUID::random(), {1, 0, 7, 0}, ch1, -20), FaderPoint(UUID::random(), {1, 0, 8, 0}, ch1, -30)});
    FaderSetup setup;
    setup.autoRanges = {AutoRange(ch1, {1, 0, 0, 0}, {1, 0, 30, 0}, false)};
    c.faderAutomation().setFaderSetup(setup);
    play(c, ltc({1, 0, 0, 0}, 250));
    ASSERT_TRUE(codeReaches(c, 3602));
    ASSERT_FALSE(gains(ch1).empty()) << "the fade did not play";

    // Two unexplained reports while the link fades are a hand.
    handReport(c, gain(ch1, 6));
    handReport(c, gain(ch1, 5));
    ASSERT_EQ(c.faderEngineState().faderTakeovers.size(), 1u);
    EXPECT_EQ(c.faderEngineState().faderTakeovers[0].track, ch1);
    EXPECT_EQ(c.faderEngineState().manualTracks, std::unordered_set<FaderTrack>{ch1});
    const auto takenOver = WallClock::now();
    wait(400ms);
    EXPECT_TRUE(gains(ch1, takenOver + 50ms).empty()) << "the fade went on under the hand";

    // The return needs running code; a cycle the busy test server missed may have paused it.
    ASSERT_TRUE(testkit::spinUntil([&] { return showTime(c).has_value(); }, 1s));
    const auto returned = WallClock::now();
    c.faderAutomation().returnToLine({ch1});
    EXPECT_TRUE(c.faderEngineState().manualTracks.empty());
    ASSERT_TRUE(testkit::spinUntil([&] { return !gains(ch1, returned).empty(); }, 1s)) << "no move back to the line";
    EXPECT_LT(gains(ch1, returned).front().db, 5) << "the return starts from the hand's level";

    // A hand move once the return has ended holds the strip: the planned start at 01:00:05:00
    // comes within a second of it and is left out; the one at 01:00:07:00 releases the hold.
    ASSERT_TRUE(codeReaches(c, 3604.3));
    handReport(c, gain(ch1, 8));
    handReport(c, gain(ch1, 7));  // a second report, should the link still count itself as sending
    ASSERT_EQ(c.faderEngineState().manualTracks, std::unordered_set<FaderTrack>{ch1});
    const auto held = WallClock::now();
    ASSERT_TRUE(codeReaches(c, 3605.5));
    EXPECT_TRUE(gains(ch1, held + 50ms).empty()) << "a planned move went out under the hand";
    EXPECT_EQ(c.faderEngineState().manualTracks, std::unordered_set<FaderTrack>{ch1});
    ASSERT_TRUE(codeReaches(c, 3607.3));
    EXPECT_TRUE(testkit::spinUntil([&] { return c.faderEngineState().manualTracks.empty(); }, 1s))
        << "the next planned move did not release the hold";
    EXPECT_FALSE(gains(ch1, held + 50ms).empty());
    EXPECT_EQ(c.faderEngineState().faderTakeovers.size(), 1u) << "a hand move without a fade counted as a takeover";
}

TEST_F(ControllerAutomationOnJack, StoppingTheTimeCodeStopsTheLinksRunningFade) {
    Controller& c = connected();
    c.inputsOutputs().setFlywheel(5);
    c.faderAutomation().setFaderPoints({FaderPoint(UUID::random(), {1, 0, 1, 0}, ch1, -40), FaderPoint(UUID::random(), {1, 0, 10, 0}, ch1, 0)});
    FaderSetup setup;
    setup.autoRanges = {AutoRange(ch1, {1, 0, 0, 0}, {1, 0, 30, 0}, false)};
    c.faderAutomation().setFaderSetup(setup);
    play(c, ltc({1, 0, 0, 0}, 75));  // three seconds, in the middle of a nine-second fade
    ASSERT_TRUE(codeReaches(c, 3602));
    // Past the flywheel frames and a second of silence.
    ASSERT_TRUE(testkit::spinUntil([&] { return lastFrameAge(c) > 1s; }, 5s)) << "the time code did not stop";
    const auto lastFrame = WallClock::now() - lastFrameAge(c);
    const std::vector<Gain> sent = gains(ch1);
    ASSERT_FALSE(sent.empty());
    EXPECT_LT(sent.back().at, lastFrame + 300ms + 200ms) << "the fade ran on without time code";
    EXPECT_LT(sent.back().db, -15) << "the fade ran to its end";
}

}  // namespace
}  // namespace tickwell
