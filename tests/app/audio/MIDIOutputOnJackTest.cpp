#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Eventually.hpp"
#include "JackTesting.hpp"
#include "QtEvents.hpp"
#include "MidiChecks.hpp"
#include "TickLog.hpp"
#include "audio/MIDIOutput.hpp"
#include "platform/HostClock.hpp"
#include "platform/MainQueue.hpp"
#include "TestApplication.hpp"

namespace tickwell {
namespace {

using testkit::eventually;
using testkit::JackTestClient;
using testkit::jackRate;
using testkit::uniqueClient;
using Bytes = testkit::MidiBytes;

constexpr double frameLen = 1920;                    // 25 fps
constexpr std::uint64_t toleranceNanos = 1'000'000;  // how far from its time a message may arrive

SceneCue cue(const Timecode& tc, std::int64_t scene, std::optional<std::string> name = std::nullopt) {
    return SceneCue(UUID::random(), tc, scene, "", std::move(name));
}

// A MIDI output, a MIDI device to send to (whose reply side answers on our "Vastus" port), and
// input frames at 25 fps whose starts lie ahead of now.
struct MIDIOutputOnJack : ::testing::Test {
    testkit::TestApplication<> app;
    JackTestClient device{uniqueClient("midi-device"), 0, 0, true};
    AudioSystem audio{testkit::programClient()};
    MIDIOutput midi{audio};
    SampleClock clock{0, 0, jackRate};

    void SetUp() override { ASSERT_TRUE(testkit::midiReady(midi, device)); }

    // Frames from now on start a little ahead, so that each message can leave at its time.
    void startClock() { clock.hostFirst = HostClock::now() + 50'000'000; }

    std::int32_t deviceID() const { return MIDIDest::idOf(device.midiInput()); }

    // The frame `index` frames after the clock's origin.
    FrameTick frame(const Timecode& tc, int index, bool restart = false) const {
        return FrameTick{tc, FrameRate::fps25, index * frameLen, frameLen, false, restart, false};
    }
    // Input frames from `from` to `to`, the first one restarting.
    void tick(const Timecode& from, const Timecode& to) {
        startClock();
        int index = 0;
        for (Timecode tc = from;; tc = tc.next(FrameRate::fps25), ++index) {
            midi.schedulerTick(frame(tc, index, index == 0), clock);
            if (tc == to) return;
        }
    }
    // How far from its time a message may arrive: a cycle the server reported missed (on a busy
    // machine) may delay the messages of its cycle.
    double tolerance() const { return toleranceNanos + device.xruns() * testkit::jackPeriodNanos; }

