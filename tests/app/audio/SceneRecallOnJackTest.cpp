#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Eventually.hpp"
#include "FakeConsole.hpp"
#include "JackTesting.hpp"
#include "LibLTC.hpp"
#include "QtEvents.hpp"
#include "TestApplication.hpp"
#include "audio/AudioInput.hpp"
#include "audio/MIDIOutput.hpp"
#include "console/LV1Link.hpp"
#include "console/WOICommands.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::eventually;
using testkit::FakeConsole;
using testkit::JackTestClient;
using testkit::jackRate;
using testkit::uniqueClient;

constexpr std::int64_t delaySeconds = 2;

// LTC read from the JACK input drives the scene scheduler: scene 1 is due at once at 01:00:00:20,
// scene 2 two seconds after 01:00:01:00. A delay counts from the start of the frame that fired
// it, where a recall without one lands.
struct SceneRecallOnJack : ::testing::Test {
    // Where the frame that fired a recall begins, as the input told it.
    struct Fired {
        std::uint64_t host = 0;
        jack_nframes_t frame = 0;
    };

    testkit::TestApplication<> app;
    JackTestClient player{uniqueClient("recall-player"), 1, 0};
    JackTestClient device{uniqueClient("scene-device"), 0, 0, true};
    AudioSystem audio{testkit::programClient()};
    MIDIOutput midi{audio};
    AudioInput input{audio};
    std::mutex firedLock;
    std::optional<Fired> atOnce;   // sent on its frame
    std::optional<Fired> delayed;  // waiting from its frame

    void SetUp() override {
        ASSERT_TRUE(testkit::midiReady(midi, device));
        input.setOnTick([this](const FrameTick& frame, const SampleClock& clock) {
            midi.schedulerTick(frame, clock);
            // A cycle the busy server missed may fire a recall a frame or two late, from the first
            // frame read after it: the frame that did is the one it counts from.
            const SchedulerStatus status = midi.schedulerStatus();
            const Fired fired{clock(frame.startSample), clock.frame(frame.startSample).value_or(0)};
            std::lock_guard guard(firedLock);
            if (!atOnce && status.lastSent && status.lastSent->scene == 1) atOnce = fired;
            if (!delayed && status.pending && status.pending->scene == 2) delayed = fired;
        });
        SceneCue later(UUID::random(), {1, 0, 1, 0}, 2, "", "Verse");
        later.delay = delaySeconds;
        midi.setCues(std::vector{SceneCue(UUID::random(), {1, 0, 0, 20}, 1, "", "Intro"), later});
        midi.setArmed(true);
    }

    // Four seconds of code from 01:00:00:00.
    void play() {
        ASSERT_EQ(input.start(testkit::deviceOf(audio, player, false), 0, 25), std::nullopt);
        player.play({testkit::LibLTC::encode(jackRate, FrameRate::fps25, {1, 0, 0, 0}, 100)});
    }
    // The frames that fired the two recalls, once both did.
    std::pair<Fired, Fired> firedFrames() {
        std::lock_guard guard(firedLock);
        EXPECT_TRUE(atOnce && delayed) << "a recall was not fired from a frame";
        return {atOnce.value_or(Fired{}), delayed.value_or(Fired{})};
    }
    // A cycle the server missed on a busy machine may delay the messages of its cycle.
    std::int64_t missedSamples() const {
        return (device.xruns() + player.xruns()) * static_cast<std::int64_t>(testkit::jackPeriodNanos * jackRate / 1e9);
    }
};

TEST_F(SceneRecallOnJack, ADelayedProgramChangeLandsOnTheSampleItsDelayAfterItsFrame) {
    ASSERT_TRUE(midi.setSceneDestination(MIDIDest::idOf(device.midiInput()), 0));
    ASSERT_TRUE(testkit::programPortConnected(device, MIDIOutput::scenePortName, device.midiInput()));
    play();
    ASSERT_TRUE(eventually([&] { return device.midiCount() >= 2; })) << "the recalls did not come";
    input.stop();

    const auto received = device.midiReceived();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].data[1], 0);
    EXPECT_EQ(received[1].data[1], 1);
    const auto [first, second] = firedFrames();
    // In samples from where each is due: a cycle the server missed may make a message late,
    // never early.
    const auto off = [](jack_nframes_t got, jack_nframes_t due) { return static_cast<std::int32_t>(got - due); };
    const std::int64_t now = off(received[0].frame, first.frame);
    const std::int64_t later = off(received[1].frame, second.frame + static_cast<jack_nframes_t>(delaySeconds * jackRate));
    EXPECT_GE(now, 0) << "at once";
    EXPECT_LE(now, missedSamples()) << "at once";
    EXPECT_GE(later, 0) << "delayed";
    EXPECT_LE(later, missedSamples()) << "delayed";
}

TEST_F(SceneRecallOnJack, ADelayedNetworkRecallReachesTheConsoleItsDelayAfterItsFramesStart) {
    FakeConsole console;
    console.setGreeting({FakeConsole::sceneList({{1, "Intro"}, {2, "Verse"}})});
    LV1Link link(LV1Link::Timing{}, LV1Link::Clock::now, 0);
    bool scenesKnown = false;
    link.onState = [&](const LV1LinkState& state) { scenesKnown = state.phase == LV1LinkState::Phase::connected && state.scenes.has_value(); };
    link.selectConsole("fake-lv1");
    link.handleAnnounce(WOI::Announce{"fake-lv1", "Fake LV1", console.port(), {"127.0.0.1"}, {}}, std::nullopt);
    ASSERT_TRUE(testkit::spinUntil([&] { return scenesKnown; })) << "the console link did not connect";
    midi.setLV1Ready([&link] { return link.isConnected(); });
    midi.setLV1Recall([&link](std::int64_t scene, const std::optional<std::string>& name, std::uint64_t due) {
        return link.recallScene(static_cast<int>(scene), name, SerialQueue::Clock::time_point(std::chrono::nanoseconds(due)));
    });
    ASSERT_TRUE(midi.setSceneDestination(MIDIOutput::consoleLink, 0));
    play();
    ASSERT_TRUE(console.waitForMessages("/Scene/Recall", 2)) << "the recalls did not come";
    input.stop();

    const auto recalls = console.received("/Scene/Recall");
    ASSERT_EQ(recalls.size(), 2u);
    EXPECT_EQ(recalls[0].message, WOI::recall("Intro"));
    EXPECT_EQ(recalls[1].message, WOI::recall("Verse"));
    const auto [first, second] = firedFrames();
    // In nanoseconds from where each is due: never early; late by the console link's queue
    // waking and the loopback, which on a busy machine take tens of milliseconds now and then.
    const auto lands = [](const FakeConsole::Received& recall, std::uint64_t due) {
        return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(recall.at.time_since_epoch()).count()) -
               static_cast<double>(due);
    };
    constexpr double late = 80e6;  // two frames
    const double now = lands(recalls[0], first.host);
    const double later = lands(recalls[1], second.host + delaySeconds * 1'000'000'000);
    EXPECT_GE(now, 0) << "at once";
    EXPECT_LE(now, late) << "at once";
    EXPECT_GE(later, 0) << "delayed";
    EXPECT_LE(later, late) << "delayed";
}

}  // namespace
}  // namespace tickwell
