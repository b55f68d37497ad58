#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <string>

#include "JackTesting.hpp"
#include "QtEvents.hpp"
#include "audio/MIDIOutput.hpp"
#include "TestApplication.hpp"

namespace tickwell {
namespace {

using testkit::JackTestClient;
using testkit::uniqueClient;

// Stops or starts this test's own server with the fixture's script.
void server(const char* action) {
    const std::string command = std::string(TICKWELL_JACK_SCRIPT) + " " + action + " " + JackTestClient::testServer() + " " +
                                TICKWELL_JACK_STATE;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(MIDIOutputServerRestart, LetsItsPortsGoWithTheServerAndMakesThemAgainWithTheNext) {
    testkit::TestApplication<> app;
    AudioSystem audio(testkit::programClient());
    MIDIOutput midi(audio);
    ASSERT_TRUE(testkit::spinUntil([&] { return midi.running(); }));
    ASSERT_EQ(midi.setupError(), std::nullopt);

    server("stop");
    // Held ports of a server that went away would keep the client from ever being opened again.
    ASSERT_TRUE(testkit::spinUntil([&] { return !midi.running(); }));
    EXPECT_TRUE(midi.setupError());
    server("start");
    // Found without being asked, as nobody asks after a server that went away.
    JackTestClient device(uniqueClient("midi-device"), 0, 0, true);
    ASSERT_TRUE(testkit::midiReady(midi, device));
    EXPECT_NE(testkit::programPortSeenBy(device, MIDIOutput::mtcPortName), nullptr);
    EXPECT_EQ(midi.setupError(), std::nullopt);

    // And they work: a program change reaches the device of the new server.
    ASSERT_TRUE(midi.setSceneDestination(MIDIDest::idOf(device.midiInput()), 0));
    ASSERT_TRUE(testkit::programPortConnected(device, MIDIOutput::scenePortName, device.midiInput()));
    midi.sendNow(SceneCue(UUID::random(), {1, 0, 0, 0}, 3, ""));
    ASSERT_TRUE(testkit::spinUntil([&] { return device.midiCount() == 1; }));
    EXPECT_EQ(device.midiReceived()[0].bytes()[1], 2);
}

}  // namespace
}  // namespace tickwell
