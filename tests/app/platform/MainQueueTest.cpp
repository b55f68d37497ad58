/*
 * Checks that MainQueue carries work from other threads into the Qt event loop, and how it tells
 * the main thread. Tasks run only while testkit::spinUntil handles events on the test's own
 * thread, so the vectors and flags they write need no lock. The fixture supplies the application
 * object; the last test goes without it on purpose.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <thread>
#include <vector>

#include "QtEvents.hpp"
#include "platform/MainQueue.hpp"
#include "TestApplication.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;

struct MainQueueUnderQt : ::testing::Test {
    testkit::TestApplication<> app;
};

TEST_F(MainQueueUnderQt, RunsTasksFromOtherThreadsOnTheMainThreadInOrder) {
    std::vector<int> order;
    std::vector<bool> onMain;
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i) {
            MainQueue::async([&, i] {
                order.push_back(i);
                onMain.push_back(MainQueue::isCurrent());
            });
        }
    });
    // With the poster joined, all three tasks are queued before the loop first turns, so the empty
    // order below is no accident of timing.
    poster.join();
    EXPECT_TRUE(order.empty());  // nothing runs outside the event loop
    ASSERT_TRUE(testkit::spinUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(onMain, (std::vector<bool>{true, true, true}));
}

TEST_F(MainQueueUnderQt, RunsADelayedTaskAfterItsDelay) {
    bool ran = false;
    std::chrono::steady_clock::time_point ranAt;
    // Taken before the task is posted, so the measured time can only be longer than the delay, not
    // shorter.
    const auto posted = std::chrono::steady_clock::now();
    std::thread([&] {
        MainQueue::asyncAfter(30ms, [&] {
            ran = true;
            ranAt = std::chrono::steady_clock::now();
        });
    }).join();
    ASSERT_TRUE(testkit::spinUntil([&] { return ran; }));
    EXPECT_GE(ranAt - posted, 30ms);
}

TEST_F(MainQueueUnderQt, KnowsTheMainThread) {
    EXPECT_TRUE(MainQueue::isCurrent());
    EXPECT_TRUE(MainQueue::isMainThread());
    // Both start out true, so the checks pass only if the thread really got false.
    bool elsewhere = true;
    bool elsewhereMain = true;
    std::thread([&] {
        elsewhere = MainQueue::isCurrent();
        elsewhereMain = MainQueue::isMainThread();
    }).join();
    EXPECT_FALSE(elsewhere);
    EXPECT_FALSE(elsewhereMain);
}

TEST(MainQueue, CountsEveryThreadAsMainWhileNoApplicationExists) {
    bool elsewhere = false;
    std::thread([&] { elsewhere = MainQueue::isMainThread(); }).join();
    EXPECT_TRUE(elsewhere);
    EXPECT_FALSE(MainQueue::isCurrent());
}

}  // namespace
}  // namespace tickwell