    bool received(std::size_t count) const {
        return eventually([&] { return device.midiCount() >= count; });
    }
};

TEST_F(MIDIOutputOnJack, ListsOtherClientsMIDIInputsWithIdsFromTheirNames) {
    JackTestClient audioOnly(uniqueClient("audio-only"), 2, 2);
    ASSERT_EQ(midi.setupError(), std::nullopt);
    const auto dests = midi.destinations();
    EXPECT_NE(std::find(dests.begin(), dests.end(), MIDIDest{deviceID(), device.midiInput()}), dests.end());
    for (const MIDIDest& dest : dests) {
        EXPECT_EQ(dest.id, MIDIDest::idOf(dest.name));
        EXPECT_FALSE(dest.name.starts_with(testkit::programClient() + ":")) << dest.name;
        EXPECT_FALSE(dest.name.starts_with(audioOnly.name() + ":")) << dest.name;
    }
    // Our ports, of MIDI type, in their directions.
    for (const char* port : {MIDIOutput::mtcPortName, MIDIOutput::scenePortName, MIDIOutput::ownPortName, MIDIOutput::replyPortName}) {
        jack_port_t* found = testkit::programPortSeenBy(device, port);
        ASSERT_NE(found, nullptr) << port;
        EXPECT_STREQ(jack_port_type(found), JACK_DEFAULT_MIDI_TYPE);
        EXPECT_EQ((jack_port_flags(found) & JackPortIsInput) != 0, port == MIDIOutput::replyPortName) << port;
    }

    EXPECT_TRUE(midi.setMTC(true, deviceID()));
    EXPECT_TRUE(midi.setMTC(true, MIDIOutput::ownSource));
    EXPECT_FALSE(midi.setMTC(true, deviceID() + 1));
    EXPECT_FALSE(midi.setMTC(false, std::nullopt));
    EXPECT_TRUE(midi.setSceneDestination(MIDIOutput::consoleLink, 0));
    EXPECT_FALSE(midi.setSceneDestination(deviceID() + 1, 0));
}

TEST_F(MIDIOutputOnJack, SendsMTCOnlyToTheChosenDestinationAndStartsAgainWithAFullFrame) {
    ASSERT_TRUE(midi.setMTC(true, deviceID()));
    // Another client sees a new connection once the server has switched its graph.
    EXPECT_TRUE(eventually([&] {
        return jack_port_connected_to(testkit::programPortSeenBy(device, MIDIOutput::mtcPortName), device.midiInput().c_str()) == 1;
    }));
    startClock();
    midi.sendMTC(frame({1, 2, 3, 4}, 0, true), clock);
    midi.sendMTC(frame({1, 2, 3, 5}, 1), clock);
    midi.setMTC(false, deviceID());
    midi.sendMTC(frame({1, 2, 3, 6}, 2), clock);  // switched off: nothing
    midi.setMTC(true, deviceID());
    midi.sendMTC(frame({1, 2, 3, 7}, 3), clock);
    ASSERT_TRUE(testkit::hostClockPassed(clock(5 * frameLen)));
    EXPECT_EQ(midi.sent(), 14u);

    // Each at its sample: the quarter frames a quarter of a frame apart, the full frame after the
    // switch on at its frame's start.
    const double quarter = frameLen / 4 / jackRate * 1e9;
    std::vector<Bytes> sent{{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x02, 0x03, 0x04, 0xF7},
                            {0xF1, 0x04}, {0xF1, 0x10}, {0xF1, 0x23}, {0xF1, 0x30},
                            {0xF1, 0x42}, {0xF1, 0x50}, {0xF1, 0x61}, {0xF1, 0x72},
                            {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x02, 0x03, 0x07, 0xF7},
                            {0xF1, 0x07}, {0xF1, 0x10}, {0xF1, 0x23}, {0xF1, 0x30}};
    std::vector<double> due;
    for (int i = 0; i < 9; ++i) due.push_back(static_cast<double>(clock(0)) + std::max(0, i - 1) * quarter);
    for (int i = 0; i < 5; ++i) due.push_back(static_cast<double>(clock(3 * frameLen)) + std::max(0, i - 1) * quarter);
    const auto received = device.midiReceived();
    const auto matched = testkit::sentInOrder(testkit::receivedBytes(device), sent);
    ASSERT_TRUE(matched) << "a message came that was not sent, or out of order";
    EXPECT_LE(sent.size() - received.size(), static_cast<std::size_t>(2 * device.xruns()));
    int late = 0;
    for (std::size_t i = 0; i < received.size(); ++i) {
        if (std::fabs(static_cast<double>(received[i].host) - due[(*matched)[i]]) > toleranceNanos) ++late;
    }
    EXPECT_LE(late, testkit::glitchBudget + device.xruns());

    // Moving MTC to our own port leaves the destination unconnected.
    ASSERT_TRUE(midi.setMTC(true, MIDIOutput::ownSource));
    EXPECT_TRUE(eventually([&] { return jack_port_connected(testkit::programPortSeenBy(device, MIDIOutput::mtcPortName)) == 0; }));
}

TEST_F(MIDIOutputOnJack, SendsProgramChangesOnTheSceneChannelAndRefusesScenesBeyond128) {
    ASSERT_TRUE(midi.setSceneDestination(deviceID(), 3));
    ASSERT_TRUE(testkit::programPortConnected(device, MIDIOutput::scenePortName, device.midiInput()));
    midi.sendNow(cue({1, 0, 0, 0}, 1));
    midi.sendNow(cue({1, 0, 0, 0}, 128));
    ASSERT_TRUE(received(2));
    EXPECT_EQ(midi.feedback()->canListen, true);  // the device's reply side is connected
    const SceneCue tooHigh = cue({1, 0, 0, 0}, 129);
    midi.sendNow(tooHigh);
    const auto refused = midi.feedback();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->scene, 129);
    EXPECT_TRUE(refused->outOfRange);
    EXPECT_FALSE(refused->canListen);
    // Nothing went out, so nothing counts as sent.
    EXPECT_EQ(midi.schedulerStatus().lastSent->scene, 128);

