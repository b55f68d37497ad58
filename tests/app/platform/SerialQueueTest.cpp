/*
 * Exercises SerialQueue's promises: tasks run one at a time on one named thread, delayed and
 * repeating work keeps its deadlines, and cancelling or destroying ends it. Tests post work that
 * writes to a Log or an atomic counter, then wait with an empty sync, which comes behind the work
 * already due, or poll with eventually. Weak pointers show when a task's captures are released.
 * The doorbell tests hold the queue busy with HeldQueue, so that several rings or tasks pile up
 * before it runs on.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Eventually.hpp"
#include "HeapCounter.hpp"
#include "HeldQueue.hpp"
#include "platform/SerialQueue.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::eventually;

// Appends from the queue's thread; read after a sync.
struct Log {
    std::mutex mutex;
    std::vector<int> order;
    void add(int value) {
        std::lock_guard guard(mutex);
        order.push_back(value);
    }
    std::vector<int> get() {
        std::lock_guard guard(mutex);
        return order;
    }
};

// Lets `queue` run on for `period`; returns once the queue has got that far.
void letRun(SerialQueue& queue, std::chrono::milliseconds period) {
    // The task writes to this local, so the wait below also keeps it alive until the task has run.
    std::atomic<bool> reached = false;
    queue.asyncAfter(period, [&] { reached = true; });
    ASSERT_TRUE(eventually([&] { return reached.load(); }));
}

TEST(SerialQueue, RunsTasksOneAtATimeInOrderOnItsNamedThread) {
    SerialQueue queue("tallowbrook.lv1link");
    Log log;
    std::atomic<int> running = 0;
    std::atomic<bool> overlapped = false;
    for (int i = 0; i < 50; ++i) {
        queue.async([&, i] {
            // fetch_add returns the count before it, so anything but 0 means that another task was
            // between its add and its subtract.
            if (running.fetch_add(1) != 0) overlapped = true;
            log.add(i);
            running.fetch_sub(1);
        });
    }
    char name[16] = {};
    bool current = false;
    // Queued behind the 50 tasks, so once it returns the log is complete and the locals it filled
    // can be read.
    queue.sync([&] {
        pthread_getname_np(pthread_self(), name, sizeof name);
        current = queue.isCurrent();
    });

    std::vector<int> expected(50);
    for (int i = 0; i < 50; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(log.get(), expected);
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(queue.label(), "tallowbrook.lv1link");
    EXPECT_STREQ(name, "tallowbrook.lv1");
    EXPECT_TRUE(current);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueue, RunsDelayedTasksByDeadlineAndNotBeforeIt) {
    SerialQueue queue("tickwell.test");
    Log log;
    const auto posted = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point ranLast;
    // Posted latest deadline first, so running in the order of posting would log 3, 2, 1.
    queue.asyncAfter(60ms, [&] {
        log.add(3);
        ranLast = std::chrono::steady_clock::now();
    });
    queue.asyncAfter(20ms, [&] { log.add(2); });
    queue.async([&] { log.add(1); });

    ASSERT_TRUE(eventually([&] { return log.get().size() == 3; }));
    EXPECT_EQ(log.get(), (std::vector<int>{1, 2, 3}));
    // The last task logs its 3 before it sets ranLast, so the wait above can end while it still
    // runs. This sync lets it finish.
    queue.sync([] {});
    EXPECT_GE(ranLast - posted, 60ms);
}

TEST(SerialQueue, SyncFromTheQueueItselfRunsAtOnce) {
    SerialQueue queue("tickwell.test");
    Log log;
    queue.sync([&] {
        // Runs inside the outer task. Queued behind it instead, it would wait for a task that is
        // itself waiting, and neither would end.
        queue.sync([&] { log.add(1); });
        log.add(2);
    });
    EXPECT_EQ(log.get(), (std::vector<int>{1, 2}));
}

// Each sync's waiting state lives on its caller's stack and goes away as soon as it returns;
// the queue must be done with it by then (ThreadSanitizer sees it otherwise).
TEST(SerialQueue, SyncFromManyThreadsAtOnceRunsEveryTaskOnce) {
    SerialQueue queue("tickwell.test");
    constexpr int threads = 4;
    constexpr int syncsPerThread = 2000;
    int runs = 0;  // only touched on the queue
    std::vector<std::thread> callers;
    for (int t = 0; t < threads; ++t) {
        callers.emplace_back([&] {
            for (int i = 0; i < syncsPerThread; ++i) queue.sync([&] { ++runs; });
        });
    }
    for (std::thread& caller : callers) caller.join();
    queue.sync([] {});
    EXPECT_EQ(runs, threads * syncsPerThread);
}

TEST(SerialQueue, TimerRepeatsUntilCancelled) {
    SerialQueue queue("tickwell.test");
    std::atomic<int> runs = 0;
    SerialQueue::Timer timer = queue.every(5ms, [&] { ++runs; });
    ASSERT_TRUE(eventually([&] { return runs >= 5; }));

    timer.cancel();
    // Can be read right after cancel because no run is in progress or still to come by then.
    const int atCancel = runs;
    letRun(queue, 40ms);  // several more periods
    EXPECT_EQ(runs, atCancel);
}

TEST(SerialQueue, CancelWaitsForARunInProgress) {
    SerialQueue queue("tickwell.test");
    std::atomic<bool> started = false;
    std::atomic<bool> finished = false;
    SerialQueue::Timer timer = queue.every(1ms, [&] {
        started = true;
        // Long enough for cancel to arrive in the middle of the run; returning early, it would
        // find finished still false.
        std::this_thread::sleep_for(30ms);
        finished = true;
    });
    ASSERT_TRUE(eventually([&] { return started.load(); }));
    timer.cancel();
    EXPECT_TRUE(finished);
}

TEST(SerialQueue, TimerCanCancelItselfAndReleasesItsTask) {
    SerialQueue queue("tickwell.test");
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    std::atomic<int> runs = 0;
    SerialQueue::Timer timer;
    // Made on the queue, so that its first run cannot read the handle while it is assigned.
    queue.sync([&] {
        // The copy of captured makes the task an owner. After the reset below it is the only one,
        // so watch expires just when the queue lets go of the task.
        timer = queue.every(1ms, [&, captured] {
            // Called from within the run it would otherwise wait for, so here cancel must return
            // without waiting.
            if (++runs == 3) timer.cancel();
        });
    });
    captured.reset();
    ASSERT_TRUE(eventually([&] { return watch.expired(); }));
    queue.sync([] {});  // the queue is done with the handle before it goes
    EXPECT_EQ(runs, 3);
}

TEST(SerialQueue, DroppingTheTimerHandleCancelsIt) {
    SerialQueue queue("tickwell.test");
    std::atomic<int> runs = 0;
    { SerialQueue::Timer timer = queue.every(1ms, [&] { ++runs; }); }
    // How many runs came before the drop is left open; what counts is that none follows.
    const int atDrop = runs;
    letRun(queue, 20ms);
    EXPECT_EQ(runs, atDrop);
}

TEST(SerialQueue, ShutdownRunsWhatIsDueAndDropsDelayedWork) {
    auto delayed = std::make_shared<int>(0);
    std::weak_ptr<int> watch = delayed;
    std::atomic<int> due = 0;
    std::atomic<int> lateRuns = 0;
    const auto before = std::chrono::steady_clock::now();
    {
        SerialQueue queue("tickwell.test");
        // The sleep keeps this task busy while the block ends, so the one behind it is still
        // waiting when the queue is destroyed and must run all the same.
        queue.async([&] {
            std::this_thread::sleep_for(10ms);
            ++due;
        });
        queue.async([&] { ++due; });
        queue.asyncAfter(1h, [&, delayed] { ++lateRuns; });
        // Declared after the queue, so its handle is destroyed, and the timer cancelled, before
        // the queue shuts down.
        SerialQueue::Timer timer = queue.every(1h, [&] { ++lateRuns; });
        delayed.reset();
    }
    EXPECT_EQ(due, 2);
    EXPECT_EQ(lateRuns, 0);
    EXPECT_TRUE(watch.expired());
    // Far below the hour of the delayed work: the destructor must not wait for it.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
}

TEST(SerialQueue, TimerHandleOutlivingItsQueueStillReleasesItsTask) {
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    SerialQueue::Timer timer;
    {
        SerialQueue queue("tickwell.test");
        timer = queue.every(1h, [captured] {});
    }
    // The task may be released when the queue ends or when the handle is cancelled; watch is
    // checked only after both.
    captured.reset();
    timer.cancel();
    EXPECT_TRUE(watch.expired());
}

// A real-time thread rings: the ring neither allocates nor frees, the rings that come before the
// task runs are answered by one run, and a ring after it runs the task again.
TEST(SerialQueueDoorbell, RunsItsTaskOnceForTheRingsBeforeItAndAllocatesNothingToRing) {
    SerialQueue queue("tickwell.test");
    std::atomic<int> runs = 0;
    // Starts true and is only ever cleared, so a single run on another thread is enough to fail
    // the test.
    std::atomic<bool> onQueue = true;
    SerialQueue::Doorbell bell = queue.doorbell([&] {
        ++runs;
        if (!queue.isCurrent()) onQueue = false;
    });
    testkit::HeldQueue held(queue);
    std::thread ringer([&] {
        const testkit::HeapCounter counter;
        for (int i = 0; i < 5; ++i) bell.ring();
        EXPECT_EQ(testkit::HeapCounter::allocations(), 0);
        EXPECT_EQ(testkit::HeapCounter::frees(), 0);
    });
    ringer.join();
    held.release();
    // A ring goes before work already due, so this sync returns after the bell's run and the count
    // is final.
    queue.sync([] {});
    EXPECT_EQ(runs, 1);
    bell.ring();
    ASSERT_TRUE(eventually([&] { return runs == 2; }));
    EXPECT_TRUE(onQueue);
}

// A ring wakes a queue that sleeps until its next timer, and goes before the work already due.
TEST(SerialQueueDoorbell, ARingWakesASleepingQueueAndGoesFirst) {
    SerialQueue queue("tickwell.test");
    Log log;
    SerialQueue::Doorbell bell = queue.doorbell([&] { log.add(0); });
    queue.asyncAfter(1h, [&] { log.add(9); });
    bell.ring();
    ASSERT_TRUE(eventually([&] { return log.get() == std::vector<int>{0}; }));

    testkit::HeldQueue held(queue);
    // Queued before the ring, yet logged after it: the first 0 is from the ring above, then the
    // second ring adds 0 before this adds 1.
    queue.async([&] { log.add(1); });
    bell.ring();
    held.release();
    queue.sync([] {});
    EXPECT_EQ(log.get(), (std::vector<int>{0, 0, 1}));
}

TEST(SerialQueueDoorbell, CancelWaitsForARunInProgressAndEndsTheRuns) {
    SerialQueue queue("tickwell.test");
    std::atomic<bool> started = false;
    std::atomic<bool> finished = false;
    std::atomic<int> runs = 0;
    SerialQueue::Doorbell bell = queue.doorbell([&] {
        ++runs;
        started = true;
        std::this_thread::sleep_for(30ms);
        finished = true;
    });
    bell.ring();
    ASSERT_TRUE(eventually([&] { return started.load(); }));
    // Arrives during the 30 ms sleep, so finished is true below only if cancel waited for the run.
    bell.cancel();
    EXPECT_TRUE(finished);
    bell.ring();  // a cancelled bell rings nothing
    queue.sync([] {});
    EXPECT_EQ(runs, 1);
}

TEST(SerialQueueDoorbell, ABellOutlivingItsQueueStillRingsHarmlesslyAndReleasesItsTask) {
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    // Declared outside the block so that it outlives the queue; the ring and the cancel below then
    // work on a bell whose queue is gone.
    SerialQueue::Doorbell bell;
    {
        SerialQueue queue("tickwell.test");
        bell = queue.doorbell([captured] {});
    }
    captured.reset();
    bell.ring();
    bell.cancel();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace tickwell
