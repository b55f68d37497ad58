#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ControllerFixture.hpp"
#include "JackTesting.hpp"
#include "LibLTC.hpp"
#include "MidiChecks.hpp"
#include "TickLog.hpp"
#include "QtEvents.hpp"
#include "UdpCapture.hpp"
#include "platform/MainQueue.hpp"
#include "time/NetPackets.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::JackTestClient;
using testkit::jackRate;
using testkit::uniqueClient;

// The Controller on the test server, wired as start-up wires it, with the devices of a show
// around it: an LTC player, a MIDI device for MTC and a recorder for the LTC output.
class ControllerInputsOnJack : public testkit::ControllerFixture {
protected:
    // Frames after the first that do not follow the one before at `rate`.
    static int breaks(const std::vector<Timecode>& codes, FrameRate rate) {
        int count = 0;
        for (std::size_t i = 1; i < codes.size(); ++i) count += codes[i] != codes[i - 1].next(rate);
        return count;
    }

    // A few lost cycles on a busy machine, and more for every cycle the server reported missed.
    int glitches(const JackTestClient& client) const { return testkit::glitchBudget + 2 * client.xruns(); }
};

// Whether `tc` lies between `from` and `to`, both included.
bool within(const Timecode& tc, const Timecode& from, const Timecode& to, FrameRate rate) {
    return tc.frameNumber(rate) >= from.frameNumber(rate) && tc.frameNumber(rate) <= to.frameNumber(rate);
}

