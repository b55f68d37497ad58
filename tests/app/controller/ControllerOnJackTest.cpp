/*
 * Checks that making a Controller leaves its input and outputs idle, writes no settings file and
 * lists just the test signal as input device, and that start() restores the settings without
 * starting the input.
 */
#include <gtest/gtest.h>

#include "ControllerFixture.hpp"
#include "QtEvents.hpp"
#include "audio/MIDIOutput.hpp"

namespace tickwell {
namespace {

class ControllerOnJack : public testkit::ControllerFixture {};

TEST_F(ControllerOnJack, MakesItsEnginesOnTheServerWithoutStartingAnyDevice) {
    const std::filesystem::path file = dir / "settings.json";
    Controller& c = makeController();
    // The streamed message is evaluated only when the expectation fails, so the empty optional
    // isn't dereferenced on success.
    EXPECT_FALSE(c.midi().setupError()) << *c.midi().setupError();
    EXPECT_FALSE(c.audioInput().snapshot()) << "the input runs before it was asked to";
    EXPECT_FALSE(c.timeOutputs().last()) << "the outputs had a frame";
    EXPECT_FALSE(std::filesystem::exists(file)) << "making the Controller wrote settings";
    EXPECT_EQ(c.inputState().devices, std::vector<AudioDeviceInfo>{AudioDeviceInfo::testSignal()});
    EXPECT_EQ(c.scenes().consoleState().lv1State.phase, LV1LinkState::Phase::off);

    c.start();
    testkit::drainEvents();
    EXPECT_FALSE(c.audioInput().snapshot()) << "restoring the settings started the input";
}

}  // namespace
}  // namespace tickwell
