/*
 * Feeds hand-made frames to a FaderPlayer and checks what it hands on: starts, mutes and stops
 * through its callbacks, the holds it lets go of, and the time it tells. A test plans cues,
 * enables the player and then ticks through frames; the callbacks run inside tick(), so their
 * results can be checked right after it. Settings such as pause, blocks and holds are changed
 * through withState(). The clock stands still unless run() or a test moves it, and the player
 * reads frame times and the ages of holds from it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <vector>

#include "HeapCounter.hpp"
#include "faders/FaderPlayer.hpp"
#include "faders/FaderRecording.hpp"
#include "TestApplication.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;

const FaderTrack ch1{FaderTrack::channel, 0, std::nullopt};
const FaderTrack ch2{FaderTrack::channel, 1, std::nullopt};

FaderCue cueAt(Timecode tc, FaderTrack track, double level, double fade = 0) {
    return FaderCue(UUID::random(), tc, track, level, fade, "");
}

MuteCue muteAt(Timecode tc, FaderTrack track, bool on) { return MuteCue{UUID::random(), tc, track, on}; }

// By default a plain forward frame at 25 fps. Tests set the flags for code that runs backwards,
// starts anew or is carried on by the flywheel.
FrameTick frame(Timecode tc, bool reverse = false, bool restart = false, bool flywheel = false) {
    FrameTick tick;
    tick.tc = tc;
    tick.rate = FrameRate::fps25;
    tick.reverse = reverse;
    tick.restart = restart;
    tick.flywheel = flywheel;
    return tick;
}

struct FaderPlayerOnTicks : ::testing::Test {
    testkit::TestApplication<> app;

    // Frozen unless a test moves it, so that hold ages and frame stamps are exact.
    struct FrozenClock {
        // An hour after the clock's epoch, which leaves room for tests that look back, as with a
        // hold set 2 s ago.
        FaderPlayer::Clock::time_point at = FaderPlayer::Clock::time_point{} + std::chrono::hours(1);
        FaderPlayer::Clock::time_point now() const { return at; }
        void advance(FaderPlayer::Clock::duration by) { at += by; }
    } clock;
    // The player reads `clock` through the lambda, so the clock must be declared before it.
    FaderPlayer player{[this] { return clock.now(); }};
    std::vector<FaderPlanner::Start> starts;
    std::vector<MuteCue> mutes;
    int stops = 0;

    FaderPlayerOnTicks() {
        player.onStart = [this](const FaderPlanner::Start& start) { starts.push_back(start); };
        player.onMute = [this](const MuteCue& cue) { mutes.push_back(cue); };
        player.onStopAll = [this] { ++stops; };
    }

    void plan(std::vector<FaderCue> cues, std::vector<MuteCue> muteCues = {}) {
        player.withState([&](FaderPlayer::State& state) {
        // Sorted here, so that a test may list its cues in whatever order reads best.
        state.planner.setSortedCues(FaderCue::sorted(std::move(cues)));
        state.mutes.setSortedCues(MuteCue::sorted(std::move(muteCues)));
        });
    }
    void enable(bool on = true) { player.setEnabled(on); }
    // Changes the player's state as the main thread does.
    template <class Change>
    void change(Change&& change) {
        player.withState(std::forward<Change>(change));
    }
    void hold(const FaderTrack& track) {
        // Stamped with the present time; the hold's age then grows by 40 ms with each frame of
        // run().
        change([&](FaderPlayer::State& state) { state.held[track] = {clock.now()}; });
    }
    // The holds that frames let go of, in strip order; the main thread takes them out later.
    std::vector<FaderTrack> released() const {
        std::vector<FaderTrack> tracks;
        player.withState([&](const FaderPlayer::State& state) {
            for (const auto& [track, hold] : state.held) {
                // A frame only marks a hold as released and leaves it in the map, since taking it
                // out would free memory in the frame.
                if (hold.released) tracks.push_back(track);
            }
        });
        // Makes the comparison independent of the map's order.
        std::sort(tracks.begin(), tracks.end());
        return tracks;
    }
    // Frames from `from` through `to` at 25 fps, 40 ms apart.
    void run(Timecode from, Timecode to) {
        // Counting in frame numbers takes care of the carry: after 1:00:00:24 comes 1:00:01:00.
        // Both ends are included, so equal arguments give one frame. The clock moves after the
        // tick, so a following run() goes on in step.
        for (auto n = from.frameNumber(FrameRate::fps25); n <= to.frameNumber(FrameRate::fps25); ++n) {
            player.tick(frame(Timecode::fromFrameNumber(n, FrameRate::fps25)));
            clock.advance(40ms);
        }
    }
};

TEST_F(FaderPlayerOnTicks, StartsFadesAndMutesOnTheirFrames) {
    plan({cueAt({1, 0, 0, 10}, ch1, -10, 2)}, {muteAt({1, 0, 0, 12}, ch2, true)});
    enable();
    // Stops one frame short, so that a start which comes too early is caught.
    run({1, 0, 0, 0}, {1, 0, 0, 9});
    EXPECT_TRUE(starts.empty());
    run({1, 0, 0, 10}, {1, 0, 0, 10});
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].cue.level, -10);
    EXPECT_TRUE(mutes.empty());
    run({1, 0, 0, 11}, {1, 0, 0, 13});
    ASSERT_EQ(mutes.size(), 1u);
    EXPECT_EQ(mutes[0].track, ch2);
    EXPECT_EQ(starts.size(), 1u);
}

TEST_F(FaderPlayerOnTicks, PassesNothingWhileOffOrPausedAndDoesNotCatchUpAfterwards) {
    plan({cueAt({1, 0, 0, 5}, ch1, -10), cueAt({1, 0, 0, 20}, ch1, 0)}, {muteAt({1, 0, 0, 6}, ch1, true)});
    // Frames 5 and 6 pass while the player is off, so their cue and mute are lost for good:
    // neither enabling it at frame 9 nor ending the pause at frame 11 may bring them back.
    run({1, 0, 0, 0}, {1, 0, 0, 8});
    enable();
    change([&](FaderPlayer::State& state) { state.paused = true; });
    run({1, 0, 0, 9}, {1, 0, 0, 10});
    change([&](FaderPlayer::State& state) { state.paused = false; });
    run({1, 0, 0, 11}, {1, 0, 0, 19});
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(mutes.empty());
    run({1, 0, 0, 20}, {1, 0, 0, 20});
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].cue.level, 0);
}

TEST_F(FaderPlayerOnTicks, BlockedStripsGetNeitherMovesNorMutes) {
    plan({cueAt({1, 0, 0, 2}, ch1, -10), cueAt({1, 0, 0, 2}, ch2, -20)}, {muteAt({1, 0, 0, 2}, ch1, true)});
    enable();
    // A block, unlike a hold, stops mutes as well. ch2 has a cue on the same frame to show that
    // only the blocked strip is left out.
    change([&](FaderPlayer::State& state) { state.blocked = {ch1}; });
    run({1, 0, 0, 0}, {1, 0, 0, 3});
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].cue.track, ch2);
    EXPECT_TRUE(mutes.empty());
}

TEST_F(FaderPlayerOnTicks, AHoldDropsMovesForOneSecondThenEndsWithTheNextMove) {
    // Frames 40 ms apart: the cue at frame 25 comes exactly 1.0 s after a hold set at frame 0,
    // the one at frame 26 comes 1.04 s after it.
    plan({cueAt({1, 0, 1, 0}, ch1, -10), cueAt({1, 0, 1, 1}, ch1, -5)}, {muteAt({1, 0, 0, 3}, ch1, true)});
    enable();
    hold(ch1);
    // Exactly 1.0 s still counts as held; the age must be more than a second. The dropped move
    // does not release the hold either.
    run({1, 0, 0, 0}, {1, 0, 1, 0});
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(mutes.size(), 1u);  // holds do not stop mute changes
    EXPECT_TRUE(released().empty());
    run({1, 0, 1, 1}, {1, 0, 1, 1});
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].cue.level, -5);
    EXPECT_EQ(released(), std::vector<FaderTrack>{ch1});
}

TEST_F(FaderPlayerOnTicks, AReleasedHoldNoLongerDropsMoves) {
    plan({cueAt({1, 0, 0, 2}, ch1, -10), cueAt({1, 0, 0, 4}, ch1, -5)});
    enable();
    hold(ch1);
    // Called without run(), so the clock stays and the next frame has the same stamp. The two cues
    // come 40 and 120 ms after the hold was set and would both be dropped without the restart.
    player.tick(frame({1, 0, 0, 0}, false, true));  // a restart lets go of the hold at once
    run({1, 0, 0, 1}, {1, 0, 0, 4});
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(released(), std::vector<FaderTrack>{ch1});
}

TEST_F(FaderPlayerOnTicks, ARestartReleasesEveryHoldEvenWithAutomationOff) {
    hold(ch1);
    hold(ch2);
    // The player was never enabled. Holds are let go of all the same, while the stop is left out.
    player.tick(frame({1, 0, 0, 0}, false, true));
    EXPECT_EQ(released(), (std::vector<FaderTrack>{ch1, ch2}));
    EXPECT_EQ(stops, 0);  // automation is off
}

TEST_F(FaderPlayerOnTicks, ReverseAndRestartFramesStopMovesWhileEnabledAlsoWhenPaused) {
    enable();
    player.tick(frame({1, 0, 0, 5}));
    // The code runs backwards from frame 5 to 4, which counts as one stop.
    player.tick(frame({1, 0, 0, 4}, true));
    EXPECT_EQ(stops, 1);
    // A pause holds back cues, not stops: moves already running must still end when the code
    // jumps.
    change([&](FaderPlayer::State& state) { state.paused = true; });
    player.tick(frame({2, 0, 0, 0}, false, true));
    EXPECT_EQ(stops, 2);
    player.tick(frame({2, 0, 0, 1}));
    EXPECT_EQ(stops, 2);
}

TEST_F(FaderPlayerOnTicks, TellsTheCurrentTimecodeOnlyNearANormalFrame) {
    EXPECT_FALSE(player.currentTimecode(clock.now()));
    player.tick(frame({1, 0, 0, 10}));
    const auto at = clock.now();
    // The time may also be asked for slightly before the newest frame. 100 ms at 25 fps is 2.5
    // frames back.
    const auto before = player.currentTimecode(at - 100ms);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->first, FaderRecording::adding({1, 0, 0, 10}, -0.1, 25));
    EXPECT_EQ(before->second, 25);
    // 200 ms are five frames, so 10 becomes 15. With 300 ms the frame is too far away, in either
    // direction.
    EXPECT_EQ(player.currentTimecode(at + 200ms)->first, (Timecode{1, 0, 0, 15}));
    EXPECT_FALSE(player.currentTimecode(at + 300ms));
    EXPECT_FALSE(player.currentTimecode(at - 300ms));
    // The clock has not moved since the normal frame, yet no time is told: the newest frame
    // decides, and a flywheel frame does not count here.
    player.tick(frame({1, 0, 0, 11}, false, false, true));
    EXPECT_FALSE(player.currentTimecode(clock.now()));
    player.tick(frame({1, 0, 0, 12}, false, true));  // a restart frame is a normal frame
    EXPECT_TRUE(player.currentTimecode(clock.now()));
    player.tick(frame({1, 0, 0, 11}, true));
    EXPECT_FALSE(player.currentTimecode(clock.now()));
}

// Recording takes flywheel frames as running code; reverse or stale frames tell no time.
TEST_F(FaderPlayerOnTicks, TellsTheRecordingTimecodeAlsoNearAFlywheelFrame) {
    const struct {
        FrameTick tick;
        bool told;
        const char* described;
    } frames[] = {
        {frame({1, 0, 0, 10}), true, "a normal frame"},
        {frame({1, 0, 0, 11}, false, false, true), true, "a flywheel frame"},
        {frame({1, 0, 0, 12}, false, true), true, "a restart frame"},
        {frame({1, 0, 0, 11}, true), false, "a reverse frame"},
        {frame({1, 0, 0, 10}, true, false, true), false, "a reverse flywheel frame"},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.described);
        player.tick(f.tick);
        // Each tick replaces the one before as the newest frame, so the rows do not depend on one
        // another. 200 ms is near enough for a time, while the 300 ms below is too far even for a
        // good frame.
        const auto told = player.recordingTimecode(clock.now() + 200ms);
        EXPECT_EQ(told.has_value(), f.told);
        if (told) {
            EXPECT_EQ(told->first, FaderRecording::adding(f.tick.tc, 0.2, 25));
        }
        EXPECT_FALSE(player.recordingTimecode(clock.now() + 300ms));
    }
}

TEST_F(FaderPlayerOnTicks, SecondsAtLooksUpTheNearestEarlierFrame) {
    // No frame has been seen yet, so there is nothing to count from.
    EXPECT_FALSE(player.secondsAt(clock.now()));
    player.tick(frame({1, 0, 0, 0}));
    const auto first = clock.now();
    clock.advance(40ms);
    player.tick(frame({1, 0, 0, 1}, false, false, true));
    const auto flywheel = clock.now();
    clock.advance(40ms);
    player.tick(frame({1, 0, 0, 2}));
    const auto newest = clock.now();

    // The newest frame is 1:00:00:02, or 3600 s plus 2/25 s, and the 50 ms since then are added.
    EXPECT_NEAR(*player.secondsAt(newest + 50ms), 3600.08 + 0.05, 1e-6);
    EXPECT_FALSE(player.secondsAt(newest + 400ms));
    // The nearest earlier frame is the flywheel one, which gives no time.
    EXPECT_FALSE(player.secondsAt(flywheel + 10ms));  // the older normal frame is not consulted
    EXPECT_NEAR(*player.secondsAt(first + 5ms), 3600.005, 1e-6);
    // Before the first frame there is no earlier one to count from.
    EXPECT_FALSE(player.secondsAt(first - 100ms));
}

TEST_F(FaderPlayerOnTicks, TheHistoryKeepsTheLatest160Frames) {
    const auto start = clock.now();
    // From frame 0 through frame 160 makes 161 frames, one more than the history holds.
    run({1, 0, 0, 0}, Timecode::fromFrameNumber(Timecode{1, 0, 0, 0}.frameNumber(FrameRate::fps25) + 160, FrameRate::fps25));
    EXPECT_FALSE(player.secondsAt(start + 10ms));  // the first frame was overwritten
    // 50 ms after the start, the nearest earlier frame is the second one, stamped at 40 ms:
    // 3600.04 s plus 10 ms.
    EXPECT_NEAR(*player.secondsAt(start + 50ms), 3600.04 + 0.01, 1e-6);
}

TEST_F(FaderPlayerOnTicks, CountsFramesAt2997AsThirtyPerSecond) {
    FrameTick tick = frame({1, 0, 0, 15});
    tick.rate = FrameRate::fps2997;
    player.tick(tick);
    // Frame 15 of 30 is exactly half a second. Divided by 29.97 it would be about 0.5005 s, well
    // outside the tolerance.
    EXPECT_NEAR(*player.secondsAt(clock.now()), 3600.5, 1e-9);
    EXPECT_EQ(player.currentTimecode(clock.now())->second, 30);
}

TEST_F(FaderPlayerOnTicks, AFrameAllocatesAndFreesNothingAlsoWhenItLetsGoOfHolds) {
    const FaderTrack fx1{FaderTrack::fx, 0, std::nullopt};
    plan({cueAt({1, 0, 0, 2}, ch1, -10, 3), cueAt({1, 0, 0, 3}, ch2, -20)}, {muteAt({1, 0, 0, 4}, ch1, true)});
    enable();
    change([&](FaderPlayer::State& state) {
        state.blocked = {ch2};
        state.held[ch1] = {clock.now() - 2s};  // old enough for the next move to end it
        // A fresh hold on a strip without cues, so that only the restart can release it.
        state.held[fx1] = {clock.now()};
    });
    // Room for what the callbacks record, since a growing vector would allocate inside the counted
    // part.
    starts.reserve(8);
    mutes.reserve(8);
    player.tick(frame({1, 0, 0, 0}));
    {
        const testkit::HeapCounter counter;
        // Frame 2 ends ch1's old hold and starts its fade, frame 3 drops the move of the blocked
        // ch2, and frame 4 mutes ch1. The reverse and the restart frame after the loop bring the
        // two stops.
        for (int f = 1; f < 8; ++f) player.tick(frame({1, 0, 0, f}));
        player.tick(frame({1, 0, 0, 6}, true));
        player.tick(frame({2, 0, 0, 0}, false, true));
    }
    EXPECT_EQ(testkit::HeapCounter::allocations(), 0);
    EXPECT_EQ(testkit::HeapCounter::frees(), 0);
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(mutes.size(), 1u);
    EXPECT_EQ(stops, 2);
    // ch1 was released by its own move, fx1 by the restart.
    EXPECT_EQ(released(), (std::vector<FaderTrack>{ch1, fx1}));
}

}  // namespace
}  // namespace tickwell
