#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Eventually.hpp"
#include "JackTesting.hpp"
#include "TestApplication.hpp"
#include "app/controller/PerFrameTick.hpp"
#include "audio/MIDIOutput.hpp"
#include "audio/TimeOutputs.hpp"
#include "faders/FaderPlayer.hpp"
#include "platform/HostClock.hpp"

namespace tickwell {
namespace {

using testkit::JackTestClient;
using testkit::uniqueClient;

constexpr double frameLen = 1920;  // 25 fps at 48 kHz

// MTC and scenes both to our own port, which leaves them in the order they were handed over
// when they fall on one sample: a cue due on a frame must go before that frame's MTC.
TEST(PerFrameTickOnJack, ASceneDueOnAFrameLeavesBeforeThatFramesMTC) {
    testkit::TestApplication<> app;
    JackTestClient listener(uniqueClient("listener"), 0, 0, true);
    AudioSystem audio(uniqueClient("tick-program"));
    MIDIOutput midi(audio);
    FaderPlayer faders;
    TimeOutputs outputs(audio);
    const PerFrameTick tick(midi, faders, outputs);
    ASSERT_TRUE(testkit::midiReady(midi, listener));
    ASSERT_FALSE(midi.setupError());
    // Our own port is there for other programs to connect to.
    const std::string ownPort = uniqueClient("tick-program") + ":" + MIDIOutput::ownPortName;
    ASSERT_EQ(jack_connect(listener.client(), ownPort.c_str(), listener.midiInput().c_str()), 0);
    ASSERT_TRUE(midi.setMTC(true, MIDIOutput::ownSource));
    ASSERT_TRUE(midi.setSceneDestination(MIDIOutput::ownSource, 0));
    midi.setCues(std::vector{SceneCue(UUID::random(), {1, 0, 0, 3}, 8, "")});
    midi.setArmed(true);

    // Frames well ahead of now, so that a busy machine does not make them late.
    const SampleClock clock{HostClock::now() + 400'000'000, 0, testkit::jackRate};
    Timecode tc{1, 0, 0, 0};
    for (int index = 0; index < 6; ++index, tc = tc.next(FrameRate::fps25)) {
        tick(FrameTick{tc, FrameRate::fps25, index * frameLen, frameLen, false, index == 0, false}, clock);
    }
    const auto isChange = [](const auto& m) { return m.size == 2 && m.data[0] == 0xC0; };
    // The listener reads its messages in a cycle of its own, later on a loaded machine: waited
    // for until the change and the message after it are in.
    testkit::eventually([&] {
        const auto got = listener.midiReceived();
        const auto change = std::find_if(got.begin(), got.end(), isChange);
        return HostClock::now() > clock(7 * frameLen) && change != got.end() && change + 1 != got.end();
    });

    const auto received = listener.midiReceived();
    const auto change = std::find_if(received.begin(), received.end(), isChange);
    ASSERT_NE(change, received.end()) << "the scene was not sent";
    EXPECT_EQ(change->data[1], 7);
    ASSERT_NE(change + 1, received.end());
    EXPECT_EQ((change + 1)->data[0], 0xF1) << "the frame's first quarter frame follows";
    EXPECT_EQ((change + 1)->host, change->host) << "both fall on the frame's first sample";
    EXPECT_TRUE(change == received.begin() || (change - 1)->host < change->host) << "MTC of the frame went first";
}

}  // namespace
}  // namespace tickwell
