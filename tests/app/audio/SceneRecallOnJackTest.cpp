#include <gtest/gtest.h>

#include <cstdint>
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

constexpr std::int64_t frameLen = 1920;  // 25 fps
constexpr std::int64_t delaySeconds = 2;
constexpr std::int64_t atOnceFrame = 20;  // 01:00:00:20, from the code's first frame
constexpr std::int64_t delayedFrame = 25;  // 01:00:01:00

// LTC read from the JACK input drives the scene scheduler: scene 1 is due at once at 01:00:00:20,
// scene 2 two seconds after 01:00:01:00. A delay counts from its frame's start, where a recall
// without one lands.
struct SceneRecallOnJack : ::testing::Test {
    testkit::TestApplication<> app;
    JackTestClient player{uniqueClient("recall-player"), 1, 0};
    JackTestClient device{uniqueClient("scene-device"), 0, 0, true};
    AudioSystem audio{testkit::programClient()};
    MIDIOutput midi{audio};
    AudioInput input{audio};

    void SetUp() override {
        input.setOnTick([this](const FrameTick& frame, const SampleClock& clock) { midi.schedulerTick(frame, clock); });
        SceneCue delayed(UUID::random(), {1, 0, 1, 0}, 2, "", "Verse");
        delayed.delay = delaySeconds;
        midi.setCues(std::vector{SceneCue(UUID::random(), {1, 0, 0, 20}, 1, "", "Intro"), delayed});
        midi.setArmed(true);
    }

    // Four seconds of code from 01:00:00:00.
    void play() {
        ASSERT_EQ(input.start(testkit::deviceOf(audio, player, false), 0, 5), std::nullopt);
        player.play({testkit::LibLTC::encode(jackRate, FrameRate::fps25, {1, 0, 0, 0}, 100)});
    }
    // JACK's frame time at which the code's frame `index` begins, delayed by `seconds`.
    jack_nframes_t codeFrame(std::int64_t index, std::int64_t seconds = 0) const {
        return static_cast<jack_nframes_t>(*player.playStart() + index * frameLen + seconds * static_cast<std::int64_t>(jackRate));
    }
    // A cycle the server missed on a busy machine may delay the messages of its cycle.
    std::int64_t missedSamples() const { return (device.xruns() + player.xruns()) * static_cast<std::int64_t>(testkit::jackPeriodNanos * jackRate / 1e9); }
};

TEST_F(SceneRecallOnJack, ADelayedProgramChangeLandsOnTheSampleItsDelayAfterItsFrame) {
    ASSERT_TRUE(midi.setSceneDestination(MIDIDest::idOf(device.midiInput()), 0));
    play();
    ASSERT_TRUE(eventually([&] { return device.midiCount() >= 2; })) << "the recalls did not come";
    input.stop();

    const auto received = device.midiReceived();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].data[1], 0);
    EXPECT_EQ(received[1].data[1], 1);
    // The input reads a frame's start from its word to within a sample or two.
    constexpr std::int64_t tolerance = 5;
    const auto off = [](jack_nframes_t got, jack_nframes_t due) { return static_cast<std::int32_t>(got - due); };
    EXPECT_LE(std::abs(off(received[0].frame, codeFrame(atOnceFrame))), tolerance + missedSamples()) << "at once";
    EXPECT_LE(std::abs(off(received[1].frame, codeFrame(delayedFrame, delaySeconds))), tolerance + missedSamples())
        << "delayed, in samples";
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
    // Never early; late by the console link's queue waking and the loopback, which on a busy
    // machine takes a few milliseconds now and then.
    const double early = 1e6 + static_cast<double>(missedSamples()) / jackRate * 1e9;
    constexpr double late = 20e6;  // half a frame
    const auto lands = [&](const FakeConsole::Received& recall, jack_nframes_t frame) {
        const double at = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(recall.at.time_since_epoch()).count());
        return at - static_cast<double>(player.jackTimeOf(frame));
    };
    const double atOnce = lands(recalls[0], codeFrame(atOnceFrame));
    const double delayed = lands(recalls[1], codeFrame(delayedFrame, delaySeconds));
    EXPECT_GE(atOnce, -early) << "at once, ns";
    EXPECT_LE(atOnce, late) << "at once, ns";
    EXPECT_GE(delayed, -early) << "delayed, ns";
    EXPECT_LE(delayed, late) << "delayed, ns";
}

}  // namespace
}  // namespace tickwell
