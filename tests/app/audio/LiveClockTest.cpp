/*
 * Checks that LiveClock and LiveStats gather several changes into one signal per turn of the Qt
 * event loop and stay quiet when a value is set again unchanged. Setters store values at once,
 * while the signal waits until the tests call drainEvents.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <vector>

#include "QtEvents.hpp"
#include "audio/LiveClock.hpp"
#include "audio/LiveStats.hpp"
#include "TestApplication.hpp"

namespace tickwell {
namespace {

struct Observables : ::testing::Test {
    testkit::TestApplication<> app;
};

// Gives equal snapshots on each call, so setting a second one counts as no change.
EngineSnapshot running() {
    EngineSnapshot snapshot;
    snapshot.state = LockState::running;
    snapshot.tc = Timecode{1, 0, 0, 4};
    snapshot.rate = FrameRate::fps25;
    snapshot.peakDB = -18;
    return snapshot;
}

TEST_F(Observables, LiveClockReportsTheChangedGroupsOncePerEventLoopTurn) {
    LiveClock clock;
    std::vector<LiveClock::Groups> seen;
    QObject::connect(&clock, &LiveClock::changed, [&](LiveClock::Groups groups) { seen.push_back(groups); });

    clock.setSnapshot(running());
    clock.setOutputTC(Timecode{1, 0, 0, 4});
    clock.setOutputRate(FrameRate::fps25);
    // Three setters have run, but no signal may come before the loop turns. The one that follows
    // joins both groups: clock from the snapshot, output from the timecode and rate.
    EXPECT_TRUE(seen.empty());
    testkit::drainEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], LiveClock::Group::clock | LiveClock::Group::output);
    EXPECT_EQ(clock.snapshot(), running());
    EXPECT_EQ(clock.outputTC(), (Timecode{1, 0, 0, 4}));
    EXPECT_EQ(clock.outputRate(), FrameRate::fps25);

    clock.setSnapshot(running());
    clock.setOutputRate(FrameRate::fps25);
    testkit::drainEvents();
    EXPECT_EQ(seen.size(), 1u);  // nothing changed

    // Clearing a rate is a change too, and it reports the output group alone.
    clock.setOutputRate(std::nullopt);
    testkit::drainEvents();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], LiveClock::Groups(LiveClock::Group::output));
}

TEST_F(Observables, LiveStatsReportsOnceForSeveralChangesAndNotForEqualOnes) {
    LiveStats stats;
    int reports = 0;
    QObject::connect(&stats, &LiveStats::changed, [&] { ++reports; });
    EngineSnapshot snapshot = running();
    stats.setSnapshot(snapshot);
    // Two different snapshots in one turn give one report, and the later one, with 10 good frames,
    // is kept.
    snapshot.goodFrames = 10;
    stats.setSnapshot(snapshot);
    testkit::drainEvents();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(stats.snapshot().goodFrames, 10);
    stats.setSnapshot(snapshot);
    testkit::drainEvents();
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace tickwell