    ASSERT_TRUE(midi.setSceneDestination(deviceID(), 20));  // channel clamped to 16
    midi.sendNow(cue({1, 0, 0, 0}, 2));
    ASSERT_TRUE(received(3));
    EXPECT_EQ(testkit::receivedBytes(device), (std::vector<Bytes>{{0xC3, 0x00}, {0xC3, 0x7F}, {0xCF, 0x01}}));
}

TEST_F(MIDIOutputOnJack, SendsScenesToOurOwnPortForOtherProgramsAtTheFramesStart) {
    // Another program listens on our own port; the scenes' destination port stays unconnected.
    ASSERT_EQ(jack_connect(device.client(), testkit::programPort(MIDIOutput::ownPortName).c_str(), device.midiInput().c_str()), 0);
    ASSERT_TRUE(midi.setSceneDestination(MIDIOutput::ownSource, 0));
    midi.setCues(std::vector{cue({1, 0, 0, 5}, 9)});
    midi.setArmed(true);
    tick({1, 0, 0, 0}, {1, 0, 0, 8});
    ASSERT_TRUE(received(1));
    EXPECT_EQ(testkit::receivedBytes(device), (std::vector<Bytes>{{0xC0, 0x08}}));
    EXPECT_NEAR(static_cast<double>(device.midiReceived()[0].host), static_cast<double>(clock(5 * frameLen)), tolerance());
    EXPECT_FALSE(midi.feedback()->canListen);
    EXPECT_EQ(midi.schedulerStatus().lastSent->scene, 9);
    EXPECT_EQ(jack_port_connected(testkit::programPortSeenBy(device, MIDIOutput::scenePortName)), 0);
}

// Due one second after its frame's start, which the tick tells ahead; the timer that looks every
// 20 ms hands it over early enough to land then.
TEST_F(MIDIOutputOnJack, ReleasesADelayedCueFromItsTimerADelayAfterItsFramesStart) {
    ASSERT_TRUE(midi.setSceneDestination(deviceID(), 0));
    ASSERT_TRUE(testkit::programPortConnected(device, MIDIOutput::scenePortName, device.midiInput()));
    SceneCue delayed = cue({1, 0, 0, 5}, 3);
    delayed.delay = 1;
    midi.setCues(std::vector{delayed});
    midi.setArmed(true);
    tick({1, 0, 0, 0}, {1, 0, 0, 8});
    EXPECT_TRUE(midi.schedulerStatus().pending);
    const double due = static_cast<double>(clock(5 * frameLen)) + 1e9;
    EXPECT_NEAR(midi.schedulerStatus().pendingDue.value_or(0), due / 1e9, 1e-6);
    ASSERT_TRUE(received(1));
    EXPECT_EQ(testkit::receivedBytes(device), (std::vector<Bytes>{{0xC0, 0x02}}));
    EXPECT_NEAR(static_cast<double>(device.midiReceived()[0].host), due, tolerance());
    EXPECT_FALSE(midi.schedulerStatus().pending);
    EXPECT_EQ(midi.schedulerStatus().lastSent->scene, 3);
}

TEST_F(MIDIOutputOnJack, CountsEchoesAndTakesTheSecondCopyAsTheConsolesAnswer) {
    ASSERT_TRUE(midi.setSceneDestination(deviceID(), 0));
    EXPECT_TRUE(testkit::programPortConnected(device, MIDIOutput::replyPortName, device.midiOutput()));
    EXPECT_TRUE(testkit::programPortConnected(device, MIDIOutput::scenePortName, device.midiInput()));
    midi.sendNow(cue({1, 0, 0, 0}, 5));
    const Bytes echo{0xC0, 0x04};
    device.sendMidi(echo);
    ASSERT_TRUE(eventually([&] { return midi.feedback()->copies == 1; }));
    EXPECT_EQ(midi.schedulerStatus().consoleScene, std::nullopt);
    device.sendMidi(echo);
    ASSERT_TRUE(eventually([&] { return midi.feedback()->copies == 2; }));
    EXPECT_EQ(midi.schedulerStatus().consoleScene, 5);
    // Another program is a change made on the console.
    device.sendMidi(Bytes{0xC0, 0x0B});
    ASSERT_TRUE(eventually([&] { return midi.schedulerStatus().consoleScene == 12; }));
    EXPECT_EQ(midi.feedback()->copies, 2);
}

TEST_F(MIDIOutputOnJack, GivesADueCueBackWhenNoSceneTargetCanTakeIt) {
    midi.setCues(std::vector{cue({1, 0, 0, 5}, 4)});
    midi.setArmed(true);
    EXPECT_FALSE(midi.setSceneDestination(deviceID() + 1, 0));  // gone
    tick({1, 0, 0, 0}, {1, 0, 0, 8});
    const SchedulerStatus status = midi.schedulerStatus();
    EXPECT_EQ(status.catchUp->scene, 4);
    EXPECT_FALSE(status.lastSent);
    EXPECT_FALSE(midi.feedback());
}

// The console link stand-in: ready or not, and whether it takes a recall.
struct FakeLink {
    bool ready = true;
    bool takes = true;
    std::vector<std::pair<std::int64_t, std::optional<std::string>>> recalls;
    std::vector<std::uint64_t> dues;    // the host time each recall is due at
    std::vector<std::uint64_t> handed;  // the host time each was handed over

