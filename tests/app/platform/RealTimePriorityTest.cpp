#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <thread>

#include "platform/RealTimePriority.hpp"

namespace tickwell {
namespace {

// Raised where the system allows it; elsewhere the thread keeps the scheduling it had.
TEST(RealTimePriority, RaisesTheThreadToFifoOrLeavesItAsItWas) {
    std::thread([] {
        int before = -1;
        sched_param param{};
        ASSERT_EQ(pthread_getschedparam(pthread_self(), &before, &param), 0);
        const bool raised = RealTimePriority::raiseCurrentThread(RealTimePriority::belowAudio);
        int after = -1;
        ASSERT_EQ(pthread_getschedparam(pthread_self(), &after, &param), 0);
        if (raised) {
            EXPECT_EQ(after, SCHED_FIFO);
            EXPECT_EQ(param.sched_priority, RealTimePriority::belowAudio);
        } else {
            EXPECT_EQ(after, before);
        }
    }).join();
}

}  // namespace
}  // namespace tickwell
