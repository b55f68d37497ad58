#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "ControllerFixture.hpp"
#include "JackTesting.hpp"
#include "LibLTC.hpp"
#include "MainThreadWatch.hpp"
#include "QtEvents.hpp"
#include "TickLog.hpp"
#include "UdpCapture.hpp"
#include "time/NetPackets.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::JackTestClient;
using testkit::uniqueClient;

// How the test server of a round runs, and how it ends.
struct ServerRun {
    double rate = 48000;
    int period = 256;
    bool killed = false;  // SIGKILL, as a crash; else SIGTERM
};

// The devices of a show on one server: an LTC player, a MIDI device for MTC and scenes, and a
// recorder for the LTC output.
struct ShowDevices {
    JackTestClient player{uniqueClient("player"), 1, 0};
    JackTestClient midi{uniqueClient("midi-device"), 0, 0, true};
    JackTestClient recorder{uniqueClient("recorder"), 0, 1};
};

template <class Bytes>
bool anyPacketIs(const std::vector<testkit::UdpCapture::Datagram>& packets, const Bytes& bytes) {
    return std::any_of(packets.begin(), packets.end(),
                       [&](const auto& packet) { return std::equal(bytes.begin(), bytes.end(), packet.bytes.begin(), packet.bytes.end()); });
}

// A show running with every output on while its JACK server restarts again and again: SIGTERM and
// SIGKILL, periods of 64, 256 and 1,024 frames, 48 and 96 kHz, and every fourth time an old
// server whose frame time passed a million (eleven seconds at 96 kHz), so that what was timed on
// it lies far ahead of the next one's. The main thread stays watched throughout: everything that
// waits on the server (starting and ending it, the test's own devices) runs on other threads
// while the main thread turns its event loop and polls, as the program's does.
class ControllerOnARestartingServer : public testkit::ControllerFixture {
protected:
    void TearDown() override {
        dropController();  // its client belongs to the server about to go
        devices_.reset();
        if (restarted_) server({});  // the fixture's server again, for whoever runs next
    }

    // Runs `work` on a thread of its own while the main thread turns the event loop and polls.
    template <class Work>
    static auto meanwhile(Controller& c, Work work) {
        auto done = std::async(std::launch::async, std::move(work));
        while (done.wait_for(0ms) != std::future_status::ready) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            c.poll();
        }
        return done.get();
    }

    // Starts the test server as `run` says.
    static bool server(const ServerRun& run) {
        const std::string command = std::string(TICKWELL_JACK_SCRIPT) + " start " + JackTestClient::testServer() + " " +
                                    TICKWELL_JACK_STATE + " " + std::to_string(static_cast<int>(run.rate)) + " " + std::to_string(run.period);
        return std::system((command + " >/dev/null").c_str()) == 0;
    }
    static bool endServer(bool killed) {
        const std::string command = std::string(TICKWELL_JACK_SCRIPT) + " stop " + JackTestClient::testServer() + " " +
                                    TICKWELL_JACK_STATE + (killed ? " KILL" : " TERM");
        return std::system(command.c_str()) == 0;
    }

    // Makes the show's devices on the running server, or lets them go.
    void makeDevices(Controller& c) {
        meanwhile(c, [this] { devices_ = std::make_unique<ShowDevices>(); });
    }
    void dropDevices(Controller& c) {
        meanwhile(c, [this] { devices_.reset(); });
    }

    // Ends the server (the devices first, so that no client of this test process outlives it)
    // and waits until the program knows, while the main thread answers.
    void restart(Controller& c, const ServerRun& ending, const ServerRun& next) {
        dropDevices(c);
        ASSERT_TRUE(meanwhile(c, [&] { return endServer(ending.killed); }));
        restarted_ = true;
        ASSERT_TRUE(polledUntil(c, [&] { return c.inputState().server != AudioSystem::Server::running; })) << "the loss went unnoticed";
        ASSERT_TRUE(meanwhile(c, [&] { return server(next); }));
        serverUp_ = std::chrono::steady_clock::now();
        makeDevices(c);
    }

    // Waits until the program found the devices of the new server and runs its outputs on them:
    // what does not start at the first try (a device's port made a moment later) is tried again.
    bool backOnTheServer(Controller& c) {
        return polledUntil(c, [&] {
            return c.inputState().server == AudioSystem::Server::running && !c.inputsOutputs().inputDeviceMissing() &&
                   c.inputsOutputs().ltcOutputDevice() && !c.inputsOutputs().mtcDestinationMissing() && c.midi().running() &&
                   c.audioInput().snapshot() && !c.inputState().inputError && !c.outputState().ltcError && !c.inputState().midiError;
        });
    }

    // Plays LTC on the server that runs now and judges every output against it: the input reads
    // the code, MTC quarter frames fall on the quarters of their LTC frames, the armed scene's
    // program change on its frame, the LTC output's words each on its input word's sample, and
    // Art-Net and OSC carry the time.
    // Each pass plays its own minute of the code, with a cue of its own in it.
    void expectEveryOutputOnItsSample(Controller& c, testkit::UdpCapture& art, testkit::UdpCapture& osc, int minute);

    std::unique_ptr<ShowDevices> devices_;
    bool restarted_ = false;
    std::chrono::steady_clock::time_point serverUp_;  // when the last server started answering
};

