#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ControllerFixture.hpp"
#include "JackTesting.hpp"
#include "LibLTC.hpp"
#include "QtEvents.hpp"
#include "TickLog.hpp"
#include "UdpCapture.hpp"
#include "time/NetPackets.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::JackTestClient;
using testkit::jackRate;
using testkit::uniqueClient;

// Stops or starts this test's own server with the fixture's script; `rate` for a start.
void server(const std::string& action, const std::string& rate = "") {
    const std::string command = std::string(TICKWELL_JACK_SCRIPT) + " " + action + " " + JackTestClient::testServer() + " " +
                                TICKWELL_JACK_STATE + (rate.empty() ? "" : " " + rate);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

class ControllerServerRestart : public testkit::ControllerFixture {
protected:
    void TearDown() override {
        if (!restarted_) return;
        dropController();  // its client belongs to the server about to go
        server("start");   // the fixture's rate again, for whoever runs next
    }

    bool restarted_ = false;
};

// The devices of a show on one server: an LTC player, a MIDI device for MTC and scenes, and a
// recorder for the LTC output.
struct ShowDevices {
    JackTestClient player{uniqueClient("player"), 1, 0};
    JackTestClient midi{uniqueClient("midi-device"), 0, 0, true};
    JackTestClient recorder{uniqueClient("recorder"), 0, 1};
};

constexpr std::int64_t quarterFrame = 1920 / 4;  // samples at 25 fps and 48 kHz
constexpr std::int64_t onItsSample = 5;          // samples a message may land from its sample

// How far a JACK frame time lies from the nearest quarter of an LTC frame played from `played`.
std::int64_t offQuarterGrid(jack_nframes_t frame, jack_nframes_t played) {
    const std::int64_t into = static_cast<std::int32_t>(frame - played) % quarterFrame;
    return std::min(into, quarterFrame - into);
}

template <class Bytes>
bool anyPacketIs(const std::vector<testkit::UdpCapture::Datagram>& packets, const Bytes& bytes) {
    return std::any_of(packets.begin(), packets.end(),
                       [&](const auto& packet) { return std::equal(bytes.begin(), bytes.end(), packet.bytes.begin(), packet.bytes.end()); });
}

TEST_F(ControllerServerRestart, TheInputStartsAgainAtTheNewServersRate) {
    auto player = std::make_unique<JackTestClient>(uniqueClient("player"), 1, 0);
    Controller& c = started();
    c.installTick();
    c.watchMIDISetup();
    c.inputsOutputs().watchDevices();
    c.inputsOutputs().refreshDevices();
    c.applyMIDISetup();
    serverKnown(c);
    c.inputsOutputs().setDeviceUID(player->name());
    EXPECT_EQ(c.inputState().deviceRate, 48000);
    const auto polledUntil = [&](auto condition) {
        return testkit::spinUntil([&] {
            c.poll();
            return condition();
        });
    };

    player.reset();
    server("stop");
    restarted_ = true;
    ASSERT_TRUE(polledUntil([&] { return !c.audioInput().snapshot(); })) << "the input outlived its server";
    EXPECT_TRUE(c.inputsOutputs().inputDeviceMissing());
    // Everything hears of it before the next server comes; a test client of this process opened
    // before that would make libjack drop the program's old client under it.
    testkit::drainEvents();

    server("start", "44100");
    player = std::make_unique<JackTestClient>(uniqueClient("player"), 1, 0);
    player->play({testkit::LibLTC::encode(44100, FrameRate::fps25, {2, 0, 0, 0}, 250)});
    ASSERT_TRUE(polledUntil([&] { return c.inputState().deviceRate == 44100; })) << "the new server was not found";
    EXPECT_EQ(c.inputState().inputError, std::nullopt);
    ASSERT_TRUE(polledUntil([&] { return c.engineStatus().lockState == LockState::running; }));
    EXPECT_EQ(c.liveClock().snapshot().rate, FrameRate::fps25);
    EXPECT_EQ(c.liveClock().snapshot().tc->h, 2);
}

// The input level reader's ports once held the client of a server that went away, so that no
// client could be made for the next server while input levels were being recorded.
TEST_F(ControllerServerRestart, RecordingInputLevelsDoesNotKeepTheInputFromTheNextServer) {
    auto player = std::make_unique<JackTestClient>(uniqueClient("player"), 2, 0);
    Controller& c = started();
    c.inputsOutputs().watchDevices();
    c.inputsOutputs().refreshDevices();
    serverKnown(c);
    c.inputsOutputs().setDeviceUID(player->name());
    c.wavesAndLevels().setInputDeviceUID(player->name());
    c.wavesAndLevels().setInputRecording(true);
    ASSERT_TRUE(c.wavesAndLevels().inputReader().running()) << c.levelsState().inputNotice.value_or("");
    const auto polledUntil = [&](auto condition) {
        return testkit::spinUntil([&] {
            c.poll();
            return condition();
        });
    };

    player.reset();
    server("stop");
    restarted_ = true;
    ASSERT_TRUE(polledUntil([&] { return !c.audioInput().snapshot(); }));
    EXPECT_TRUE(c.levelsState().inputRecording) << "recording stays on, as for a device that stops delivering";
    testkit::drainEvents();

    server("start", "44100");
    player = std::make_unique<JackTestClient>(uniqueClient("player"), 2, 0);
    player->play({testkit::LibLTC::encode(44100, FrameRate::fps25, {2, 0, 0, 0}, 250)});
    ASSERT_TRUE(polledUntil([&] { return c.inputState().deviceRate == 44100; })) << "the new server was not found";
    EXPECT_EQ(c.inputState().inputError, std::nullopt);
    ASSERT_TRUE(polledUntil([&] { return c.engineStatus().lockState == LockState::running; }));
    // The level reader's ports follow the server too: they read the player on the next one.
    EXPECT_TRUE(polledUntil([&] {
        jack_port_t* ours = jack_port_by_name(player->client(), (programClient() + ":Levels in 2").c_str());
        return ours != nullptr && jack_port_connected_to(ours, (player->name() + ":out_2").c_str()) == 1;
    }));
}

// A new server starts its frame time again from 0: MTC and program changes timed on the old one
// once stayed queued, far in the future of the new server, and held back everything behind them
// until the new frame time passed the old one.
TEST_F(ControllerServerRestart, EveryOutputComesBackOnItsSampleWithTheNextServer) {
    auto devices = std::make_unique<ShowDevices>();
    testkit::UdpCapture art;
    testkit::UdpCapture osc;
    Controller& c = wired([&](ControllerEnvironment& environment) { environment.artNetPort = ntohs(art.address().sin_port); });
    const auto setOutputs = [&] {
        c.inputsOutputs().setMtcDestination(MIDIDest::idOf(devices->midi.midiInput()));
        c.scenes().setSceneDestination(MIDIDest::idOf(devices->midi.midiInput()));
        c.inputsOutputs().setLtcDevice(devices->recorder.name());
        c.inputsOutputs().setDeviceUID(devices->player.name());
    };
    setOutputs();
    c.inputsOutputs().setMtcEnabled(true);
    c.inputsOutputs().setLtcEnabled(true);
    c.inputsOutputs().setArtIP("127.0.0.1");
    c.inputsOutputs().setArtEnabled(true);
    c.inputsOutputs().setOscIP("127.0.0.1");
    c.inputsOutputs().setOscPort(std::to_string(ntohs(osc.address().sin_port)));
    c.inputsOutputs().setOscAddress("/tc");
    c.inputsOutputs().setOscEnabled(true);
    const Timecode cueAt{2, 0, 2, 0};
    c.scenes().setCues({SceneCue(UUID::random(), cueAt, 5, "")});
    c.scenes().setScenesArmed(true);
    devices->player.play({testkit::LibLTC::encode(jackRate, FrameRate::fps25, {1, 0, 0, 0}, 25 * 30)});

    // MTC runs on the old server until its frame time lies far beyond where the next begins.
    const jack_nframes_t far = 5 * static_cast<jack_nframes_t>(jackRate);
    ASSERT_TRUE(polledUntil(c, [&] { return devices->midi.midiCount() > 100 && jack_frame_time(devices->midi.client()) > far; }, 20s));
    devices.reset();
    server("stop");
    restarted_ = true;
    ASSERT_TRUE(polledUntil(c, [&] { return !c.audioInput().snapshot(); })) << "the input outlived its server";
    EXPECT_TRUE(polledUntil(c, [&] { return c.inputState().midiError.has_value(); })) << "the MTC card does not say MIDI is down";
    testkit::drainEvents();

    server("start");
    devices = std::make_unique<ShowDevices>();
    ASSERT_TRUE(polledUntil(c, [&] { return c.inputsOutputs().mtcDestinationMissing() == false && c.inputsOutputs().ltcOutputDevice() && !c.inputsOutputs().inputDeviceMissing(); }))
        << "the new server's devices were not found";
    EXPECT_EQ(c.inputState().midiError, std::nullopt);
    setOutputs();  // the same choices: the devices came back under their names
    const std::size_t artBefore = art.count();
    const std::size_t oscBefore = osc.count();
    const Timecode start{2, 0, 0, 0};
    const std::vector<float> ltc = testkit::LibLTC::encode(jackRate, FrameRate::fps25, start, 25 * 4);
    devices->recorder.capture(0, ltc.size());
    devices->player.play({ltc});
    ASSERT_TRUE(polledUntil(c, [&] { return devices->recorder.captured() == ltc.size(); }));
    const jack_nframes_t played = *devices->player.playStart();

    // MTC: from the lock on, each quarter frame on the quarter of its LTC frame.
    const std::vector<JackTestClient::MidiMessage> midi = devices->midi.midiReceived();
    std::vector<JackTestClient::MidiMessage> quarters;
    std::copy_if(midi.begin(), midi.end(), std::back_inserter(quarters), [](const auto& m) { return m.size == 2 && m.data[0] == 0xF1; });
    ASSERT_GE(quarters.size(), 4u * 75) << "MTC did not come back";
    EXPECT_LT(static_cast<std::int32_t>(quarters.front().frame - played), jackRate / 2) << "MTC came back late";
    const auto misplaced = std::count_if(quarters.begin(), quarters.end(), [&](const auto& m) { return offQuarterGrid(m.frame, played) > onItsSample; });
    EXPECT_LE(misplaced, testkit::glitchBudget + 2 * devices->midi.xruns());

    // The armed scene: its program change on the first sample of its frame.
    const auto change = std::find_if(midi.begin(), midi.end(), [](const auto& m) { return m.size == 2 && (m.data[0] & 0xF0) == 0xC0; });
    ASSERT_NE(change, midi.end()) << "the scene's program change did not come";
    EXPECT_EQ(change->data[1], 4);
    // A glitch of the loaded machine around the cue (a quarter frame misplaced or missing there, or
    // a lost cycle, which has no place in time) may have cut the cue's own frame; the scene then
    // goes out on the next one.
    const std::int64_t cueFrame = (cueAt.frameNumber(FrameRate::fps25) - start.frameNumber(FrameRate::fps25)) * 1920;
    const auto sinceCue = [&](const JackTestClient::MidiMessage& m) { return static_cast<std::int32_t>(m.frame - played) - cueFrame; };
    const auto nearCue = [&](const JackTestClient::MidiMessage& m) { return std::abs(sinceCue(m)) <= 2 * 1920; };
    const bool glitched = devices->midi.xruns() > 0 ||
                          std::any_of(quarters.begin(), quarters.end(),
                                      [&](const auto& m) { return nearCue(m) && offQuarterGrid(m.frame, played) > onItsSample; }) ||
                          std::adjacent_find(quarters.begin(), quarters.end(), [&](const auto& a, const auto& b) {
                              const bool spansCue = sinceCue(a) <= 2 * 1920 && sinceCue(b) >= -2 * 1920;
                              return spansCue && static_cast<std::int32_t>(b.frame - a.frame) > quarterFrame + onItsSample;
                          }) != quarters.end();
    // Judged in whole frames, to the nearest: the change may land its few samples either side of
    // a frame's first sample, which the grid's check below holds it to.
    const std::int64_t framesFromCue = std::llround(static_cast<double>(sinceCue(*change)) / 1920);
    EXPECT_LE(std::abs(framesFromCue), glitched ? 2 : 1) << "the program change left " << sinceCue(*change) << " samples from its frame";
    EXPECT_LE(offQuarterGrid(change->frame, played), onItsSample);

    // LTC audio, Art-Net and OSC carry the new server's time.
    const auto words = testkit::LibLTC::decode(devices->recorder.samples(), jackRate, FrameRate::fps25);
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const auto& word) { return word.tc.h == 2 && word.tc.s >= 1; }))
        << "no LTC of the new server's time";
    const Timecode mid{2, 0, 2, 10};
    ASSERT_TRUE(polledUntil(c, [&] { return art.count() > artBefore + 50 && osc.count() > oscBefore + 50; }));
    EXPECT_TRUE(anyPacketIs(art.received(), NetPackets::artNet(mid, FrameRate::fps25)));
    EXPECT_TRUE(anyPacketIs(osc.received(), NetPackets::osc("/tc", mid.text(false))));
}

