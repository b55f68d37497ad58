#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "Eventually.hpp"
#include "TickLog.hpp"
#include "audio/AudioInput.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::eventually;

constexpr std::uint64_t frameNanos = 40'000'000;  // 25 fps

// Threads of this process that the system knows under `name`.
int threadsNamed(const std::string& name) {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name) ++count;
    }
    return count;
}

// The input is never opened on a device here, so no JACK server is needed.
struct AudioInputTestSignal : ::testing::Test {
    AudioSystem audio;
    testkit::TickLog log;
    AudioInput input{audio};

    void SetUp() override { input.setOnTick(log.recorder()); }
};

TEST_F(AudioInputTestSignal, LocksOnTheThirdWordAndRunsFromOneHourAtTwentyFiveFramesPerSecond) {
    input.startTestSignal(5);
    ASSERT_TRUE(eventually([&] { return log.size() >= 10; }));
    EXPECT_EQ(threadsNamed("Tallowbrook tes"), 1);

    const auto entries = log.entries();
    // Decoded 01:00:00:01 to :03 (the first word only supplies a sync word); locking on :03
    // announces the frame after the one now playing.
    EXPECT_EQ(entries[0].tick.tc, (Timecode{1, 0, 0, 5}));
    EXPECT_TRUE(entries[0].tick.restart);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [tick, startHost, arrived, clock] = entries[i];
        EXPECT_EQ(tick.rate, FrameRate::fps25);
        EXPECT_FALSE(tick.flywheel);
        EXPECT_FALSE(tick.reverse);
        EXPECT_NEAR(tick.frameLen, 1920, 1);
        // Scheduled in host time about a frame ahead of its arrival.
        EXPECT_GT(startHost + 250'000'000, arrived);
        EXPECT_LT(startHost, arrived + 2 * frameNanos);
        if (i == 0) continue;
        EXPECT_EQ(tick.tc, entries[i - 1].tick.tc.next(FrameRate::fps25));
        EXPECT_FALSE(tick.restart);
        EXPECT_NEAR(static_cast<double>(startHost - entries[i - 1].startHost), frameNanos, 50'000);
    }

    const auto snapshot = input.snapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->state, LockState::running);
    EXPECT_EQ(snapshot->rate, FrameRate::fps25);
    ASSERT_TRUE(snapshot->tc);
    EXPECT_EQ(snapshot->tc->h, 1);
    EXPECT_EQ(snapshot->badFrames, 0);
    EXPECT_GT(input.blocks(), 0u);
}

TEST_F(AudioInputTestSignal, StopEndsTheThreadBeforeItReturnsSoARestartBeginsCleanly) {
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        log.clear();
        input.startTestSignal(5);
        ASSERT_TRUE(eventually([&] { return log.size() >= 2; }));

        const auto before = std::chrono::steady_clock::now();
        input.stop();
        // The thread sleeps 10 ms between blocks; stop() waits for it to end.
        EXPECT_LT(std::chrono::steady_clock::now() - before, 200ms);
        EXPECT_EQ(threadsNamed("Tallowbrook tes"), 0);
        EXPECT_EQ(input.blocks(), 0u);
        EXPECT_EQ(input.snapshot(), std::nullopt);

        // Only the new thread feeds the new engine: a fresh lock on 01:00:00:03 and no bad word.
        const auto entries = log.entries();
        EXPECT_EQ(entries[0].tick.tc, (Timecode{1, 0, 0, 5}));
        EXPECT_EQ(entries[1].tick.tc, (Timecode{1, 0, 0, 6}));
    }
    input.startTestSignal(5);
    log.clear();
    ASSERT_TRUE(eventually([&] { return log.size() >= 4; }));
    EXPECT_EQ(input.snapshot()->badFrames, 0);
}

TEST_F(AudioInputTestSignal, ResetsTheEngineCountersOnRequest) {
    input.startTestSignal(5);
    ASSERT_TRUE(eventually([&] { return input.snapshot()->goodFrames >= 5; }));
    input.resetCounters();
    const auto snapshot = input.snapshot();
    EXPECT_LT(snapshot->goodFrames, 3);
    EXPECT_EQ(snapshot->quality, std::nullopt);
}

TEST_F(AudioInputTestSignal, HasNoEngineWhileStopped) {
    EXPECT_EQ(input.snapshot(), std::nullopt);
    EXPECT_EQ(input.blocks(), 0u);
    input.resetCounters();
    input.setFlywheelFrames(3);
    EXPECT_EQ(input.snapshot(), std::nullopt);
}

}  // namespace
}  // namespace tickwell
