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
    ASSERT_EQ(midi.setupError(), std::nullopt);
    int changes = 0;
    midi.setOnChange([&] { ++changes; });

    server("stop");
    // Held ports of a server that went away would keep the client from ever being opened again.
    ASSERT_TRUE(testkit::spinUntil([&] { return changes > 0; }));
    server("start");
    changes = 0;
    JackTestClient device(uniqueClient("midi-device"), 0, 0, true);
    ASSERT_EQ(audio.open(), 0);  // as the program's next look at its devices does
    ASSERT_TRUE(testkit::spinUntil([&] {
        return testkit::programPortSeenBy(device, MIDIOutput::mtcPortName) != nullptr;
    }));
    ASSERT_TRUE(testkit::spinUntil([&] { return changes > 0; }));

    // And they work: a program change reaches the device of the new server.
    ASSERT_TRUE(midi.setSceneDestination(MIDIDest::idOf(device.midiInput()), 0));
    midi.sendNow(SceneCue(UUID::random(), {1, 0, 0, 0}, 3, ""));
    ASSERT_TRUE(testkit::spinUntil([&] { return device.midiCount() == 1; }));
    EXPECT_EQ(device.midiReceived()[0].bytes()[1], 2);
    midi.setOnChange(nullptr);
}

}  // namespace
}  // namespace tickwell