// A program started before the server: MIDI says why it does not run and sends nothing (no MTC
// shown as sending to a port that does not exist), then comes up with the server like the audio
// side, with every port and output.
TEST_F(ControllerServerRestart, MIDIComesUpWithAServerThatStartsAfterTheProgram) {
    server("stop");
    restarted_ = true;
    Controller& c = wired();
    c.inputsOutputs().setMtcDestination(MIDIOutput::ownSource);
    c.inputsOutputs().setMtcEnabled(true);
    c.inputsOutputs().setDeviceUID(AudioDeviceInfo::testSignalUID);
    ASSERT_TRUE(c.inputState().midiError);
    EXPECT_TRUE(c.inputState().midiError->starts_with("MIDI does not start (error ")) << *c.inputState().midiError;
    EXPECT_FALSE(polledUntil(c, [&] { return c.engineStatus().mtcSending; }, 1500ms)) << "MTC shown as sent to a port that does not exist";

    server("start");
    auto devices = std::make_unique<ShowDevices>();
    ASSERT_TRUE(polledUntil(c, [&] { return !c.inputState().midiError.has_value(); })) << "MIDI did not come up with the server";
    const auto ours = [&](const char* port) { return jack_port_by_name(devices->midi.client(), (programClient() + ":" + port).c_str()); };
    for (const char* port : {MIDIOutput::mtcPortName, MIDIOutput::scenePortName, MIDIOutput::ownPortName, MIDIOutput::replyPortName}) {
        EXPECT_NE(ours(port), nullptr) << port;
    }
    ASSERT_TRUE(polledUntil(c, [&] { return !c.inputsOutputs().mtcDestinationMissing() && !c.inputState().destinations.empty(); }));
    EXPECT_TRUE(std::any_of(c.inputState().destinations.begin(), c.inputState().destinations.end(),
                            [&](const MIDIDest& d) { return d.name == devices->midi.midiInput(); }));
    ASSERT_TRUE(polledUntil(c, [&] { return c.engineStatus().mtcSending; })) << "MTC to our own port";

    // MTC and scenes reach a device, and its replies come back.
    c.inputsOutputs().setMtcDestination(MIDIDest::idOf(devices->midi.midiInput()));
    c.scenes().setSceneDestination(MIDIDest::idOf(devices->midi.midiInput()));
    ASSERT_TRUE(polledUntil(c, [&] { return devices->midi.midiCount() > 8; })) << "no MTC at the device";
    ASSERT_TRUE(polledUntil(c, [&] {
        return jack_port_connected_to(ours(MIDIOutput::scenePortName), devices->midi.midiInput().c_str()) == 1 &&
               jack_port_connected_to(ours(MIDIOutput::replyPortName), devices->midi.midiOutput().c_str()) == 1;
    }));
    c.midi().sendNow(SceneCue(UUID::random(), {1, 0, 0, 0}, 7, ""));
    ASSERT_TRUE(polledUntil(c, [&] {
        const auto all = devices->midi.midiReceived();
        return std::any_of(all.begin(), all.end(), [](const auto& m) { return m.size == 2 && m.data[0] == 0xC0 && m.data[1] == 6; });
    }));
    c.inputsOutputs().setLtcDevice(devices->recorder.name());
    c.inputsOutputs().setLtcEnabled(true);
    EXPECT_EQ(c.outputState().ltcError, std::nullopt);
    ASSERT_TRUE(polledUntil(c, [&] { return c.outputStatus().ltcPlaying; }));
}

}  // namespace
}  // namespace tickwell
