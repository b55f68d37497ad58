#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "ControllerFixture.hpp"
#include "Eventually.hpp"
#include "FakeConsole.hpp"
#include "HeapCounter.hpp"
#include "HeldQueue.hpp"
#include "QtEvents.hpp"
#include "app/controller/PerFrameTick.hpp"
#include "console/WOICommands.hpp"
#include "faders/AutoRanges.hpp"
#include "platform/HostClock.hpp"

namespace tickwell {
namespace {

using testkit::FakeConsole;

const FaderTrack ch1{FaderTrack::channel, 0};
constexpr double frameLength = 1920;  // 25 fps at 48 kHz

// The running program's frames on the audio thread: the Controller's own per-frame tick and the
// callbacks its start-up installed, with the scene table armed for the console link and fader
// automation on, both linked to a fake console on loopback.
class ControllerFrame : public testkit::ControllerFixture {
protected:
    FakeConsole fake;

    Controller& live() {
        store.set("lv1ConsoleID", std::string("fake-lv1"));
        Controller& c = started();
        // A scene table bound to the console's list, in the show's own session.
        c.scenes().setCues({SceneCue(UUID::random(), {1, 0, 0, 5}, 1, "", "Intro"), SceneCue(UUID::random(), {1, 0, 1, 5}, 2, "", "Verse")});
        c.scenes().adoptConsoleList({{1, "Intro"}, {2, "Verse"}}, "Show file");
        c.scenes().setShowSessionID("session-1");
        fake.setGreeting({FakeConsole::sessionID("session-1"), FakeConsole::sceneList({{1, "Intro"}, {2, "Verse"}})});
        c.lv1().handleAnnounce(WOI::Announce{"fake-lv1", "Fake LV1", fake.port(), {"127.0.0.1"}, {}}, std::nullopt);
        EXPECT_TRUE(testkit::spinUntil([&] { return c.scenes().lv1HasScenes(); }));
        testkit::drainEvents();
        c.scenes().setSceneDestination(MIDIOutput::consoleLink);
        c.scenes().setScenesArmed(true);
        EXPECT_TRUE(c.scenes().sceneRecallState().scenesArmed);

        // Channel 1 jumps to -10 dB at 01:00:00:10 and to -30 dB at 01:00:01:10; it mutes at
        // 01:00:00:12 and unmutes at 01:00:01:12.
        c.faderAutomation().setFaderPoints({FaderPoint(UUID::random(), {1, 0, 0, 10}, ch1, -10),
                                            FaderPoint(UUID::random(), {1, 0, 1, 10}, ch1, -10),
                                            FaderPoint(UUID::random(), {1, 0, 1, 11}, ch1, -30)});
        c.faderAutomation().setMuteCues({MuteCue{UUID::random(), {1, 0, 0, 12}, ch1, true}, MuteCue{UUID::random(), {1, 0, 1, 12}, ch1, false}});
        FaderSetup setup;
        setup.muteRows = {ch1};
        setup.autoRanges = {AutoRange(ch1, {1, 0, 0, 0}, {1, 0, 30, 0}, false), AutoRange(ch1, {1, 0, 0, 0}, {1, 0, 30, 0}, true)};
        c.faderAutomation().setFaderSetup(setup);
        c.faderAutomation().setFaderMode(FaderMode::on);
        EXPECT_TRUE(testkit::spinUntil([&] { return c.consoleValuesState().faderPhase == FaderLink::Phase::connected; }));
        return c;
    }
    // Feeds frames through the Controller's tick, as the audio input does.
    struct Frames {
        explicit Frames(Controller& c) : tick(c.midi(), c.faderPlayer(), c.timeOutputs()) {}
        void operator()(const Timecode& tc, bool reverse = false, bool restart = false) {
            tick(FrameTick{tc, FrameRate::fps25, index * frameLength, frameLength, reverse, restart, false}, samples);
            ++index;
        }
        // Forward frames from `tc` up to `end`, which is left for the next call.
        void runTo(Timecode& tc, const Timecode& end) {
            for (; tc != end; tc = tc.next(FrameRate::fps25)) (*this)(tc);
        }
        // A restart at `start`, then forward frames up to `end`, which is returned for the next call.
        Timecode startAt(const Timecode& start, const Timecode& end) {
            (*this)(start, false, true);
            Timecode tc = start.next(FrameRate::fps25);
            runTo(tc, end);
            return tc;
        }
        // The tick that start-up installs on the audio input, over the same three objects.
        const PerFrameTick tick;
        const SampleClock samples{HostClock::now(), 0, 48000};
        int index = 0;
    };
    std::vector<std::string> logged() const {
        std::vector<std::string> messages;
        std::ifstream file(dir / "state" / "lv1sync.log");
        for (std::string line; std::getline(file, line);) messages.push_back(line.substr(21));
        return messages;
    }
};

TEST_F(ControllerFrame, AFrameWithAFaderStartAMuteAStopAndANetworkRecallAllocatesNothing) {
    Controller& c = live();
    ASSERT_FALSE(HasFailure());
    Frames frame(c);

    // Every path once before counting: a restart (a stop), the first recall, start and mute.
    Timecode tc = frame.startAt({1, 0, 0, 0}, {1, 0, 0, 20});
    {
        const testkit::HeapCounter counter;
        frame({1, 0, 0, 19}, true);      // a reverse frame: a stop
        frame.runTo(tc, {1, 0, 1, 20});  // the recall of Verse, the jump to -30 dB, the unmute
    }
    EXPECT_EQ(testkit::HeapCounter::allocations(), 0);
    EXPECT_EQ(testkit::HeapCounter::frees(), 0);

    // Each reached the console.
    ASSERT_TRUE(fake.waitForMessages("/Scene/Recall", 2));
    EXPECT_EQ(fake.received("/Scene/Recall")[1].message, WOI::recall("Verse"));
    ASSERT_TRUE(fake.waitForMessages("/Set/Track/Out/Mute", 2));
    EXPECT_EQ(fake.received("/Set/Track/Out/Mute")[1].message, WOI::setMute(ch1.type, ch1.idx, false));
    ASSERT_TRUE(testkit::eventually([&] {
        const auto gains = fake.received("/Set/Track/Out/Gain");
        return !gains.empty() && gains.back().message == WOI::setGain(ch1.type, ch1.idx, -30);
    }));
    EXPECT_EQ(c.faderLink().droppedFrameMoves(), 0u);
    EXPECT_EQ(c.lv1().refusedRecalls(), 0u);
}

// Moves of frames that the fader link's full ring refused are not lost without a word: the poll
// logs them and chases the strips to their line.
TEST_F(ControllerFrame, MovesAFullRingRefusedAreLoggedAndTheStripsChasedToTheirLine) {
    Controller& c = live();
    ASSERT_FALSE(HasFailure());
    Frames frame(c);
    const Timecode tc = frame.startAt({1, 0, 0, 0}, {1, 0, 0, 20});  // channel 1 is muted from 01:00:00:12
    {
        const testkit::HeldQueue held(c.faderLink().queue());
        for (std::size_t i = 0; i < FaderLink::frameMoveCapacity + 4; ++i) c.faderLink().muteFromFrame(ch1, false);
    }
    c.faderLink().queue().sync([] {});
    frame(tc);  // the time code runs on, so that the chase knows where the line is
    c.poll();
    EXPECT_EQ(logged().back(), "fader link queue full: 4 moves dropped \u2192 chase to line");
    ASSERT_TRUE(fake.waitForMessages("/Set/Track/Out/Mute", 1 + FaderLink::frameMoveCapacity + 1));
    EXPECT_EQ(fake.received("/Set/Track/Out/Mute").back().message, WOI::setMute(ch1.type, ch1.idx, true))
        << "the mute lane was not chased to its state";
    c.poll();
    const std::vector<std::string> lines = logged();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("fader link queue full"); }), 1)
        << "the same drops logged again";
}

// A recall that the console link's full queue refused goes back to the scheduler, which offers
// it as the catch-up, and the poll logs it.
TEST_F(ControllerFrame, ARecallAFullQueueRefusedIsOfferedAsTheCatchUpAndLogged) {
    Controller& c = live();
    ASSERT_FALSE(HasFailure());
    Frames frame(c);
    testkit::HeldQueue held(c.lv1().queue());
    for (std::size_t i = 0; i < LV1Link::recallCapacity; ++i) ASSERT_TRUE(c.lv1().recallScene(1, std::nullopt));
    frame.startAt({1, 0, 1, 0}, {1, 0, 1, 10});  // Verse falls due at 01:00:01:05
    held.release();
    c.poll();
    const SchedulerStatus status = c.midi().schedulerStatus();
    ASSERT_TRUE(status.catchUp);
    EXPECT_EQ(status.catchUp->sceneName, "Verse");
    EXPECT_FALSE(status.lastSent && status.lastSent->sceneName == "Verse") << "a refused recall shown as sent";
    EXPECT_EQ(logged().back(), "scene recall queue full: 1 recalls refused \u2192 catch-up");
    EXPECT_EQ(c.lv1().refusedRecalls(), 1u);
}

}  // namespace
}  // namespace tickwell
