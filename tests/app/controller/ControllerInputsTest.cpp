/*
 * Drives a Controller without a JACK server of its own: settings are changed as the window would
 * change them, and the state, status and clock are then read back. The built-in test signal stands
 * in for a sound card, so most checks first wait for its audio to flow. A setter's effect is read
 * directly where it must act at once, and after a poll where the published status is meant. Tables
 * hold the network targets and the offsets, and two tests read the stored settings back.
 */
#include <gtest/gtest.h>

#include <string>

#include "ControllerFixture.hpp"
#include "ControllerValueText.hpp"
#include "Eventually.hpp"
#include "QtEvents.hpp"

namespace tickwell {
namespace {

using testkit::eventually;

class ControllerInputs : public testkit::ControllerFixture {
protected:
    // The language flag is shared by the whole process, and tests here switch it to Estonian.
    // Without this reset the next test would compare English texts with Estonian ones.
    void TearDown() override { LanguageFlag::shared().switchTo(false, false); }

    // The Controller with the device lists built and the test signal running.
    Controller& onTestSignal() {
        Controller& c = started();
        c.installTick();
        c.inputsOutputs().refreshDevices();
        c.inputsOutputs().setDeviceUID(AudioDeviceInfo::testSignalUID);
        // Five blocks prove that audio is flowing, not just that a start was asked for. This is an
        // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(eventually([&] { return c.audioInput().blocks() >= 5; }));
        return c;
    }
};

// The network settings as typed and what the network output makes of them.
struct NetCase {
    const char* artIP;
    bool artOn;
    const char* oscIP;
    const char* oscPort;
    const char* oscAddress;
    bool oscOn;
    // The first flag follows the Art-Net address, the second the OSC address, port and path taken
    // together. One bad OSC part is enough to clear the second flag.
    NetStatus expected;
};

const NetCase netCases[] = {
    {"2.0.0.255", true, "127.0.0.1", "53000", "/tc", true, {true, true, 0, 0}},
    {"2.0.0.255", false, "127.0.0.1", "+53000", "/tc", false, {true, true, 0, 0}},
    {"2.0.0", true, "127.0.0.1", "65535", "/tc", true, {false, true, 0, 0}},
    {"2.0.0", false, "10.0.0.1", "1", "/", true, {false, true, 0, 0}},
    {"", true, "127.0.0.1", "-0", "/tc", true, {false, false, 0, 0}},
    {"2.0.0.256", true, "127.0.0.1", "70000", "/tc", true, {false, false, 0, 0}},
    {"localhost", true, "127.0.0.1", "0", "/tc", true, {false, false, 0, 0}},
    {" 2.0.0.1", true, "127.0.0.1", "port", "/tc", true, {false, false, 0, 0}},
    {"2.0.0.1", true, "127.0.0.1", "", "/tc", true, {true, false, 0, 0}},
    {"2.0.0.1", true, "127.0.0.1", "-1", "/tc", true, {true, false, 0, 0}},
    {"2.0.0.1", true, "127.0.0.1", "++1", "/tc", true, {true, false, 0, 0}},
    {"2.0.0.1", true, "127.0.0.1", "53000 ", "/tc", true, {true, false, 0, 0}},
    {"2.0.0.1", true, "127.0.0", "53000", "/tc", true, {true, false, 0, 0}},
    {"2.0.0.1", true, "127.0.0.1", "53000", "tc", true, {true, false, 0, 0}},
    {"2.0.0.1", true, "127.0.0.1", "53000", "", false, {true, false, 0, 0}},
};

TEST_F(ControllerInputs, NetworkTargetsAreCheckedAsTypedWhetherOrNotTheirOutputIsOn) {
    Controller& c = started(true);  // demonstration mode: no settings written, for speed
    for (const NetCase& t : netCases) {
        SCOPED_TRACE(std::string(t.artIP) + " " + t.oscIP + ":" + t.oscPort + " " + t.oscAddress);
        // The same Controller serves all rows, so every field is set again each time; one left out
        // would carry over from the row before.
        c.inputsOutputs().setArtEnabled(t.artOn);
        c.inputsOutputs().setOscEnabled(t.oscOn);
        c.inputsOutputs().setArtIP(t.artIP);
        c.inputsOutputs().setOscIP(t.oscIP);
        c.inputsOutputs().setOscPort(t.oscPort);
        c.inputsOutputs().setOscAddress(t.oscAddress);
        // Read before the poll: the setters alone must have brought the output up to date.
        EXPECT_EQ(c.timeOutputs().net().status(), t.expected);
        c.poll();
        EXPECT_EQ(c.outputStatus().netStatus, t.expected) << "the poll shows what the output holds";
    }
}

TEST_F(ControllerInputs, AnMTCDestinationIsMissingOnlyWhenItIsAnotherProgramsPortNotInTheSetup) {
    Controller& c = started();
    // No destination and the program's own source are never missing. Ids are signed, so a negative
    // one such as -7 is an ordinary port id and is looked up like 12345.
    const std::pair<std::optional<std::int32_t>, bool> cases[] = {
        {std::nullopt, false}, {MIDIOutput::ownSource, false}, {12345, true}, {-7, true}};
    for (const auto& [destination, missing] : cases) {
        c.inputsOutputs().setMtcDestination(destination);
        EXPECT_EQ(c.inputsOutputs().mtcDestinationMissing(), missing) << testkit::valueText(destination);
    }
}

TEST_F(ControllerInputs, TheTestSignalStartsOnceAndAnUnchangedChoiceDoesNotRestartIt) {
    Controller& c = onTestSignal();
    EXPECT_EQ(c.inputState().devices.front(), AudioDeviceInfo::testSignal());
    EXPECT_EQ(c.inputState().deviceRate, 48000);
    EXPECT_EQ(c.inputState().inputError, std::nullopt);
    EXPECT_FALSE(c.inputsOutputs().inputDeviceMissing());
    // The condition polls by itself, so each try reads a freshly published lock state.
    ASSERT_TRUE(eventually([&] {
        c.poll();
        return c.engineStatus().lockState == LockState::running && c.liveClock().snapshot().tc;
    }));

    // A restart would begin counting blocks afresh.
    const std::uint64_t before = c.audioInput().blocks();
    c.inputsOutputs().setDeviceUID(AudioDeviceInfo::testSignalUID);
    c.inputsOutputs().setChannel(0);
    c.inputsOutputs().refreshDevices();
    c.setEstonian(true);  // the lists are named again; the key has no name in it
    c.inputsOutputs().refreshDevices();
    EXPECT_EQ(c.inputState().devices.front().name, "Testsignaal (sisemine, 25 fps)");
    EXPECT_GE(c.audioInput().blocks(), before);
}

TEST_F(ControllerInputs, AChannelTheDeviceLacksStopsTheInputWithItsTextInTheLanguageShown) {
    const std::pair<bool, const char*> cases[] = {{false, "Channel 3 is missing on this interface."},
                                                  {true, "Kanalit 3 selles helikaardis pole."}};
    for (const auto& [estonian, text] : cases) {
        Controller& c = onTestSignal();
        c.setEstonian(estonian);
        // Channels count from 0 here and from 1 in the text, so 2 is reported as channel 3.
        c.inputsOutputs().setChannel(2);
        EXPECT_EQ(c.inputState().inputError, text);
        EXPECT_FALSE(c.audioInput().snapshot()) << "the input still runs";

        // Choosing the device again takes its first channel and starts it.
        c.inputsOutputs().setDeviceUID(AudioDeviceInfo::testSignalUID);
        EXPECT_EQ(c.inputState().channel, 0);
        EXPECT_EQ(c.inputState().inputError, std::nullopt);
        EXPECT_TRUE(c.audioInput().snapshot());
        // The settings read back must hold channel 0 too, or the next start would ask for the
        // missing channel again.
        EXPECT_EQ(reopened()->integer("channel"), 0);
    }
}

TEST_F(ControllerInputs, ChoosingNoDeviceOrAMissingOneStopsTheInputAndShowsNoSignal) {
    for (const std::optional<std::string>& uid : {std::optional<std::string>(), std::optional<std::string>("gone")}) {
        Controller& c = onTestSignal();
        // Waits for a timecode and an audible level first; otherwise the empty snapshots below
        // could be the ones from before the input ran.
        ASSERT_TRUE(eventually([&] {
            c.poll();
            return c.liveClock().snapshot().tc && c.liveStats().snapshot().peakDB > -120;
        }));
        c.inputsOutputs().setDeviceUID(uid);
        EXPECT_FALSE(c.audioInput().snapshot());
        // No poll has run yet, so choosing the device must itself clear both snapshots.
        EXPECT_EQ(c.liveClock().snapshot(), EngineSnapshot{});
        EXPECT_EQ(c.liveStats().snapshot(), EngineSnapshot{}) << "the level of the stopped input stays on show";
        EXPECT_EQ(c.inputState().deviceRate, 0);
        EXPECT_EQ(c.inputState().inputError, std::nullopt);
        // A chosen device that is absent counts as missing; no choice at all does not.
        EXPECT_EQ(c.inputsOutputs().inputDeviceMissing(), uid.has_value());
        c.poll();
        EXPECT_EQ(c.engineStatus().lockState, LockState::noSignal);
    }
}

// The output clock behind the test signal (25 fps from 01:00:00:00): the offset as typed, its
// sign and the output rate.
struct OffsetCase {
    const char* offsetText;
    bool negative;
    // Without a value the output takes the input's rate, 25 fps here.
    std::optional<FrameRate> rate;
    Timecode from;  // the first second the output can show
    FrameRate shownRate;
};

// Ten seconds behind 01:00:00:00 is 00:59:50:00. Text that is no timecode, such as "ten seconds",
// shifts nothing, whatever the sign.
const OffsetCase offsetCases[] = {
    {"00:00:10:00", true, std::nullopt, {0, 59, 50, 0}, FrameRate::fps25},
    {"00:00:10:00", false, std::nullopt, {1, 0, 10, 0}, FrameRate::fps25},
    {"00:00:10:00", false, FrameRate::fps30, {1, 0, 10, 0}, FrameRate::fps30},
    {"ten seconds", true, std::nullopt, {1, 0, 0, 0}, FrameRate::fps25},
    {"", false, FrameRate::fps2997df, {1, 0, 0, 0}, FrameRate::fps2997df},
};

TEST_F(ControllerInputs, TheOutputsRunAtTheOffsetAndRateChosen) {
    for (const OffsetCase& t : offsetCases) {
        SCOPED_TRACE(std::string(t.offsetText) + (t.negative ? " behind" : " ahead"));
        Controller& c = started();
        c.installTick();
        // Offset and rate are set before the device is chosen, so the outputs are expected to have
        // them from the start.
        c.inputsOutputs().setOffsetText(t.offsetText);
        c.inputsOutputs().setOffsetNegative(t.negative);
        c.inputsOutputs().setOutputRate(t.rate);
        c.inputsOutputs().refreshDevices();
        c.inputsOutputs().setDeviceUID(AudioDeviceInfo::testSignalUID);
        ASSERT_TRUE(eventually([&] { return c.timeOutputs().last().has_value(); }));
        c.poll();
        const std::optional<Timecode> shown = c.liveClock().outputTC();
        ASSERT_TRUE(shown);
        // Compared in whole seconds, leaving out frames, so one window fits every rate. With a
        // start of 00:59:50:00 (3590 s), a shown 00:59:51:10 gives 3591 - 3590 = 1. The window of
        // three seconds allows for the signal running on before the poll.
        const std::int64_t seconds = (shown->h * 3600 + shown->m * 60 + shown->s) - (t.from.h * 3600 + t.from.m * 60 + t.from.s);
        EXPECT_GE(seconds, 0) << shown->text(false);
        EXPECT_LE(seconds, 3) << shown->text(false);
        EXPECT_EQ(c.liveClock().outputRate(), t.shownRate);
    }
}

TEST_F(ControllerInputs, TheFlywheelLengthReachesTheRunningEngineWithoutARestart) {
    Controller& c = onTestSignal();
    const std::uint64_t before = c.audioInput().blocks();
    c.inputsOutputs().setFlywheel(3);
    // A restarted input would count from zero, so a count that has not dropped means the same run
    // goes on.
    EXPECT_GE(c.audioInput().blocks(), before);
    EXPECT_EQ(reopened()->integer("flywheel"), 3);
}

}  // namespace
}  // namespace tickwell
