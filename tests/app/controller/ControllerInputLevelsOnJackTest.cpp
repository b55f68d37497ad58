#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ControllerFixture.hpp"
#include "Eventually.hpp"
#include "JackTesting.hpp"
#include "LibLTC.hpp"
#include "ManualClock.hpp"
#include "QtEvents.hpp"
#include "faders/FaderPoints.hpp"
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
        c.wavesAndLevels().setInputDeviceUID(uid);
        c.wavesAndLevels().setInputRecording(true);
        EXPECT_FALSE(c.levelsState().inputRecording) << uid;
        EXPECT_EQ(c.levelsState().inputNotice, chooseDevice) << uid;
        EXPECT_FALSE(c.wavesAndLevels().inputReader().running());
    }
}

// A sound card playing LTC on its first channel, which the Controller reads as its time code,
// and known levels on the others: the input recorder reads all four channels as channels 5 to 8
// of the console, and each recorded byte is the byte of its channel's level.
TEST_F(ControllerInputLevelsOnJack, RecordsEveryChannelOfTheInputAtTheRunningTimeWithinAByteOfItsLevel) {
    JackTestClient player(uniqueClient("levels"), 4, 0);
    Controller& c = started();
    serverKnown(c);
    c.inputsOutputs().setDeviceUID(player.name());
    ASSERT_EQ(c.inputState().inputError, std::nullopt);
    c.wavesAndLevels().setInputDeviceUID(player.name());
    c.wavesAndLevels().setInputFirstChannel(5);
    c.wavesAndLevels().setInputRecording(true);
    ASSERT_TRUE(c.levelsState().inputRecording) << c.levelsState().inputNotice.value_or("");
    EXPECT_FALSE(c.levelsState().inputNotice);
    EXPECT_EQ(c.wavesAndLevels().inputReader().channels(), 4u);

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
    c.wavesAndLevels().setInputRecording(false);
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

// The input recorder on a frozen clock: show time moves only when the test moves the clock, from
// the frame last handed to the fader player as the per-frame tick hands it (for at most 0.3 s)
// or from a new frame. The reader's bins come in real time from a steady level on one channel
// and take the clock's time at which they end, so their show time is the test's alone.
class ControllerInputTakes : public testkit::ControllerFixture {
protected:
    static constexpr double binSamples = jackRate / 50;
    const std::string waiting = "Waiting for running time code…";

    void SetUp() override {
        c = &makeController(false, [this](ControllerEnvironment& environment) { environment.now = [this] { return frozen.now(); }; });
        c->start();
        ASSERT_TRUE(testkit::showInPlace(*c));
        serverKnown(*c);
        c->wavesAndLevels().setInputDeviceUID(player.name());
        c->wavesAndLevels().setInputRecording(true);
        ASSERT_TRUE(c->levelsState().inputRecording) << c->levelsState().inputNotice.value_or("");
        player.play({std::vector<float>(static_cast<std::size_t>(jackRate * 120), 0.25f)});
    }

    // The code runs at `seconds` (whole frames at 25 fps): the clock moves on to it and the
    // fader player gets its frame.
    void frameAt(double seconds) {
        moveClock(seconds - show);
        c->faderPlayer().tick(FrameTick{FaderPoints::tc(seconds, 25), FrameRate::fps25, 0, 1920, false, false, false});
    }
    // The code runs from `start` for `steps` steps of twelve frames (24 columns each), every step
    // placed before the next.
    void runFrom(double start, int steps) {
        frameAt(start);
        binsPass();
        for (int step = 1; step <= steps; ++step) {
            frameAt(start + 0.48 * step);
            binsPass();
        }
    }
    // The clock moves on without a new frame.
    void moveClock(double seconds) {
        frozen.advance(std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
        show += seconds;
    }
    // Waits until the reader has ended `bins` bins since the call (the server's cycles run our
    // reader with the player), then polls, which places them.
    void binsPass(int bins = 3) {
        const std::size_t from = player.played();
        ASSERT_TRUE(testkit::eventually([&] { return player.played() >= from + static_cast<std::size_t>(bins * binSamples) + 256; }));
        c->poll();
    }
    // Lets the code fall silent and polls until the recorder gives up waiting for it.
    void codeStops() {
        moveClock(1);
        ASSERT_TRUE(testkit::spinUntil([&] {
            c->poll();
            return c->levelsState().inputNotice == waiting;
        }));
        EXPECT_FALSE(c->levelsState().inputLive);
    }
    const std::vector<LevelTake>& takes() const { return c->levelsState().inputTakes; }

    testkit::ManualClock frozen{testkit::ManualClock::Mode::frozen};
    JackTestClient player{uniqueClient("steady"), 1, 0};
    Controller* c = nullptr;
    double show = 0;
};

TEST_F(ControllerInputTakes, WithoutRunningCodeTheRecorderWaitsAndRecordsNothingUntilTheCodeRuns) {
    ASSERT_TRUE(testkit::spinUntil([&] {
        c->poll();
        return c->levelsState().inputNotice == waiting;
    })) << "after 50 bins without show time";
    EXPECT_TRUE(c->levelsState().inputRecording);
    EXPECT_FALSE(c->levelsState().inputLive);
    EXPECT_TRUE(takes().empty());

    runFrom(3600, 3);
    EXPECT_EQ(c->levelsState().inputNotice, std::nullopt);
    ASSERT_TRUE(c->levelsState().inputLive) << "the growing take is shown";
    EXPECT_DOUBLE_EQ(c->levelsState().inputLive->start, 3600 - 0.02);
}

// A take ends when the code stops or jumps; the jump begins the next take at once. A take of
// fewer than ten columns is dropped.
TEST_F(ControllerInputTakes, ATakeEndsWithAStopOrAJumpAndOnlyTakesOfTenColumnsOrMoreAreKept) {
    runFrom(3600, 4);
    frameAt(7200);  // the code jumps
    binsPass();
    ASSERT_EQ(takes().size(), 1u);
    EXPECT_DOUBLE_EQ(takes()[0].start, 3600 - 0.02);
    EXPECT_EQ(takes()[0].count(), 97u) << "1.92 s of 50 columns, and the first";
    EXPECT_EQ(takes()[0].tracks, (std::vector{FaderTrack{FaderTrack::channel, 0}}));
    frameAt(7200.48);
    binsPass();
    codeStops();
    ASSERT_EQ(takes().size(), 2u);
    EXPECT_DOUBLE_EQ(takes()[1].start, 7200 - 0.02);
    EXPECT_EQ(takes()[1].count(), 25u);

    // Columns beyond the first, placed by the time since the last frame.
    for (const auto& [after, kept] : {std::pair{0.16, false}, std::pair{0.18, true}}) {
        SCOPED_TRACE(after);
        const double at = show + 100;
        const std::size_t before = takes().size();
        frameAt(at);
        binsPass();
        moveClock(after);
        binsPass();
        codeStops();
        ASSERT_EQ(takes().size(), before + (kept ? 1 : 0));
        if (kept) {
            EXPECT_DOUBLE_EQ(takes().back().start, at - 0.02);
            EXPECT_EQ(takes().back().count(), 10u);
        }
    }
}

TEST_F(ControllerInputTakes, ALongTakeIsKeptInPiecesOfThirtySecondsThatJoinWithoutAGap) {
    // Twelve frames a step up to 1,489 columns, then one column a step to 1,500.
    runFrom(3600, 62);
    EXPECT_TRUE(takes().empty());
    for (int column = 0; column < 11; ++column) {
        moveClock(0.02);
        binsPass();
    }
    ASSERT_EQ(takes().size(), 1u);
    EXPECT_DOUBLE_EQ(takes()[0].start, 3600 - 0.02);
    EXPECT_EQ(takes()[0].count(), 1500u);
    for (int column = 0; column < 3; ++column) {
        moveClock(0.02);
        binsPass();
    }
    frameAt(3630.24);
    binsPass();
    codeStops();
    ASSERT_EQ(takes().size(), 2u);
    EXPECT_NEAR(takes()[1].start, takes()[0].start + 30, 1e-9);
    EXPECT_EQ(takes()[1].tracks, takes()[0].tracks);
    EXPECT_EQ(takes()[1].count(), 13u);
}

}  // namespace
}  // namespace tickwell
