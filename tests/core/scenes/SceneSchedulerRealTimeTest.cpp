/*
 * Runs the scheduler through its ticks and controls while a heap counter is alive, then checks
 * that nothing was allocated or freed. Tables and drivers are built before the counter starts,
 * because that setup uses the heap. The checks come after the counter's scope and read totals that
 * outlive it.
 */
#include <gtest/gtest.h>

#include "HeapCounter.hpp"
#include "SceneRows.hpp"
#include "SchedulerDriver.hpp"

namespace tickwell {
namespace {

using testkit::extra;
using testkit::HeapCounter;
using testkit::row;
using testkit::SchedulerDriver;

TEST(SceneSchedulerRealTime, TicksPollsAndFeedbackNeitherAllocateNorFree) {
    SceneCue delayed = row({10, 0, 2, 0}, 2, "Verse");
    delayed.delay = 1;
    SceneCue repeated = row({10, 0, 0, 0}, 1, "A name long enough to live on the heap, not in the string");
    repeated.moreTimes = {extra({10, 0, 4, 0}), extra({10, 0, 6, 0}, 1)};
    SchedulerDriver driver({repeated, delayed, row({10, 0, 9, 0}, 3)});

    int sent = 0;
    {
        const HeapCounter counter;
        Timecode tc{9, 59, 59, 0};
        // Twelve seconds at 25 fps, with the clock following the frame number. Five sends come
        // out: 10:00:00 at frame 25, 10:00:02 through poll at frame 100, 10:00:04 at 125, 10:00:06
        // through poll at 200 and 10:00:09 at 250.
        for (int frame = 0; frame < 25 * 12; ++frame, tc = tc.next(FrameRate::fps25)) {
            driver.now = frame / 25.0;
            if (driver.frame(tc)) ++sent;
            if (driver.poll()) ++sent;
            // Must follow the poll that sends scene 2 on this same frame, because a report of
            // scene 5 before it would drop the waiting firing.
            if (frame == 100) driver.scheduler.setConsoleScene(5);
        }
        driver.flywheel({10, 0, 20, 0});
        driver.frame({10, 0, 20, 1});
        driver.reverse({10, 0, 20, 0});
        driver.restart({10, 0, 5, 0});
        const SceneFiring catchUp = driver.status().catchUp;
        driver.scheduler.requeue(catchUp);
        driver.scheduler.cancelPending();
        driver.scheduler.setArmed(false);
        driver.scheduler.setArmed(true);
    }
    EXPECT_EQ(sent, 5);
    EXPECT_EQ(HeapCounter::allocations(), 0);
    EXPECT_EQ(HeapCounter::frees(), 0);
}

TEST(SceneSchedulerRealTime, ReplacingAFiringFromAnEarlierTableFreesNothingOnTheAudioThread) {
    std::vector<SceneCue> table{row({10, 0, 0, 0}, 1, "The first table's row, with a long heap-held name")};
    SchedulerDriver driver(table);
    driver.frame({9, 59, 59, 24});
    ASSERT_TRUE(driver.frame({10, 0, 0, 0}));
    driver.scheduler.markSent(table[0]);

    // The table changes: `lastSent` still points into rows the scheduler no longer fires.
    table.push_back(row({10, 0, 1, 0}, 2));
    driver.scheduler.setCues(table);
    // The row already sent leaves the table here, so the tick below can pass only the 10:00:01
    // row.
    driver.scheduler.setCues(std::span(table).subspan(1));

    SceneFiring sent;
    {
        const HeapCounter counter;
        sent = driver.frame({10, 0, 1, 0});  // replaces `lastSent`: the old rows' last holder
        driver.scheduler.requeue(sent);      // and the firing marked by hand
    }
    EXPECT_EQ(sent->scene, 2);
    EXPECT_EQ(HeapCounter::allocations(), 0);
    EXPECT_EQ(HeapCounter::frees(), 0);
}

}  // namespace
}  // namespace tickwell
