#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ControllerFixture.hpp"
#include "FakeConsole.hpp"
#include "QtEvents.hpp"
#include "console/WOIReports.hpp"
#include "waves/LevelShape.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::FakeConsole;

const FaderTrack ch1{FaderTrack::channel, 0};
const FaderTrack ch2{FaderTrack::channel, 1};
const FaderTrack ch3{FaderTrack::channel, 2};
const FaderTrack group1{FaderTrack::group, 0};

const std::string needsLV1 = "Shape needs LV1: choose the console on the Scenes tab.";
const std::string waiting = "Waiting for running time code…";

std::vector<std::uint8_t> bytesOf(const LevelTake& take, std::size_t k) {
    const auto bytes = take.data.at(k).bytes();
    return {bytes.begin(), bytes.end()};
}

// The console level recorder with the Controller's console link connected to a fake console.
class ConsoleLevelsFixture : public testkit::ControllerFixture {
protected:
    using ControllerFixture::ControllerFixture;

    FakeConsole fake;

    Controller& connected() {
        Controller& c = started();
        c.lv1().selectConsole("fake-lv1");
        c.lv1().handleAnnounce(WOI::Announce{"fake-lv1", "Fake LV1", fake.port(), {"127.0.0.1"}, {}}, std::nullopt);
        EXPECT_TRUE(testkit::spinUntil([&] { return c.lv1().isConnected(); }));
        return c;
    }
};

// Most cases step by hand: each step moves the clock 40 ms, plays one 25 fps frame into the fader
// player, hands the meter callback its reports and takes one sample, as the 40 ms timer would;
// the event loop does not run meanwhile, so the timer never adds samples of its own. The clock
// moves only by hand: the player tells the time for 0.3 s, 20 ms past the seventh step, and a
// slow machine's steps must not use that up.
class ControllerConsoleLevels : public ConsoleLevelsFixture {
protected:
    ControllerConsoleLevels() : ConsoleLevelsFixture(testkit::ManualClock::Mode::frozen) {}

    Timecode tc{1, 0, 0, 0};

    void frame(Controller& c) {
        c.faderPlayer().tick(FrameTick{.tc = tc, .rate = FrameRate::fps25, .frameLen = 1920});
        tc = tc.next(FrameRate::fps25);
    }
    void step(Controller& c, const std::vector<LevelMeterBuffer::Levels>& reports, bool timecode = true) {
        clock.advance(40ms);
        if (timecode) frame(c);
        for (const auto& report : reports) c.lv1().onMeters(report);
        c.wavesAndLevels().levelTick();
    }
};

class ControllerConsoleLevelsInRealTime : public ConsoleLevelsFixture {};

TEST_F(ControllerConsoleLevels, RecordsTheHighestLevelOfEachStripOfTheFirstSampleOncePer40Ms) {
    Controller& c = connected();
    frame(c);
    c.wavesAndLevels().setLevelRecording(true);
    step(c, {{{ch2, -20}, {group1, -50}}, {{ch2, -12}}});
    step(c, {{{group1, -6}}});
    step(c, {{{ch3, -10}}});  // a strip that first reports now is not part of this take
    EXPECT_FALSE(c.levelsState().levelNotice);
    c.wavesAndLevels().setLevelRecording(false);
    ASSERT_EQ(c.levelsState().levelTakes.size(), 1u);
    const LevelTake& take = c.levelsState().levelTakes[0];
    EXPECT_EQ(take.rate, 25);
    EXPECT_NEAR(take.start, 3600.04, 0.005);
    ASSERT_EQ(take.tracks, (std::vector{ch2, group1}));
    EXPECT_EQ(bytesOf(take, 0), (std::vector<std::uint8_t>{LevelShape::byte(-12), 0, 0}));
    EXPECT_EQ(bytesOf(take, 1), (std::vector<std::uint8_t>{LevelShape::byte(-50), LevelShape::byte(-6), 0}));
    EXPECT_FALSE(c.levelsState().levelLive);
}

TEST_F(ControllerConsoleLevels, DropsATakeOfTwoColumnsAndOneWhereNoStripRoseAboveTheFloor) {
    Controller& c = connected();
    frame(c);
    c.wavesAndLevels().setLevelRecording(true);
    step(c, {{{ch1, -10}}});
    step(c, {{{ch1, -10}}});
    c.wavesAndLevels().setLevelRecording(false);
    EXPECT_TRUE(c.levelsState().levelTakes.empty());
    c.wavesAndLevels().setLevelRecording(true);
    for (int i = 0; i < 5; ++i) step(c, {{{ch1, -70}}});
    c.wavesAndLevels().setLevelRecording(false);
    EXPECT_TRUE(c.levelsState().levelTakes.empty());
}

TEST_F(ControllerConsoleLevels, WithoutTheConsoleEveryTickEndsTheTakeAndSaysSo) {
    Controller& c = started();
    c.wavesAndLevels().setLevelRecording(true);
    EXPECT_EQ(c.levelsState().levelNotice, needsLV1) << "the first sample runs at once";
    step(c, {{{ch1, -10}}});
    step(c, {{{ch1, -10}}});
    step(c, {{{ch1, -10}}});
    c.wavesAndLevels().setLevelRecording(false);
    EXPECT_TRUE(c.levelsState().levelTakes.empty());
    EXPECT_FALSE(c.levelsState().levelNotice) << "switching off clears the notice";
}