// Cycles the server may miss while the code plays for the scene's frame to be judged.
constexpr int heldTime = 20;

void ControllerOnARestartingServer::expectEveryOutputOnItsSample(Controller& c, testkit::UdpCapture& art, testkit::UdpCapture& osc,
                                                                 int minute) {
    ShowDevices& devices = *devices_;
    const double rate = jack_get_sample_rate(devices.player.client());
    const auto frameLen = static_cast<std::int64_t>(rate / 25);
    const std::int64_t quarterFrame = frameLen / 4;
    constexpr std::int64_t onItsSample = 5;  // samples a message may land from its sample
    const std::size_t artBefore = art.count();
    const std::size_t oscBefore = osc.count();
    const Timecode start{2, minute, 0, 0};
    const Timecode cueAt{2, minute, 2, 0};
    const std::vector<float> ltc = testkit::LibLTC::encode(rate, FrameRate::fps25, start, 25 * 4);
    devices.midi.resetXruns();
    devices.recorder.capture(0, ltc.size());
    devices.player.play({ltc});
    bool read = false;
    bool offered = false;  // the cue as the catch-up
    ASSERT_TRUE(polledUntil(c, [&] {
        read = read || c.engineStatus().lockState == LockState::running;
        const SchedulerStatus status = c.midi().schedulerStatus();
        offered = offered || (status.catchUp && status.catchUp->scene == 5);
        return devices.recorder.captured() == ltc.size();
    })) << "captured " << devices.recorder.captured() << " of " << ltc.size() << ", played " << devices.player.played() << ", frame time "
        << jack_frame_time(devices.recorder.client()) << ", rate " << rate << ", period " << jack_get_buffer_size(devices.recorder.client());
    EXPECT_TRUE(read) << "the input does not read the code";
    const jack_nframes_t played = *devices.player.playStart();
    // Each cycle the server missed on a busy machine (every client hears of each) may lose or
    // delay the messages and the audio of its cycle.
    const int missed = devices.midi.xruns();
    const int glitches = testkit::glitchBudget + 2 * missed;
    if (missed > heldTime) std::printf("%d cycles missed on the server: the program change's frame is not judged\n", missed);

    // MTC: from the lock on, each quarter frame on the quarter of its LTC frame.
    const auto offGrid = [&](jack_nframes_t frame) {
        const std::int64_t into = static_cast<std::int32_t>(frame - played) % quarterFrame;
        return std::min(into, quarterFrame - into);
    };
    const std::vector<JackTestClient::MidiMessage> midi = devices.midi.midiReceived();
    std::vector<JackTestClient::MidiMessage> quarters;
    std::copy_if(midi.begin(), midi.end(), std::back_inserter(quarters), [](const auto& m) { return m.size == 2 && m.data[0] == 0xF1; });
    ASSERT_GE(static_cast<int>(quarters.size()), 4 * 75 - glitches) << "MTC did not come back";
    EXPECT_LT(static_cast<std::int32_t>(quarters.front().frame - played), rate / 2 + missed * jack_get_buffer_size(devices.midi.client()))
        << "MTC came back late";
    EXPECT_LE(std::count_if(quarters.begin(), quarters.end(), [&](const auto& m) { return offGrid(m.frame) > onItsSample; }), glitches);

    // LTC audio: every word read back a fixed distance from its input word, which is none.
    const auto words = testkit::LibLTC::decode(devices.recorder.samples(), rate, FrameRate::fps25);
    ASSERT_GE(static_cast<int>(words.size()), 90 - glitches) << "the LTC output did not come back";
    std::vector<std::int64_t> offsets;
    for (const auto& word : words) {
        const auto j = word.tc.frameNumber(FrameRate::fps25) - start.frameNumber(FrameRate::fps25);
        const auto out = static_cast<std::int32_t>(devices.recorder.captureStart() + static_cast<jack_nframes_t>(word.startSample) - played);
        offsets.push_back(out - j * frameLen);
    }
    std::vector<std::int64_t> sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    const std::int64_t fixed = sorted[sorted.size() / 2];
    EXPECT_LE(std::abs(fixed), 1) << "LTC words away from their input words";
    EXPECT_LE(std::count_if(offsets.begin(), offsets.end(), [&](std::int64_t o) { return std::abs(o - fixed) > 1; }), glitches);

    // Art-Net and OSC carry the new server's time.
    const Timecode mid{2, minute, 2, 10};
    ASSERT_TRUE(polledUntil(c, [&] { return art.count() > artBefore + 50 && osc.count() > oscBefore + 50; }));
    EXPECT_TRUE(anyPacketIs(art.received(), NetPackets::artNet(mid, FrameRate::fps25)));
    EXPECT_TRUE(anyPacketIs(osc.received(), NetPackets::osc("/tc", mid.text(false))));

    // The armed scene: its program change on the first sample of a frame; of its own, or of the
    // next where a glitch of the machine cut that frame. Where the server missed cycles by the
    // hundred (a short period on a machine loaded far beyond its cores) the code reaches the
    // input in fragments: a cue that falls in a flywheel or a jump is offered as the catch-up
    // instead, as on any show, and of a change that came only that it came on a frame's first
    // sample is judged. Never lost either way.
    const auto change = std::find_if(midi.begin(), midi.end(), [](const auto& m) { return m.size == 2 && (m.data[0] & 0xF0) == 0xC0; });
    if (change == midi.end() && missed > heldTime) {
        EXPECT_TRUE(offered) << "the scene's program change neither came nor was offered";
        std::printf("the cue fell in the missed cycles and is offered as the catch-up\n");
        return;
    }
    ASSERT_NE(change, midi.end()) << "the scene's program change did not come";
    EXPECT_EQ(change->data[1], 4);
    if (missed <= heldTime) {
        // In whole frames, to the nearest: the samples either side of the frame's first are the
        // grid's check below.
        const std::int64_t cueFrame = (cueAt.frameNumber(FrameRate::fps25) - start.frameNumber(FrameRate::fps25)) * frameLen;
        const std::int64_t sinceCue = static_cast<std::int32_t>(change->frame - played) - cueFrame;
        EXPECT_LE(std::abs(std::llround(static_cast<double>(sinceCue) / static_cast<double>(frameLen))), missed > 0 ? 2 : 1)
            << "the program change left " << sinceCue << " samples from its frame, " << missed << " cycles missed";
    }
    // A message due in a cycle that the server missed goes out in a later one, at most a period
    // after its sample.
    const std::int64_t lateBy = static_cast<std::int32_t>(change->frame - played) % frameLen;
    const bool heldByAMissedCycle = missed > 0 && lateBy <= static_cast<std::int64_t>(jack_get_buffer_size(devices.midi.client())) + onItsSample;
    EXPECT_TRUE(offGrid(change->frame) <= onItsSample || heldByAMissedCycle)
        << "the program change " << lateBy << " samples after a frame's first, " << missed << " cycles missed";
}

