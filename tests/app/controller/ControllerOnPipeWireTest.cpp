#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include "ControllerFixture.hpp"
#include "JackTesting.hpp"
#include "LibLTC.hpp"
#include "PipeWireSession.hpp"
#include "QtEvents.hpp"

// LeakSanitizer's hook, read where it runs: PipeWire's libjack keeps the ports of a client whose
// server went away when that client is closed, so its blocks (and libpipewire's under them) are
// no finding of ours. Nothing else is left out.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:pipewire-0.3/jack/libjack.so\n"
           "leak:libpipewire-0.3.so\n";
}

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::JackTestClient;
using testkit::uniqueClient;

// The program on PipeWire's JACK layer in a private session of its own. PipeWire's libjack calls
// only the plain shutdown handler, never the informative one, and a client whose server went
// away still answers its sample rate: the program must notice the loss all the same.
class ControllerOnPipeWire : public testkit::ControllerFixture {
protected:
    void SetUp() override {
        session_.emplace(TICKWELL_PIPEWIRE_SCRIPT);
        if (session_->unavailable()) GTEST_SKIP() << "PipeWire cannot run here: " << *session_->unavailable();
    }
    // The Controller goes before its server.
    void TearDown() override { dropController(); }

    std::optional<testkit::PipeWireSession> session_;
};

// A device that plays LTC and a MIDI device that takes MTC, on the session's server.
struct Devices {
    JackTestClient player{uniqueClient("player"), 1, 0};
    JackTestClient midi{uniqueClient("midi-device"), 0, 0, true};

    void play(const Timecode& start) {
        player.play({testkit::LibLTC::encode(jack_get_sample_rate(player.client()), FrameRate::fps25, start, 25 * 20)});
    }
};

TEST_F(ControllerOnPipeWire, ARestartOfTheServerIsNoticedAndTheProgramFollowsTheNextOne) {
    auto devices = std::make_unique<Devices>();
    Controller& c = wired();
    const auto choose = [&] {
        c.inputsOutputs().setDeviceUID(devices->player.name());
        c.inputsOutputs().setMtcDestination(MIDIDest::idOf(devices->midi.midiInput()));
    };
    choose();
    c.inputsOutputs().setMtcEnabled(true);
    ASSERT_EQ(c.inputState().inputError, std::nullopt);
    ASSERT_EQ(c.inputState().midiError, std::nullopt);
    devices->play({1, 0, 0, 0});
    ASSERT_TRUE(polledUntil(c, [&] { return c.engineStatus().lockState == LockState::running && devices->midi.midiCount() > 8; }));

    ASSERT_TRUE(session_->restart());
    // The input stops and the clock shows it, rather than freezing on its last time.
    ASSERT_TRUE(polledUntil(c, [&] { return !c.audioInput().snapshot(); })) << "the server's restart was not noticed";
    EXPECT_EQ(c.liveClock().snapshot().state, LockState::noSignal);
    devices = std::make_unique<Devices>();  // the old ones went with their server

    // The next server is found, and the same choices serve its devices.
    ASSERT_TRUE(polledUntil(c, [&] { return !c.inputsOutputs().inputDeviceMissing() && !c.inputsOutputs().mtcDestinationMissing() && c.audioInput().snapshot(); }))
        << "the next server's devices were not found";
    EXPECT_EQ(c.inputState().inputError, std::nullopt);
    EXPECT_EQ(c.inputState().midiError, std::nullopt);
    devices->play({2, 0, 0, 0});
    ASSERT_TRUE(polledUntil(c, [&] { return c.engineStatus().lockState == LockState::running; }));
    EXPECT_EQ(c.liveClock().snapshot().tc->h, 2);
    ASSERT_TRUE(polledUntil(c, [&] { return devices->midi.midiCount() > 8; })) << "MTC did not follow the next server";
}

}  // namespace
}  // namespace tickwell