TEST_F(ControllerConsoleLevels, ASecondWithoutTimeCodeEndsTheTakeAndTheNextRunningCodeBeginsANewOne) {
    Controller& c = connected();
    frame(c);
    c.wavesAndLevels().setLevelRecording(true);
    for (int i = 0; i < 10; ++i) step(c, {{{ch1, -10}}});
    // The player tells the time for 0.3 s after its last frame (7 samples), then 25 samples
    // without a time end the take.
    int steps = 0;
    while (!c.levelsState().levelNotice && steps < 100) {
        EXPECT_TRUE(c.levelsState().levelTakes.empty());
        step(c, {{{ch1, -10}}}, false);
        ++steps;
    }
    EXPECT_EQ(steps, 7 + 25);
    EXPECT_EQ(c.levelsState().levelNotice, waiting);
    ASSERT_EQ(c.levelsState().levelTakes.size(), 1u);
    EXPECT_EQ(c.levelsState().levelTakes[0].count(), 17u);

    tc = Timecode{2, 0, 0, 0};
    for (int i = 0; i < 5; ++i) step(c, {{{ch1, -20}}});
    EXPECT_FALSE(c.levelsState().levelNotice);
    c.wavesAndLevels().setLevelRecording(false);
    ASSERT_EQ(c.levelsState().levelTakes.size(), 2u);
    EXPECT_NEAR(c.levelsState().levelTakes[1].start, 7200, 0.01);
}

TEST_F(ControllerConsoleLevels, KeepsLongRecordingsInThirtySecondPiecesThatJoinWithoutAGap) {
    Controller& c = connected();
    frame(c);
    c.wavesAndLevels().setLevelRecording(true);
    std::int64_t lives = 0;
    std::optional<std::size_t> lastLive;
    for (int i = 0; i < 70 * 25; ++i) {
        step(c, {{{ch1, -10 - (i % 20)}}});
        const auto& live = c.levelsState().levelLive;
        if (live && live->count() != lastLive) {
            ++lives;
            lastLive = live->count();
        }
    }
    c.wavesAndLevels().setLevelRecording(false);
    const std::vector<LevelTake>& takes = c.levelsState().levelTakes;
    ASSERT_EQ(takes.size(), 3u);
    EXPECT_EQ(takes[0].count(), 750u);
    EXPECT_EQ(takes[1].count(), 750u);
    EXPECT_NEAR(static_cast<double>(takes[2].count()), 250, 2);
    EXPECT_DOUBLE_EQ(takes[1].start, takes[0].end());
    EXPECT_DOUBLE_EQ(takes[2].start, takes[1].end());
    EXPECT_GE(lives, 140) << "the growing take is shown every 12 columns";
    EXPECT_LE(lives, 150);
}

// End to end: the fake console's meter reports, through the Controller's console link and its
// 40 ms timer, while time code runs in real time.
TEST_F(ControllerConsoleLevelsInRealTime, MetersFromTheConsoleBecomeATakeAtTheRunningTime) {
    Controller& c = connected();
    std::atomic<bool> stop = false;
    std::thread timecode([&] {
        Timecode running{1, 0, 0, 0};
        auto due = std::chrono::steady_clock::now();
        while (!stop) {
            c.faderPlayer().tick(FrameTick{.tc = running, .rate = FrameRate::fps25, .frameLen = 1920});
            running = running.next(FrameRate::fps25);
            due += 40ms;
            std::this_thread::sleep_until(due);
        }
    });
    const WOI::Message report = FakeConsole::meters({{0, 0, -12.0}, {1, 2, -30.0}});
    const std::unordered_map<FaderTrack, double> levels = meterLevels(report.args);
    ASSERT_EQ(levels.size(), 2u);
    std::this_thread::sleep_for(100ms);
    c.wavesAndLevels().setLevelRecording(true);
    const auto until = std::chrono::steady_clock::now() + 1500ms;
    testkit::spinUntil([&] {
        fake.send(report);
        return std::chrono::steady_clock::now() > until;
    }, 3s);
    c.wavesAndLevels().setLevelRecording(false);
    stop = true;
    timecode.join();

    ASSERT_EQ(c.levelsState().levelTakes.size(), 1u) << c.levelsState().levelNotice.value_or("");
    const LevelTake& take = c.levelsState().levelTakes[0];
    EXPECT_EQ(take.tracks, (std::vector{ch1, FaderTrack{FaderTrack::group, 2}}));
    EXPECT_GT(take.start, 3600);
    EXPECT_LT(take.start, 3601);
    EXPECT_GE(take.count(), 25u) << "about 37 columns in 1.5 s";
    const std::uint8_t expected[] = {LevelShape::byte(levels.at(ch1)), LevelShape::byte(levels.at(FaderTrack{FaderTrack::group, 2}))};
    for (std::size_t k = 0; k < 2; ++k) {
        const auto bytes = bytesOf(take, k);
        // The first columns may come before the first report reaches the link, and a sample with
        // no report since the one before is silence (0): a loaded machine delays reports both
        // ways. Every other column holds the reported level.
        const auto first = std::find(bytes.begin(), bytes.end(), expected[k]);
        ASSERT_NE(first, bytes.end()) << k;
        EXPECT_LE(first - bytes.begin(), 8) << k;
        const auto matching = std::count(first, bytes.end(), expected[k]);
        EXPECT_EQ(matching + std::count(first, bytes.end(), 0), bytes.end() - first) << k;
        EXPECT_GE(matching, (bytes.end() - first) / 4) << k;
    }
}

}  // namespace
}  // namespace tickwell