// Restarts of the server, by hand many more: TICKWELL_SERVER_RESTARTS.
int restarts() {
    const char* asked = std::getenv("TICKWELL_SERVER_RESTARTS");
    return asked != nullptr ? std::max(1, std::atoi(asked)) : 6;
}

// The next server of a round, going round the periods, rates and ways to end (a period of 64
// frames at 48 kHz only: at 96 kHz its two-thirds of a millisecond are more than a busy machine
// keeps).
ServerRun round(int index) {
    constexpr ServerRun runs[] = {
        {48000, 64, false},  {96000, 256, true},  {48000, 1024, false}, {96000, 1024, true}, {48000, 256, true},
        {96000, 256, false}, {48000, 64, true},   {96000, 1024, false}, {48000, 1024, true},
    };
    return runs[static_cast<std::size_t>(index) % std::size(runs)];
}

TEST_F(ControllerOnARestartingServer, EveryOutputComesBackOnItsSampleAfterEachRestartAndTheMainThreadAnswersThroughout) {
    testkit::UdpCapture art;
    testkit::UdpCapture osc;
    const testkit::MainThreadWatch watch(10s);
    devices_ = std::make_unique<ShowDevices>();
    Controller& c = wired([&](ControllerEnvironment& environment) { environment.artNetPort = ntohs(art.address().sin_port); });
    c.inputsOutputs().setMtcDestination(MIDIDest::idOf(devices_->midi.midiInput()));
    c.scenes().setSceneDestination(MIDIDest::idOf(devices_->midi.midiInput()));
    c.inputsOutputs().setLtcDevice(devices_->recorder.name());
    c.inputsOutputs().setDeviceUID(devices_->player.name());
    c.inputsOutputs().setMtcEnabled(true);
    c.inputsOutputs().setLtcEnabled(true);
    c.inputsOutputs().setArtIP("127.0.0.1");
    c.inputsOutputs().setArtEnabled(true);
    c.inputsOutputs().setOscIP("127.0.0.1");
    c.inputsOutputs().setOscPort(std::to_string(ntohs(osc.address().sin_port)));
    c.inputsOutputs().setOscAddress("/tc");
    c.inputsOutputs().setOscEnabled(true);
    // A cue of its own for each pass: a pass over a cue sent on an earlier one is another matter
    // (the scheduler counts it as sent when it falls in a flywheel).
    std::vector<SceneCue> cues;
    for (int minute = 1; minute < 60; ++minute) cues.emplace_back(UUID::random(), Timecode{2, minute, 2, 0}, 5, "");
    c.scenes().setCues(cues);
    c.scenes().setScenesArmed(true);
    ASSERT_TRUE(backOnTheServer(c));

    ServerRun running;
    for (int index = 0; index < restarts(); ++index) {
        const ServerRun next = round(index);
        SCOPED_TRACE("restart " + std::to_string(index + 1) + " to " + std::to_string(static_cast<int>(next.rate)) + " Hz, period " +
                     std::to_string(next.period) + (running.killed ? ", the old one killed" : ", the old one terminated"));
        if (index % 4 == 3) {
            // A server that runs long: the program's outputs run on it while its frame time passes
            // a million, and are timed on it when it goes.
            const ServerRun longRun{96000, 1024, running.killed};
            restart(c, running, longRun);
            ASSERT_TRUE(backOnTheServer(c)) << "the program did not follow the long-running server";
            devices_->player.play({testkit::LibLTC::encode(longRun.rate, FrameRate::fps25, {2, 0, 0, 0}, 25 * 20)});
            ASSERT_TRUE(polledUntil(c, [&] { return jack_frame_time(devices_->midi.client()) > 1'100'000; }, 30s));
            running = longRun;
        }
        restart(c, running, next);
        ASSERT_TRUE(backOnTheServer(c)) << "the program did not come back on the new server";
        const auto back = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - serverUp_);
        std::printf("restart %d (%s, then %d Hz, period %d): back %lld ms after the new server answered\n", index + 1,
                    running.killed ? "killed" : "terminated", static_cast<int>(next.rate), next.period, static_cast<long long>(back.count()));
        running = next;
        EXPECT_LT(back, 5s);
        expectEveryOutputOnItsSample(c, art, osc, 1 + index % 59);
        if (HasFatalFailure()) return;
    }
    EXPECT_LT(watch.longestSilence(), 2s) << "the main thread stalled";
    std::printf("%d restarts; the main thread's longest silence: %lld ms\n", restarts(), static_cast<long long>(watch.longestSilence().count()));
}

}  // namespace
}  // namespace tickwell