TEST_F(ControllerInputsOnJack, EveryOutputRunsFromTheChosenInputAtTheOffsetAndRateChosen) {
    JackTestClient player(uniqueClient("player"), 1, 0);
    JackTestClient mtcDevice(uniqueClient("mtc-device"), 0, 0, true);
    JackTestClient ltcRecorder(uniqueClient("ltc-recorder"), 0, 1);
    testkit::UdpCapture art;
    testkit::UdpCapture osc;
    // Art-Net goes to a port of the test's own, where no show running beside it sends.
    Controller& c = wired([&](ControllerEnvironment& environment) { environment.artNetPort = ntohs(art.address().sin_port); });

    c.inputsOutputs().setOffsetText("00:00:10:00");
    c.inputsOutputs().applyOutputOffset();  // as the offset field does when its edit is committed
    c.inputsOutputs().setOutputRate(FrameRate::fps30);
    c.inputsOutputs().setMtcDestination(MIDIDest::idOf(mtcDevice.midiInput()));
    c.inputsOutputs().setMtcEnabled(true);
    c.inputsOutputs().setLtcDevice(ltcRecorder.name());
    c.inputsOutputs().setLtcEnabled(true);
    c.inputsOutputs().setArtIP("127.0.0.1");
    c.inputsOutputs().setArtEnabled(true);
    c.inputsOutputs().setOscIP("127.0.0.1");
    std::string port = std::to_string(ntohs(osc.address().sin_port));
    port.insert(port.begin(), '+');  // with the sign a typed port may have
    c.inputsOutputs().setOscPort(port);
    c.inputsOutputs().setOscAddress("/tc");
    c.inputsOutputs().setOscEnabled(true);
    EXPECT_EQ(c.outputState().ltcError, std::nullopt);

    const std::vector<float> ltc = testkit::LibLTC::encode(jackRate, FrameRate::fps25, {10, 0, 0, 0}, 75);
    const std::size_t captureLength = ltc.size() + static_cast<std::size_t>(jackRate);
    ltcRecorder.capture(0, captureLength);
    c.inputsOutputs().setDeviceUID(player.name());
    ASSERT_EQ(c.inputState().inputError, std::nullopt);
    EXPECT_EQ(c.inputState().deviceRate, jackRate);
    player.play({ltc});
    bool mtcSending = false;
    bool ltcPlaying = false;
    ASSERT_TRUE(polledUntil(c, [&] {
        mtcSending = mtcSending || c.engineStatus().mtcSending;
        ltcPlaying = ltcPlaying || c.outputStatus().ltcPlaying;
        return ltcRecorder.captured() == captureLength;
    }));
    EXPECT_TRUE(mtcSending);
    EXPECT_TRUE(ltcPlaying);
    EXPECT_EQ(c.outputStatus().netStatus, (NetStatus{true, true, 0, 0}));
    EXPECT_EQ(c.liveClock().outputRate(), FrameRate::fps30);
    ASSERT_TRUE(c.liveClock().outputTC());
    // Ten seconds ahead, at 30 fps, on every output: three seconds of input and a second of
    // flywheel give about 120 output frames, one after the other (and a few more where the
    // server missed cycles).
    const Timecode from{10, 0, 10, 0};
    const Timecode to{10, 0, 14, 5};
    EXPECT_TRUE(within(*c.liveClock().outputTC(), from, to, FrameRate::fps30)) << c.liveClock().outputTC()->text(false);

    const int budget = glitches(mtcDevice);

    // The outputs send until the flywheel ends, which a loaded machine can make later than the
    // capture's end: the packets are read once none came for ten frames.
    std::size_t packets = 0;
    auto quietSince = std::chrono::steady_clock::now();
    ASSERT_TRUE(polledUntil(c, [&] {
        if (const std::size_t now = art.count() + osc.count(); now != packets) {
            packets = now;
            quietSince = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - quietSince > 10 * 33ms;
    }));

    std::vector<Timecode> artCodes;
    for (const auto& packet : art.received()) {
        for (Timecode tc = from; tc != to.next(FrameRate::fps30); tc = tc.next(FrameRate::fps30)) {
            const NetPackets::ArtTimeCode expected = NetPackets::artNet(tc, FrameRate::fps30);
            if (std::equal(expected.begin(), expected.end(), packet.bytes.begin(), packet.bytes.end())) artCodes.push_back(tc);
        }
    }
    EXPECT_EQ(artCodes.size(), art.count()) << "Art-Net packets of another time or rate";
    EXPECT_GE(artCodes.size(), 80u);
    EXPECT_LE(breaks(artCodes, FrameRate::fps30), 1) << "the lock is the only break";

    std::vector<Timecode> oscCodes;
    for (const auto& packet : osc.received()) {
        for (Timecode tc = from; tc != to.next(FrameRate::fps30); tc = tc.next(FrameRate::fps30)) {
            if (packet.bytes == NetPackets::osc("/tc", tc.text(false))) oscCodes.push_back(tc);
        }
    }
    EXPECT_EQ(oscCodes, artCodes);

    // A cycle the recorder missed cuts a word, which may read as a stray label.
    std::vector<Timecode> ltcCodes;
    std::vector<std::string> strays;
    for (const auto& word : testkit::LibLTC::decode(ltcRecorder.samples(), jackRate, FrameRate::fps30)) {
        if (within(word.tc, from, to, FrameRate::fps30)) {
            ltcCodes.push_back(word.tc);
        } else {
            strays.push_back(word.tc.text(false));
        }
    }
    EXPECT_LE(static_cast<int>(strays.size()), budget) << "LTC words of another time: " << ::testing::PrintToString(strays);
    EXPECT_GE(ltcCodes.size(), 60u);
    EXPECT_LE(breaks(ltcCodes, FrameRate::fps30), budget);

    // MTC: full frames at the lock with the 30 fps rate code, then quarter frames.
    const std::vector<testkit::MidiBytes> mtc = testkit::receivedBytes(mtcDevice);
    const FrameRate rate30 = FrameRate::fps30;
    int fullFrames = 0;
    int quarterFrames = 0;
    for (const auto& m : mtc) {
        if (m.size() == 10 && m[0] == 0xF0) {
            ++fullFrames;
            EXPECT_EQ(m[5] >> 5, rate30.mtcCode());
            EXPECT_TRUE(within({m[5] & 0x1F, m[6], m[7], m[8]}, from, to, FrameRate::fps30));
        } else if (m.size() == 2 && m[0] == 0xF1) {
            ++quarterFrames;
        }
    }
    // Only a cycle the server missed may lose the one full frame.
    EXPECT_GE(fullFrames + mtcDevice.xruns(), 1) << quarterFrames << " quarter frames";
    EXPECT_LE(fullFrames, 1 + budget);
    EXPECT_GE(quarterFrames, 4 * 70);
}

TEST_F(ControllerInputsOnJack, MissingDevicesAndChannelsGiveTheirTextsAndAReturningDeviceStartsAgain) {
    auto player = std::make_unique<JackTestClient>(uniqueClient("stereo-player"), 2, 0);
    JackTestClient ltcRecorder(uniqueClient("mono-recorder"), 0, 1);
    Controller& c = wired();

    c.inputsOutputs().setDeviceUID(player->name());
    c.inputsOutputs().setChannel(3);
    EXPECT_EQ(c.inputState().inputError, "Channel 4 is missing on this interface.");
    EXPECT_FALSE(c.audioInput().snapshot());
    c.inputsOutputs().setDeviceUID(player->name());  // chosen again: its first channel
    EXPECT_EQ(c.inputState().channel, 0);
    EXPECT_EQ(c.inputState().inputError, std::nullopt);
    EXPECT_TRUE(c.audioInput().snapshot());

    c.inputsOutputs().setLtcEnabled(true);
    c.inputsOutputs().setLtcDevice(ltcRecorder.name());
    c.inputsOutputs().setLtcChannel(2);
    EXPECT_EQ(c.outputState().ltcError, "Channel 3 is missing on this interface: LTC stopped.");
    c.inputsOutputs().setLtcEnabled(false);
    EXPECT_EQ(c.outputState().ltcError, std::nullopt);
    c.inputsOutputs().setLtcDevice("tickwell-nobody");
    c.inputsOutputs().setLtcEnabled(true);
    EXPECT_EQ(c.outputState().ltcError, std::nullopt);
    EXPECT_FALSE(c.inputsOutputs().ltcOutputDevice());

    // The device goes: the list follows, the input stops and shows no signal.
    player.reset();
    ASSERT_TRUE(polledUntil(c, [&] { return c.inputsOutputs().inputDeviceMissing(); }));
    EXPECT_FALSE(c.audioInput().snapshot());
    EXPECT_EQ(c.inputState().inputError, std::nullopt);
    EXPECT_EQ(c.liveClock().snapshot().state, LockState::noSignal);

    // It comes back, as a new client of the same name: it is started again.
    player = std::make_unique<JackTestClient>(uniqueClient("stereo-player"), 2, 0);
    ASSERT_TRUE(polledUntil(c, [&] { return c.audioInput().snapshot().has_value(); }));
    EXPECT_FALSE(c.inputsOutputs().inputDeviceMissing());
    player->play({testkit::LibLTC::encode(jackRate, FrameRate::fps25, {1, 0, 0, 0}, 50)});
    ASSERT_TRUE(polledUntil(c, [&] { return c.engineStatus().lockState == LockState::running; }));
}

TEST_F(ControllerInputsOnJack, AnMTCDestinationThatAppearsLaterIsFoundAndServed) {
    const std::string late = uniqueClient("late-midi");
    Controller& c = wired();
    c.inputsOutputs().setMtcDestination(MIDIDest::idOf(late + ":midi_playback_1"));
    c.inputsOutputs().setMtcEnabled(true);
    EXPECT_TRUE(c.inputsOutputs().mtcDestinationMissing());
    c.inputsOutputs().setDeviceUID(AudioDeviceInfo::testSignalUID);

    JackTestClient device(late, 0, 0, true);
    ASSERT_TRUE(polledUntil(c, [&] { return !c.inputsOutputs().mtcDestinationMissing(); }));
    EXPECT_TRUE(std::any_of(c.inputState().destinations.begin(), c.inputState().destinations.end(),
                            [&](const MIDIDest& d) { return d.name == device.midiInput(); }));
    ASSERT_TRUE(polledUntil(c, [&] { return device.midiCount() > 8; })) << "MTC did not follow the new setup";
}

TEST_F(ControllerInputsOnJack, TheLTCLevelChangesWithoutARestart) {
    JackTestClient ltcRecorder(uniqueClient("level-recorder"), 0, 1);
    Controller& c = wired();
    c.inputsOutputs().setDeviceUID(AudioDeviceInfo::testSignalUID);
    c.inputsOutputs().setLtcLevel(-18);
    c.inputsOutputs().setLtcDevice(ltcRecorder.name());
    c.inputsOutputs().setLtcEnabled(true);
    ASSERT_TRUE(polledUntil(c, [&] { return c.timeOutputs().ltc().status().framesPlayed > 5; }));
    const std::size_t length = static_cast<std::size_t>(jackRate);
    ltcRecorder.capture(0, length);
    ASSERT_TRUE(polledUntil(c, [&] { return ltcRecorder.captured() > length / 3; }));
    const int played = c.timeOutputs().ltc().status().framesPlayed;
    c.inputsOutputs().setLtcLevel(-6);
    ASSERT_TRUE(polledUntil(c, [&] { return ltcRecorder.captured() == length; }));
    EXPECT_GT(c.timeOutputs().ltc().status().framesPlayed, played) << "the output was restarted";

    const auto peak = [&](std::size_t from, std::size_t to) {
        float p = 0;
        for (std::size_t i = from; i < to; ++i) p = std::max(p, std::fabs(ltcRecorder.samples()[i]));
        return p;
    };
    EXPECT_NEAR(peak(0, length / 4), std::pow(10.0, -18.0 / 20), 0.01);
    EXPECT_NEAR(peak(length * 3 / 4, length), std::pow(10.0, -6.0 / 20), 0.02);
}

TEST_F(ControllerInputsOnJack, SceneFeedbackAgeAndMTCActivityFollowTheirMarks) {
    Controller& c = wired();
    c.scenes().setSceneDestination(MIDIOutput::ownSource);
    c.applyMIDISetup();
    c.midi().sendNow(SceneCue(UUID::random(), {1, 0, 0, 0}, 4, ""));
    c.poll();
    ASSERT_TRUE(c.scenes().sceneRecallStatus().sceneFeedback);
    EXPECT_EQ(c.scenes().sceneRecallStatus().sceneFeedback->scene, 4);
    const double first = c.scenes().sceneRecallStatus().feedbackAge;
    EXPECT_LT(first, 0.1);
    // Published across 0.5 s and 1 s only.
    const std::pair<std::chrono::milliseconds, double> steps[] = {
        {100ms, first}, {500ms, 0.6}, {200ms, 0.6}, {400ms, 1.2}, {5s, 1.2}};
    for (const auto& [advance, shown] : steps) {
        clock.advance(advance);
        c.poll();
        EXPECT_NEAR(c.scenes().sceneRecallStatus().feedbackAge, shown, 0.05);
    }
    c.midi().clearFeedback();
    c.poll();
    EXPECT_EQ(c.scenes().sceneRecallStatus().feedbackAge, 0);
    EXPECT_FALSE(c.scenes().sceneRecallStatus().sceneFeedback);

    c.inputsOutputs().setMtcDestination(MIDIOutput::ownSource);
    c.inputsOutputs().setMtcEnabled(true);
    c.inputsOutputs().setDeviceUID(AudioDeviceInfo::testSignalUID);
    ASSERT_TRUE(polledUntil(c, [&] { return c.engineStatus().mtcSending; }));
    // Without new MTC, sending falls to false once 0.3 s passed.
    c.inputsOutputs().setMtcEnabled(false);
    c.poll();
    c.poll();
    EXPECT_TRUE(c.engineStatus().mtcSending);
    clock.advance(310ms);
    c.poll();
    EXPECT_FALSE(c.engineStatus().mtcSending);
    for (int i = 0; i < 10; ++i) c.poll();
    EXPECT_FALSE(c.engineStatus().mtcSending) << "MTC is off";
}

TEST_F(ControllerInputsOnJack, AStalledInputIsShownAfterASecondAndClearedByTheNextBlock) {
    JackTestClient player(uniqueClient("stall-player"), 1, 0);
    Controller& c = wired();
    c.inputsOutputs().setDeviceUID(player.name());
    player.play({testkit::LibLTC::encode(jackRate, FrameRate::fps25, {1, 0, 0, 0}, 250)});
    ASSERT_TRUE(polledUntil(c, [&] { return c.engineStatus().lockState == LockState::running; }));

    testkit::signalServer(SIGSTOP);
    const auto stopped = std::chrono::steady_clock::now();
    const bool stalled = polledUntil(c, [&] { return c.engineStatus().audioStalled; }, 3s);
    const auto shown = std::chrono::steady_clock::now() - stopped;
    testkit::signalServer(SIGCONT);
    ASSERT_TRUE(stalled);
    // The last block came a cycle or a poll before the server stopped.
    EXPECT_GE(shown, 950ms);
    EXPECT_LT(shown, 1500ms);
    ASSERT_TRUE(polledUntil(c, [&] { return !c.engineStatus().audioStalled; }, 2s));
}

TEST_F(ControllerInputsOnJack, CallbacksDoNothingOnceTheControllerIsGone) {
    wired().inputsOutputs().setDeviceUID(AudioDeviceInfo::testSignalUID);
    dropController();
    // Device and MIDI port changes are reported to the dropped Controller's handlers.
    { JackTestClient device(uniqueClient("after"), 1, 1, true); }
    bool later = false;
    MainQueue::asyncAfter(200ms, [&] { later = true; });
    ASSERT_TRUE(testkit::spinUntil([&] { return later; }));

    // The audio system serves the next Controller.
    JackTestClient player(uniqueClient("next-player"), 1, 0);
    Controller& c = wired();
    c.inputsOutputs().setDeviceUID(player.name());
    EXPECT_TRUE(c.audioInput().snapshot());
}

// Ports of an active client once went one after another at quit and at a change of output
// device, while libjack's notification thread walked the client's list of ports: now and then
// libjack crashed. Every output on, devices changed and the Controller dropped, many times over;
// and the ports let go are used again, not made anew each time.
TEST_F(ControllerInputsOnJack, QuittingAndChangingOutputDevicesWithEveryOutputOnNeverCrashes) {
    JackTestClient player(uniqueClient("churn-player"), 2, 0);
    JackTestClient midiDevice(uniqueClient("churn-midi"), 0, 0, true);
    JackTestClient recorderA(uniqueClient("churn-recorder-a"), 0, 2);
    JackTestClient recorderB(uniqueClient("churn-recorder-b"), 0, 2);
    const std::vector<float> ltc = testkit::LibLTC::encode(jackRate, FrameRate::fps25, {1, 0, 0, 0}, 25 * 120);
    player.play({ltc, ltc});
    // Appended, not added: GCC 12 at -O3 warns wrongly (-Wrestrict) on "^" + a string here.
    const std::string ourPorts = std::string("^").append(programClient()).append(":");
    const auto portsOfOurs = [&] {
        const char** names = jack_get_ports(player.client(), ourPorts.c_str(), nullptr, 0);
        int count = 0;
        for (const char** name = names; name != nullptr && *name != nullptr; ++name) ++count;
        jack_free(static_cast<void*>(names));
        return count;
    };
    int portsAfterFirst = 0;
    for (int round = 0; round < 60; ++round) {
        Controller& c = wired();
        c.inputsOutputs().setDeviceUID(player.name());
        c.wavesAndLevels().setInputDeviceUID(player.name());
        c.wavesAndLevels().setInputRecording(true);
        c.inputsOutputs().setMtcDestination(MIDIDest::idOf(midiDevice.midiInput()));
        c.inputsOutputs().setMtcEnabled(true);
        c.scenes().setSceneDestination(MIDIDest::idOf(midiDevice.midiInput()));
        c.inputsOutputs().setArtIP("127.0.0.1");
        c.inputsOutputs().setArtEnabled(true);
        c.inputsOutputs().setLtcEnabled(true);
        for (const JackTestClient* recorder : {&recorderA, &recorderB, &recorderA}) {
            c.inputsOutputs().setLtcDevice(recorder->name());
            c.inputsOutputs().setLtcChannel(round % 2);
            ASSERT_EQ(c.outputState().ltcError, std::nullopt);
        }
        ASSERT_TRUE(c.audioInput().snapshot());
        if (round == 0) {
            // Ports are made on the JACK client's own thread: counted once the last of them plays.
            ASSERT_TRUE(polledUntil(c, [&] { return c.outputStatus().ltcPlaying; }));
            portsAfterFirst = portsOfOurs();
        }
        dropController();
    }
    EXPECT_EQ(portsOfOurs(), portsAfterFirst) << "ports are made anew instead of used again";

    // The audio system still serves a Controller with every output.
    Controller& c = wired();
    c.inputsOutputs().setDeviceUID(player.name());
    c.inputsOutputs().setLtcDevice(recorderB.name());
    c.inputsOutputs().setLtcEnabled(true);
    ASSERT_TRUE(polledUntil(c, [&] { return c.outputStatus().ltcPlaying; }));
}

}  // namespace
}  // namespace tickwell