    void install(MIDIOutput& midi) {
        midi.setLV1Ready([this] { return ready; });
        midi.setLV1Recall([this](std::int64_t scene, const std::optional<std::string>& name, std::uint64_t due) {
            recalls.emplace_back(scene, name);
            dues.push_back(due);
            handed.push_back(HostClock::now());
            return takes;
        });
    }
};

// A network recall is due where a program change would land: at its frame's start, which the
// tick tells a frame ahead; one sent by hand goes at once.
TEST_F(MIDIOutputOnJack, ANetworkRecallIsDueAtItsFramesStart) {
    FakeLink link;
    link.install(midi);
    ASSERT_TRUE(midi.setSceneDestination(MIDIOutput::consoleLink, 0));
    midi.setCues(std::vector{cue({1, 0, 0, 5}, 4, "Verse")});
    midi.setArmed(true);
    tick({1, 0, 0, 0}, {1, 0, 0, 8});
    ASSERT_EQ(link.dues.size(), 1u);
    EXPECT_EQ(link.dues[0], clock(5 * frameLen));
    EXPECT_GT(link.dues[0], HostClock::now()) << "the frame has begun already: the test proves nothing";
    midi.sendNow(cue({1, 0, 0, 0}, 12, "Encore"));
    ASSERT_EQ(link.dues.size(), 2u);
    EXPECT_EQ(link.dues[1], 0u);
}

// A delayed network recall is due its delay after its frame's start, and is handed to the link
// before then, so that the link can send it on time.
TEST_F(MIDIOutputOnJack, ADelayedNetworkRecallIsHandedOverAheadOfItsDelayAfterItsFramesStart) {
    FakeLink link;
    link.install(midi);
    ASSERT_TRUE(midi.setSceneDestination(MIDIOutput::consoleLink, 0));
    SceneCue delayed = cue({1, 0, 0, 5}, 4, "Verse");
    delayed.delay = 1;
    midi.setCues(std::vector{delayed});
    midi.setArmed(true);
    tick({1, 0, 0, 0}, {1, 0, 0, 8});
    ASSERT_TRUE(eventually([&] { return !midi.schedulerStatus().pending; }));
    ASSERT_EQ(link.dues.size(), 1u);
    EXPECT_EQ(link.dues[0], clock(5 * frameLen) + 1'000'000'000);
    EXPECT_LT(link.handed[0], link.dues[0]);
}

TEST_F(MIDIOutputOnJack, RecordsANetworkRecallAsSentOnlyOnceTheLinkSentIt) {
    FakeLink link;
    link.install(midi);
    ASSERT_TRUE(midi.setSceneDestination(MIDIOutput::consoleLink, 0));
    link.takes = false;
    const SceneCue byHand = cue({1, 0, 0, 0}, 12, "Encore");
    midi.sendNow(byHand);
    EXPECT_FALSE(midi.feedback());
    EXPECT_FALSE(midi.schedulerStatus().lastSent);

    midi.setCues(std::vector{cue({1, 0, 0, 5}, 4, "Verse")});
    midi.setArmed(true);
    tick({1, 0, 0, 0}, {1, 0, 0, 8});
    EXPECT_FALSE(midi.feedback());
    EXPECT_FALSE(midi.schedulerStatus().lastSent);
    EXPECT_EQ(midi.schedulerStatus().catchUp->scene, 4);

    link.takes = true;
    const double before = static_cast<double>(HostClock::now()) / 1e9;
    midi.sendNow(byHand);
    ASSERT_TRUE(midi.feedback());
    EXPECT_EQ(midi.feedback()->scene, 12);
    EXPECT_TRUE(midi.feedback()->canListen);
    EXPECT_GE(midi.feedback()->sentAt, before);
    EXPECT_EQ(*midi.schedulerStatus().lastSent, byHand);
    EXPECT_FALSE(midi.schedulerStatus().catchUp);
    using Recall = std::pair<std::int64_t, std::optional<std::string>>;
    EXPECT_EQ(link.recalls, (std::vector<Recall>{{12, "Encore"}, {4, "Verse"}, {12, "Encore"}}));
    EXPECT_EQ(device.midiCount(), 0u);
}

TEST_F(MIDIOutputOnJack, HoldsBackNetworkRecallsWhileTheSessionDiffersButNotASendByHand) {
    FakeLink link;
    link.install(midi);
    ASSERT_TRUE(midi.setSceneDestination(MIDIOutput::consoleLink, 0));
    midi.setLV1SessionBlocked(true);
    midi.setCues(std::vector{cue({1, 0, 0, 5}, 4)});
    midi.setArmed(true);
    tick({1, 0, 0, 0}, {1, 0, 0, 8});
    EXPECT_TRUE(link.recalls.empty());
    EXPECT_EQ(midi.schedulerStatus().catchUp->scene, 4);
    midi.sendNow(*midi.schedulerStatus().catchUp);
    EXPECT_EQ(link.recalls.size(), 1u);
    EXPECT_EQ(midi.schedulerStatus().lastSent->scene, 4);

    // A link that is not ready takes nothing, not even by hand.
    link.ready = false;
    midi.sendNow(cue({1, 0, 0, 0}, 6));
    EXPECT_EQ(link.recalls.size(), 1u);
}

TEST_F(MIDIOutputOnJack, TheConsolesReportConfirmsANetworkRecallAndSetsItsScene) {
    FakeLink link;
    link.install(midi);
    ASSERT_TRUE(midi.setSceneDestination(MIDIOutput::consoleLink, 0));
    midi.sendNow(cue({1, 0, 0, 0}, 7));
    midi.consoleSceneChanged(7);
    EXPECT_EQ(midi.feedback()->copies, 2);
    EXPECT_EQ(midi.schedulerStatus().consoleScene, 7);
    midi.consoleSceneChanged(8);
    EXPECT_EQ(midi.schedulerStatus().consoleScene, 8);
}

TEST_F(MIDIOutputOnJack, ReportsMIDIPortChangesOnTheMainQueue) {
    testkit::drainEvents();
    int changes = 0;
    bool onMain = true;
    midi.setOnChange([&] {
        ++changes;
        onMain = onMain && MainQueue::isCurrent();
    });
    {
        JackTestClient arriving(uniqueClient("arriving"), 0, 0, true);
        ASSERT_TRUE(testkit::spinUntil([&] { return changes > 0; }));
        const auto dests = midi.destinations();
        EXPECT_NE(std::find(dests.begin(), dests.end(), MIDIDest{MIDIDest::idOf(arriving.midiInput()), arriving.midiInput()}),
                  dests.end());
        changes = 0;
    }
    ASSERT_TRUE(testkit::spinUntil([&] { return changes > 0; }));  // and its going
    EXPECT_TRUE(onMain);
    midi.setOnChange(nullptr);
}

}  // namespace
}  // namespace tickwell
