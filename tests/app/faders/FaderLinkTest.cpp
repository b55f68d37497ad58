/*
 * Runs a real FaderLink against a FakeConsole and checks both ends: the messages that reach the
 * console and the callbacks that come back. A test's call is queued on the link's own queue and
 * leaves as a console message; a report sent by the fake is read there, and its callback runs on
 * the main queue, where the fixture records it. Tests that need a session call connect() first.
 * settle() and roundTrip() then make sure that nothing is still under way before a result is
 * checked, above all before checking that something did not happen.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "Eventually.hpp"
#include "FakeConsole.hpp"
#include "HeapCounter.hpp"
#include "HeldQueue.hpp"
#include "ManualClock.hpp"
#include "QtEvents.hpp"
#include "console/WOICommands.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/FaderLink.hpp"
#include "faders/PanLaw.hpp"
#include "TestApplication.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::FakeConsole;
using Phase = FaderLink::Phase;

const FaderTrack ch1{FaderTrack::channel, 0, std::nullopt};
const FaderTrack ch2{FaderTrack::channel, 1, std::nullopt};

// Builds what the link gets when a cue is due. The time code is the same throughout, because the
// tests hand starts straight to the link. A `previous` says where the fade begins; without it the
// link must go by what it knows of the strip.
FaderPlanner::Start startOf(FaderTrack track, double level, double fade, std::optional<double> previous = std::nullopt) {
    return {FaderCue(UUID::random(), {1, 0, 0, 0}, track, level, fade, ""), previous};
}

// Records every callback of the link as it arrives on the main queue.
struct FaderLinkWithFakeConsole : ::testing::Test {
    // Declared first, so that it is built before the link and destroyed after it; the callbacks
    // arrive through the application's event loop.
    testkit::TestApplication<> app;

    testkit::ManualClock clock;
    FakeConsole fake;
    // The lambda reads the fixture's clock, so the clock stands above the link and outlives it.
    std::unique_ptr<FaderLink> link = std::make_unique<FaderLink>([this] { return clock.now(); });

    std::vector<Phase> phases;
    std::unordered_map<FaderTrack, std::string> names;
    std::vector<std::vector<FaderTrack>> auxLists;
    struct HandMove {
        FaderTrack track;
        double level;
        // The level the link knew before the move, or empty if it knew none.
        std::optional<double> previous;
    };
    std::vector<HandMove> handMoves;
    std::vector<std::pair<FaderTrack, bool>> handMutes;
    std::vector<FaderTrack> takeovers;
    std::vector<std::string> order;  // takeovers and hand moves, in arrival order
    std::vector<std::pair<std::int64_t, bool>> muteGroups;

    // The callbacks are set before a test chooses a console, so the first phase is already
    // recorded.
    FaderLinkWithFakeConsole() {
        link->onPhase = [this](Phase phase) { phases.push_back(phase); };
        // Each call brings a whole table that replaces the last one; nothing is merged here.
        link->onNames = [this](const auto& table) { names = table; };
        link->onAuxes = [this](const std::vector<FaderTrack>& auxes) { auxLists.push_back(auxes); };
        link->onHandMove = [this](const FaderTrack& track, double level, std::optional<double> previous, auto) {
            handMoves.push_back({track, level, previous});
            order.emplace_back("move");
        };
        link->onHandMute = [this](const FaderTrack& track, bool muted, auto) { handMutes.emplace_back(track, muted); };
        link->onTakeover = [this](const FaderTrack& track) {
            takeovers.push_back(track);
            order.emplace_back("takeover");
        };
        link->onMuteGroup = [this](std::int64_t group, bool on) { muteGroups.emplace_back(group, on); };
    }

    // Connected, with the quiet time after the handshake behind us.
    void connect() {
        // The ASSERT macros return from the function they stand in, which is why the helpers that
        // use them return void.
        link->setConsole(fake.console());
        ASSERT_TRUE(testkit::spinUntil([&] { return !phases.empty() && phases.back() == Phase::connected; }));
        roundTrip();  // every answer to the handshake has been read
        clock.advance(3s);
    }
    // Runs everything the link has queued, then the main queue.
    void settle() {
        // The order matters: the empty task returns once the tasks queued before it have run, and
        // the callbacks they posted are then delivered by drainEvents(). The other way round,
        // those callbacks would still be waiting.
        link->queue().sync([] {});
        testkit::drainEvents();
    }
    // A ping's answer proves that the link has read everything the console sent before it.
    void roundTrip() {
        // Counted before the ping goes out, so that an earlier pong is not taken for this one:
        // with two pongs received, the wait is for the third.
        const auto pongs = fake.received("/pong").size();
        fake.send(WOI::Message("/ping", {std::int32_t{77}}));
        ASSERT_TRUE(fake.waitForMessages("/pong", pongs + 1));
        settle();
    }
    // When this returns, the link has read the report and its callbacks have run, so a test can
    // check the recorded vectors at once.
    void report(const WOI::Message& message) {
        fake.send(message);
        roundTrip();
    }
    // Takes the last argument of each message, which is the level in a gain command. The values of
    // all strips come in one list in order of arrival, so a test with two strips must tell them
    // apart by the message itself.
    std::vector<double> gains(const char* address = "/Set/Track/Out/Gain") const {
        std::vector<double> values;
        for (const auto& r : fake.received(address)) values.push_back(*r.message.args.back().doubleValue());
        return values;
    }
};

TEST_F(FaderLinkWithFakeConsole, ConnectsAsTheFadersClientAndAsksForAuxIds) {
    connect();
    const auto connections = fake.connections();
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_EQ(connections[0].clientType, 0);
    ASSERT_TRUE(fake.waitForMessages("/device_name"));
    EXPECT_TRUE(fake.received("/device_name")[0].message.args[0].stringValue()->starts_with("Tallowbrook Tickwell Faders"));
    ASSERT_TRUE(fake.waitForMessages("/Set/AuxId"));
    EXPECT_EQ(fake.received("/Set/AuxId")[0].message.args, (std::vector<WOI::Arg>{std::int32_t{8}}));
    // The whole list is compared, so a repeated or additional phase fails as well.
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::connecting, Phase::connected}));
}

TEST_F(FaderLinkWithFakeConsole, ReadsStripNamesAndAuxBuses) {
    // A name is followed by the strip's type and index: "Kick", 0, 0 is ch1 and "Snare", 0, 1 is
    // ch2. The further integers up to the next name must be passed over.
    std::vector<WOI::Arg> channels{"Kick", 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, "Snare", 0, 1, 1, 2, 3, 4, 5, 6, 7, 8};
    channels.insert(channels.begin(), std::int32_t{99});  // a stray integer only shifts the scan
    // The greeting must be set before connect(), since the fake sends it when the link arrives. In
    // the bus list, 0, 2, "Verb" and 1, 2, "Delay" give the indexes 0 and 1. The last group has
    // text where the index belongs, so it must add no bus and must not spoil the two before it.
    fake.setGreeting({WOI::Message("/Aux/Channels", channels),
                      WOI::Message("/Aux/Tracks", {0, 0, 2, "Verb", 1, 2, "Delay", "broken", 2, "x"})});
    connect();
    // The bus list comes through the main queue, so it is awaited rather than expected right after
    // connecting.
    ASSERT_TRUE(testkit::spinUntil([&] { return !auxLists.empty(); }));
    EXPECT_EQ(names[ch1], "Kick");
    EXPECT_EQ(names[ch2], "Snare");
    const FaderTrack fx1{FaderTrack::fx, 0, std::nullopt}, fx2{FaderTrack::fx, 1, std::nullopt};
    EXPECT_EQ(auxLists[0], (std::vector<FaderTrack>{fx1, fx2}));
    EXPECT_EQ(names[fx2], "Delay");
}

TEST_F(FaderLinkWithFakeConsole, PlaysAFadeAsGainStepsAtTheTimersPaceEndingOnTheTarget) {
    connect();
    link->start(startOf(ch1, 0, 0.5, -40));
    ASSERT_TRUE(fake.waitForMessages("/Set/Track/Out/Gain", 8));
    // Eight messages show only that the fade is running; this waits for its end, the exact target.
    ASSERT_TRUE(testkit::eventually([&] { return !gains().empty() && gains().back() == 0; }));
    const auto received = fake.received("/Set/Track/Out/Gain");
    const auto values = gains();
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_LT(values.front(), -30);  // the first step goes out at once
    // A step comes about every 33 ms, so half a second makes about 15 messages. The bounds of 8
    // and 20, like those on the time span, leave room for a busy machine.
    EXPECT_GE(values.size(), 8u);
    EXPECT_LE(values.size(), 20u);
    const auto span = received.back().at - received.front().at;
    EXPECT_GT(span, 350ms);
    EXPECT_LT(span, 900ms);
}

// A move that starts in the last step of a running fade begins where that fade arrives: the
// frames that start moves keep no phase with the link's steps, so the step that would take the
// fader there may still be to come. Time moves only by hand here.
TEST_F(FaderLinkWithFakeConsole, AMoveStartedInARunningFadesLastStepBeginsWhereThatFadeArrives) {
    // Shared, because the link is a member of the fixture and outlives this test's local
    // variables; its lambda keeps the clock alive.
    const auto frozen = std::make_shared<testkit::ManualClock>(testkit::ManualClock::Mode::frozen);
    link = std::make_unique<FaderLink>([frozen] { return frozen->now(); });
    // The new link has none of the fixture's callbacks. connect() waits on the phases, so this one
    // is set again.
    link->onPhase = [this](Phase phase) { phases.push_back(phase); };
    // connect() moves the fixture's clock, which this link does not read. For the link, time
    // passes only through the advances below.
    connect();
    report(WOI::Message("/Notify/Track/Out/Gain", {std::int32_t{0}, std::int32_t{0}, -20.0}));  // where the fader stands
    link->start(startOf(ch1, -10, 0.5, -20));
    settle();
    // 450 of 500 ms, nine tenths of the fade.
    frozen->advance(450ms);
    ASSERT_TRUE(fake.waitForMessages("/Set/Track/Out/Gain", 1));
    const double ninetenths = gains()[0];
    // At least half a decibel must lie between this step and the target, or the last check could
    // not tell the two possible beginnings apart.
    ASSERT_LT(ninetenths, -10.5) << "the fade's step nine tenths of the way";
    // Now 470 of 500 ms, and just 20 ms after the step that was sent.
    frozen->advance(20ms);  // into the last step, too soon after the one sent for another
    link->start(startOf(ch1, -3, 2, -10));
    settle();
    // This reaches 500 ms, where the first fade would have arrived, and leaves 50 ms since the
    // last message, enough for another.
    frozen->advance(30ms);
    ASSERT_TRUE(fake.waitForMessages("/Set/Track/Out/Gain", 2));
    // The new move is 30 ms into its 2 s, or 1.5 per cent. A straight line in decibels from -10 to
    // -3 would have gone about 0.1 dB by then, which is within the tolerance of 0.15.
    EXPECT_NEAR(gains()[1], -10, 0.15) << "the move began from " << ninetenths << " dB, not where the fade arrives";
}

TEST_F(FaderLinkWithFakeConsole, SetsPansAndSendsThroughTheirOwnCommands) {
    connect();
    const FaderTrack pan = FaderTrack::pan(ch1);
    // The third member makes this a send: strip 0 to bus 3, and the 3 comes back as the third
    // argument of the send's command.
    const FaderTrack send{FaderTrack::channel, 0, 3};
    // A cue holds a pan as a PanLaw level. The link must turn it back into the console's own
    // value, so -12.5 is expected again below.
    link->start(startOf(pan, PanLaw::level(-12.5), 0));
    link->start(startOf(send, -6, 0));
    ASSERT_TRUE(fake.waitForMessages("/Set/Track/Pan"));
    ASSERT_TRUE(fake.waitForMessages("/Set/Aux/Send/Gain"));
    EXPECT_EQ(fake.received("/Set/Track/Pan")[0].message.args, (std::vector<WOI::Arg>{std::int32_t{0}, std::int32_t{0}, -12.5}));
    EXPECT_EQ(fake.received("/Set/Aux/Send/Gain")[0].message.args,
              (std::vector<WOI::Arg>{std::int32_t{0}, std::int32_t{0}, std::int32_t{3}, -6.0}));
}

TEST_F(FaderLinkWithFakeConsole, MutesStripsAndSwitchesSendsOffButNeverMutesAPan) {
    connect();
    link->mute(ch1, true);
    // A send has no mute command of its own here; muting it switches it off, so `true` goes out as
    // `false`.
    link->mute(FaderTrack{FaderTrack::channel, 0, 2}, true);
    link->mute(FaderTrack::pan(ch1), true);
    ASSERT_TRUE(fake.waitForMessages("/Set/Track/Out/Mute"));
    ASSERT_TRUE(fake.waitForMessages("/Set/Aux/Send/On"));
    settle();
    // Three calls, but one strip mute: the send uses another address and the pan must send
    // nothing.
    EXPECT_EQ(fake.received("/Set/Track/Out/Mute").size(), 1u);
    EXPECT_EQ(fake.received("/Set/Track/Out/Mute")[0].message.args[2], WOI::Arg(true));
    EXPECT_EQ(fake.received("/Set/Aux/Send/On")[0].message.args[3], WOI::Arg(false));
}

TEST_F(FaderLinkWithFakeConsole, ASendKnownToBeOffGetsNoLevels) {
    connect();
    const FaderTrack send{FaderTrack::channel, 0, 1};
    // The arguments are the strip's type, its index, the bus and whether the send is on.
    report(WOI::Message("/Notify/Aux/Send/On", {0, 0, 1, false}));
    link->start(startOf(send, -6, 0));
    settle();
    EXPECT_TRUE(fake.received("/Set/Aux/Send/Gain").empty());
    report(WOI::Message("/Notify/Aux/Send/On", {0, 0, 1, true}));
    clock.advance(1s);
    link->start(startOf(send, -3, 0));
    EXPECT_TRUE(fake.waitForMessages("/Set/Aux/Send/Gain"));
}

TEST_F(FaderLinkWithFakeConsole, TakesItsOwnEchoesForEchoesAndAnUnsentLevelForAHandMove) {
    // The fake now answers a gain command as a console would, by reporting the same strip and
    // level back. The link must recognise these reports, or its own fade would look like a hand on
    // the fader.
    fake.setResponder([](const FakeConsole::Received& r) {
        std::vector<WOI::Message> echo;
        if (r.message.address == "/Set/Track/Out/Gain") echo.emplace_back("/Notify/Track/Out/Gain", r.message.args);
        return echo;
    });
    connect();
    report(WOI::Message("/Notify/Track/Out/Gain", {0, 0, -30.0}));  // the first report only tells
    // No `previous` is given, although the strip was last reported at -30.
    link->start(startOf(ch1, -5, 0.3));
    ASSERT_TRUE(testkit::eventually([&] { return !gains().empty() && gains().back() == -5; }));
    std::this_thread::sleep_for(100ms);  // the fade's end may follow its last step, deferred
    settle();
    EXPECT_TRUE(handMoves.empty());

    clock.advance(1s);
    report(WOI::Message("/Notify/Track/Out/Gain", {0, 0, -12.0}));
    ASSERT_EQ(handMoves.size(), 1u);
    EXPECT_EQ(handMoves[0].track, ch1);
    EXPECT_EQ(handMoves[0].level, -12);
    // The previous level is the last one the link sent, not the -30 reported before the fade.
    EXPECT_EQ(handMoves[0].previous, -5);
}

TEST_F(FaderLinkWithFakeConsole, AHandMoveTakesOverARunningFade) {
    connect();
    report(WOI::Message("/Notify/Track/Out/Gain", {0, 0, -20.0}));
    // 0.05 dB over 600 s is less than 0.0001 dB in the second that passes below, so the takeover
    // is tested without gain messages of the link in between.
    link->start(startOf(ch1, -19.95, 600));  // a slow fade that sends nothing for a long time
    settle();
    clock.advance(1s);
    report(WOI::Message("/Notify/Track/Out/Gain", {0, 0, -3.0}));
    EXPECT_EQ(takeovers, std::vector<FaderTrack>{ch1});
    // The takeover must come first, so that whoever listens knows the fade is over before the new
    // level arrives.
    EXPECT_EQ(order, (std::vector<std::string>{"takeover", "move"}));
}

TEST_F(FaderLinkWithFakeConsole, ReportsHandMutesButNotTheEchoOfItsOwnMute) {
    connect();
    // This first report for the strip is only recorded, so the later ones have a state to be
    // compared with.
    report(WOI::Message("/Notify/Track/Out/Mute", {0, 0, false}));
    link->mute(ch1, true);
    // Here the state comes as an integer, above as a boolean; the link must read both. As it
    // matches the mute just sent, it counts as an echo.
    report(WOI::Message("/Notify/Track/Out/Mute", {0, 0, 1}));
    EXPECT_TRUE(handMutes.empty());
    report(WOI::Message("/Notify/Track/Out/Mute", {0, 0, 0}));
    ASSERT_EQ(handMutes.size(), 1u);
    EXPECT_EQ(handMutes[0], std::pair(ch1, false));
    // A report with type 13 concerns a mute group, and its index is the group's number. It must
    // not show up as a mute of a strip as well, which the last check confirms.
    report(WOI::Message("/Notify/Track/Out/Mute", {13, 4, true}));
    EXPECT_EQ(muteGroups, (std::vector<std::pair<std::int64_t, bool>>{{4, true}}));
    EXPECT_EQ(handMutes.size(), 1u);
}

TEST_F(FaderLinkWithFakeConsole, StopCancelsRunningFadesAtOnce) {
    connect();
    // With 5 s to run, neither fade can end by itself during the 200 ms wait below, so silence
    // there means that the stop worked.
    link->start(startOf(ch1, 10, 5, -100));
    link->start(startOf(ch2, 10, 5, -100));
    ASSERT_TRUE(fake.waitForMessages("/Set/Track/Out/Gain", 6));
    link->stop();
    settle();
    roundTrip();  // what was sent before the stop has arrived
    const auto stoppedAt = fake.received("/Set/Track/Out/Gain").size();
    // Six of the fades' steps later, nothing more has come.
    std::this_thread::sleep_for(200ms);
    roundTrip();
    EXPECT_EQ(fake.received("/Set/Track/Out/Gain").size(), stoppedAt);
}

// The player's moves of one frame, from the audio thread: in their order, each after the stops
// asked for before it, and without a heap allocation or free on the way.
TEST_F(FaderLinkWithFakeConsole, MovesOfFramesKeepTheirOrderWithTheFramesStopsAndAllocateNothing) {
    connect();
    // Building a cue may allocate, so both starts are made before the counting begins.
    const FaderPlanner::Start first = startOf(ch1, -10, 0);
    const FaderPlanner::Start second = startOf(ch2, -20, 0);
    // While the queue is held, the four calls pile up unprocessed. The link must keep their order
    // itself, as it cannot rely on handling one before the next arrives.
    testkit::HeldQueue held(link->queue());
    {
        // The inner block ends the counting before the checks, which may allocate themselves.
        const testkit::HeapCounter counter;
        link->startFromFrame(first);  // silenced by the stop after it
        link->stopFromFrame();
        link->startFromFrame(second);
        link->muteFromFrame(ch1, true);
    }
    EXPECT_EQ(testkit::HeapCounter::allocations(), 0);
    EXPECT_EQ(testkit::HeapCounter::frees(), 0);
    // The queue must run again before settle(), whose sync waits for it.
    held.release();
    settle();
    roundTrip();
    const auto received = fake.received("/Set/Track/Out/Gain");
    // One gain only: the stop came after the first move and before the second, so ch1's -10 is
    // gone and ch2's -20 is sent. The mute, asked for after the stop, goes out too.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, WOI::setGain(ch2.type, ch2.idx, -20));
    ASSERT_EQ(fake.received("/Set/Track/Out/Mute").size(), 1u);
    EXPECT_EQ(link->droppedFrameMoves(), 0u);
}

// A ring that the link's queue has not emptied refuses further moves, and counts them; a stop
// needs no room and is never lost.
TEST_F(FaderLinkWithFakeConsole, AFullRingDropsAndCountsMovesOfFramesButNeverAStop) {
    connect();
    link->start(startOf(ch2, 10, 30, -100));  // a long fade that only the stop ends
    ASSERT_TRUE(fake.waitForMessages("/Set/Track/Out/Gain", 2));
    testkit::HeldQueue held(link->queue());
    // Three more than the ring holds. On and off alternate, so that no two neighbours ask for the
    // same state.
    for (std::size_t i = 0; i < FaderLink::frameMoveCapacity + 3; ++i) link->muteFromFrame(ch1, i % 2 == 0);
    link->stopFromFrame();
    // Checked while the queue is still held: a move is refused and counted during the call, not
    // when the ring is emptied.
    EXPECT_EQ(link->droppedFrameMoves(), 3u);
    held.release();
    settle();
    roundTrip();
    // What did fit arrives complete, with nothing merged or lost, even though a stop followed it.
    EXPECT_EQ(fake.received("/Set/Track/Out/Mute").size(), FaderLink::frameMoveCapacity);
    const auto stoppedAt = fake.received("/Set/Track/Out/Gain").size();
    std::this_thread::sleep_for(200ms);  // six of the fade's steps
    roundTrip();
    EXPECT_EQ(fake.received("/Set/Track/Out/Gain").size(), stoppedAt) << "the stop was lost";
}

TEST_F(FaderLinkWithFakeConsole, DropsMovesWhileNotConnected) {
    // Asked for before there is a session. The moves must be dropped, not kept and sent once the
    // console answers.
    link->start(startOf(ch1, 0, 0));
    link->mute(ch1, true);
    settle();
    connect();
    settle();
    EXPECT_TRUE(fake.received("/Set/Track/Out/Gain").empty());
    EXPECT_TRUE(fake.received("/Set/Track/Out/Mute").empty());
}

TEST_F(FaderLinkWithFakeConsole, ReconnectsAfterTheConsoleHangsUp) {
    connect();
    fake.hangUp();
    ASSERT_TRUE(testkit::spinUntil([&] { return phases.back() == Phase::lost; }));
    ASSERT_TRUE(testkit::spinUntil([&] { return phases.back() == Phase::connected; }, 5s));
    // The first connection and one more, so a single new attempt was enough.
    EXPECT_EQ(fake.connections().size(), 2u);
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::connecting, Phase::connected, Phase::lost, Phase::connecting, Phase::connected}));
}

TEST_F(FaderLinkWithFakeConsole, ChoosingTheSameConsoleAgainKeepsTheSessionAndNoConsoleSaysGoodbye) {
    connect();
    link->setConsole(fake.console());
    // Choosing the console in use makes the link report `connected` a third time in place of a new
    // handshake; the count of connections below stays at one.
    ASSERT_TRUE(testkit::spinUntil([&] { return phases.size() == 3; }));
    EXPECT_EQ(phases.back(), Phase::connected);
    EXPECT_EQ(fake.connections().size(), 1u);
    link->setConsole(std::nullopt);
    ASSERT_TRUE(testkit::spinUntil([&] { return phases.back() == Phase::off; }));
    EXPECT_TRUE(fake.waitForEnd(1));
    const auto handshakes = fake.received("/handshake");
    // A handshake with -1 is the goodbye, sent before the connection ends.
    EXPECT_EQ(handshakes.back().message.args[0], WOI::Arg(std::int32_t{-1}));
}

TEST_F(FaderLinkWithFakeConsole, SpacesLevelsToOneStripAndDropsADeferredLevelOnCancel) {
    connect();
    link->start(startOf(ch1, -10, 0));
    // This comes too soon after -10 to be sent at once. It must be deferred, not dropped, so both
    // levels arrive.
    link->start(startOf(ch1, -5, 0));
    ASSERT_TRUE(fake.waitForMessages("/Set/Track/Out/Gain", 2));
    auto received = fake.received("/Set/Track/Out/Gain");
    EXPECT_EQ(gains(), (std::vector<double>{-10, -5}));
    // These are the fake's times of arrival, so the spacing is checked in real time and not on the
    // manual clock.
    EXPECT_GE(received[1].at - received[0].at, 20ms);

    std::this_thread::sleep_for(100ms);
    link->start(startOf(ch2, -10, 0));
    link->start(startOf(ch2, -5, 0));
    // ch2's -10 has gone out by now and its -5 is waiting for its turn. Cancelling must also drop
    // that waiting level, or a move would still reach the strip afterwards.
    link->cancelFades({ch2});
    std::this_thread::sleep_for(100ms);
    settle();
    received = fake.received("/Set/Track/Out/Gain");
    // Two levels for ch1 and one for ch2.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[2].message.args[2], WOI::Arg(-10.0));
}

TEST_F(FaderLinkWithFakeConsole, AWriteStripsFirstReportCountsAndPansAreClampedOrIgnored) {
    const FaderTrack pan = FaderTrack::pan(ch1);
    // For a strip in this list even the first report counts as a hand move. As no level was known
    // before it, `previous` stays empty.
    link->setWriteTracks({pan});
    connect();
    report(WOI::Message("/Notify/Track/Pan", {0, 0, 60.0}));
    ASSERT_EQ(handMoves.size(), 1u);
    EXPECT_EQ(handMoves[0].track, pan);
    // The reported 60 is beyond the range and is taken as 45.
    EXPECT_EQ(handMoves[0].level, PanLaw::level(45));
    EXPECT_FALSE(handMoves[0].previous);
    // A value that is not a number must be ignored, not clamped.
    report(WOI::Message("/Notify/Track/Pan", {0, 0, std::nan("")}));
    report(WOI::Message("/Notify/Track/Out/Gain", {0, 1, -10.0}));  // not a W strip: only recorded
    EXPECT_EQ(handMoves.size(), 1u);
}

TEST_F(FaderLinkWithFakeConsole, AHandshakeWithoutStatusOneLeavesTheLinkConnecting) {
    FakeConsole::Options options;
    options.handshakeReply = 0;
    FakeConsole refusing(options);
    // A second fake, because the answer to the handshake is fixed when it is built. connect() and
    // roundTrip() use the fixture's own fake, so their steps are written out here.
    link->setConsole(refusing.console());
    ASSERT_TRUE(refusing.waitForMessages("/Set/AuxId"));
    // A handshake with no argument carries no status either and must not count as consent.
    refusing.send(WOI::Message("/handshake"));
    refusing.send(WOI::Message("/ping", {std::int32_t{1}}));
    ASSERT_TRUE(refusing.waitForMessages("/pong"));  // both handshakes have been read
    settle();
    EXPECT_EQ(phases, std::vector<Phase>{Phase::connecting});
    // Moves are dropped in this phase just as they are without a console.
    link->start(startOf(ch1, 0, 0));
    settle();
    EXPECT_TRUE(refusing.received("/Set/Track/Out/Gain").empty());
}

TEST_F(FaderLinkWithFakeConsole, ANamesOnlyReadLearnsNamesQuietlyAndEndsWithAGoodbye) {
    fake.setGreeting({WOI::Message("/Notify/Track/Name", {0, 0, "Vox"})});
    link->readNames(fake.console(), false);
    link->readNames(fake.console(), false);  // a read is running: nothing more
    ASSERT_TRUE(testkit::spinUntil([&] { return names.contains(ch1); }));
    EXPECT_EQ(names[ch1], "Vox");
    roundTrip();
    // Puts the quiet time after the handshake behind us, so that it cannot be the reason why
    // nothing is reported below.
    clock.advance(3s);
    report(WOI::Message("/Notify/Track/Out/Mute", {13, 2, true}));
    report(WOI::Message("/Notify/Track/Out/Gain", {0, 0, -10.0}));
    // In a normal session the report before this one would be recorded and this one would be a
    // hand move.
    report(WOI::Message("/Notify/Track/Out/Gain", {0, 0, -2.0}));
    EXPECT_TRUE(muteGroups.empty());
    EXPECT_TRUE(handMoves.empty());

    // Nobody ends the read; the link must hang up by itself.
    ASSERT_TRUE(fake.waitForEnd(1, 5s));
    EXPECT_EQ(fake.received("/handshake").back().message.args[0], WOI::Arg(std::int32_t{-1}));
    settle();
    EXPECT_FALSE(phases.empty());
    // A names-only read must not look like a session: no `connecting` or `connected` is reported.
    EXPECT_TRUE(std::all_of(phases.begin(), phases.end(), [](Phase phase) { return phase == Phase::off; }));

    link->readNames(fake.console(), false);  // the last read began less than 20 s ago
    settle();
    EXPECT_EQ(fake.connections().size(), 1u);
    // With `true` the read goes ahead in spite of the 20 s.
    link->readNames(fake.console(), true);
    EXPECT_TRUE(fake.waitForConnections(2));
}

}  // namespace
}  // namespace tickwell
