#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ControllerFixture.hpp"
#include "JackTesting.hpp"
#include "LibLTC.hpp"
#include "QtEvents.hpp"

namespace tickwell {
namespace {

using testkit::JackTestClient;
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

TEST_F(ControllerServerRestart, TheInputStartsAgainAtTheNewServersRate) {
    auto player = std::make_unique<JackTestClient>(uniqueClient("player"), 1, 0);
    Controller& c = started();
    c.installTick();
    c.watchMIDISetup();
    c.watchDevices();
    c.refreshDevices();
    c.applyMIDISetup();
    c.setDeviceUID(player->name());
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
    EXPECT_TRUE(c.inputDeviceMissing());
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
    c.refreshDevices();
    c.setDeviceUID(player->name());
    c.setInputDeviceUID(player->name());
    c.setInputRecording(true);
    ASSERT_TRUE(c.inputReader().running()) << c.levelsState().inputNotice.value_or("");
    const auto polledUntil = [&](auto condition) {
        return testkit::spinUntil([&] {
            c.poll();
            return condition();
        });
    };

    player.reset();
    server("stop");
    restarted_ = true;
    ASSERT_TRUE(polledUntil([&] { return !c.audioInput().snapshot() && !c.inputReader().running(); }));
    EXPECT_TRUE(c.levelsState().inputRecording) << "recording stays on, as for a device that stops delivering";
    testkit::drainEvents();

    server("start", "44100");
    player = std::make_unique<JackTestClient>(uniqueClient("player"), 2, 0);
    player->play({testkit::LibLTC::encode(44100, FrameRate::fps25, {2, 0, 0, 0}, 250)});
    ASSERT_TRUE(polledUntil([&] { return c.inputState().deviceRate == 44100; })) << "the new server was not found";
    EXPECT_EQ(c.inputState().inputError, std::nullopt);
    ASSERT_TRUE(polledUntil([&] { return c.engineStatus().lockState == LockState::running; }));
}

}  // namespace
}  // namespace tickwell
