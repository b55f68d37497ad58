#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ControllerFixture.hpp"
#include "JackTesting.hpp"
#include "LibLTC.hpp"
#include "QtEvents.hpp"
#include "waves/LevelShape.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::JackTestClient;
using testkit::jackRate;
using testkit::uniqueClient;

const std::string chooseDevice = "Choose the input device (e.g. SoundGrid).";

class ControllerInputLevelsOnJack : public testkit::ControllerFixture {};

TEST_F(ControllerInputLevelsOnJack, WithoutARealDeviceChosenRecordingSaysSoAndSwitchesBackOff) {
    Controller& c = started();
    for (const std::string& uid : {std::string(), std::string(AudioDeviceInfo::testSignalUID), std::string("no-such-client")}) {
        c.setInputDeviceUID(uid);
        c.setInputRecording(true);
        EXPECT_FALSE(c.levelsState().inputRecording) << uid;
        EXPECT_EQ(c.levelsState().inputNotice, chooseDevice) << uid;
        EXPECT_FALSE(c.inputReader().running());
    }
}

// A sound card playing LTC on its first channel, which the Controller reads as its time code,
// and known levels on the others: the input recorder reads all four channels as channels 5 to 8
// of the console, and each recorded byte is the byte of its channel's level.
TEST_F(ControllerInputLevelsOnJack, RecordsEveryChannelOfTheInputAtTheRunningTimeWithinAByteOfItsLevel) {
    JackTestClient player(uniqueClient("levels"), 4, 0);
    Controller& c = started();
    c.refreshDevices();
    c.setDeviceUID(player.name());
    ASSERT_EQ(c.inputState().inputError, std::nullopt);
    c.setInputDeviceUID(player.name());
    c.setInputFirstChannel(5);
    c.setInputRecording(true);
    ASSERT_TRUE(c.levelsState().inputRecording) << c.levelsState().inputNotice.value_or("");
    EXPECT_FALSE(c.levelsState().inputNotice);
    EXPECT_EQ(c.inputReader().channels(), 4u);

    const std::vector<float> ltc = testkit::LibLTC::encode(jackRate, FrameRate::fps25, {10, 0, 0, 0}, 100);
    std::vector<float> sine(ltc.size());
    std::vector<float> square(ltc.size());
    for (std::size_t i = 0; i < ltc.size(); ++i) {
        sine[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 1000 * static_cast<double>(i) / jackRate));
        square[i] = i % 2 == 0 ? 0.1f : -0.1f;
    }
    player.play({ltc, sine, square, std::vector<float>(ltc.size(), 0.0f)});
    bool live = false;
    ASSERT_TRUE(testkit::spinUntil(
        [&] {
            c.poll();
            live = live || c.levelsState().inputLive.has_value();
            return player.played() >= ltc.size();
        },
        15s));
    c.setInputRecording(false);
    EXPECT_TRUE(live) << "the growing take was shown";
    EXPECT_FALSE(c.levelsState().inputLive);

    const std::vector<LevelTake>& takes = c.levelsState().inputTakes;
    ASSERT_GE(takes.size(), 1u) << c.levelsState().inputNotice.value_or("no notice");
    const LevelTake& take = takes.front();
    EXPECT_EQ(take.rate, 50);
    const FaderTrack ch5{FaderTrack::channel, 4};
    const FaderTrack ch6{FaderTrack::channel, 5};
    const FaderTrack ch7{FaderTrack::channel, 6};
    ASSERT_EQ(take.tracks, (std::vector{ch5, ch6, ch7})) << "the silent eighth channel is dropped";
    EXPECT_GE(take.start, 36000);
    EXPECT_LT(take.start, 36001) << "the take begins within a second of the code's start, once it locks";
    EXPECT_GE(take.count(), 100u) << "most of four seconds of 50 columns";

    const struct {
        std::size_t track;
        double dB;
    } levels[] = {{1, 20 * std::log10(0.5)}, {2, -20}};
    for (const auto& level : levels) {
        const int expected = LevelShape::byte(level.dB);
        const auto bytes = take.data[level.track].bytes();
        int off = 0;
        // The columns where the signal plays throughout; the last ones may hold its end.
        for (std::size_t i = 1; i + 5 < bytes.size(); ++i) off += std::abs(bytes[i] - expected) > 1;
        EXPECT_EQ(off, 0) << "channel " << level.track + 5 << " expected " << expected << ", first " << int(bytes[1]);
    }
}

}  // namespace
}  // namespace tickwell
