#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "HeapCounter.hpp"
#include "platform/HandOffQueue.hpp"

namespace tickwell {
namespace {

TEST(HandOffQueue, HandsValuesOverInOrderAndRefusesWhatDoesNotFit) {
    HandOffQueue<int, 4> queue;
    for (int value = 1; value <= 4; ++value) EXPECT_TRUE(queue.push(value));
    EXPECT_FALSE(queue.push(5));
    EXPECT_EQ(queue.pop(), 1);
    EXPECT_TRUE(queue.push(5));
    for (int value = 2; value <= 5; ++value) EXPECT_EQ(queue.pop(), value);
    EXPECT_EQ(queue.pop(), std::nullopt);
    // Round and round the ring.
    for (int value = 0; value < 100; ++value) {
        ASSERT_TRUE(queue.push(value));
        ASSERT_EQ(queue.pop(), value);
    }
}

// What a value holds is let go of by the consumer: a producer that hands over into a cell emptied
// before never frees, and a refused value stays with the producer.
TEST(HandOffQueue, TheConsumerLetsGoOfWhatValuesHoldAndAProducerNeverFrees) {
    HandOffQueue<std::shared_ptr<int>, 2> queue;
    auto first = std::make_shared<int>(1);
    const std::weak_ptr<int> watch = first;
    ASSERT_TRUE(queue.push(std::move(first)));
    std::optional<std::shared_ptr<int>> taken = queue.pop();
    ASSERT_TRUE(taken);
    taken.reset();
    EXPECT_TRUE(watch.expired()) << "the emptied cell still holds the value";

    auto second = std::make_shared<int>(2);
    auto third = std::make_shared<int>(3);
    auto fourth = std::make_shared<int>(4);
    {
        const testkit::HeapCounter counter;
        ASSERT_TRUE(queue.push(std::move(second)));
        ASSERT_TRUE(queue.push(std::move(third)));
        EXPECT_FALSE(queue.push(std::move(fourth)));
    }
    EXPECT_EQ(testkit::HeapCounter::allocations(), 0);
    EXPECT_EQ(testkit::HeapCounter::frees(), 0);
    ASSERT_TRUE(fourth);
    EXPECT_EQ(*fourth, 4);
}

// Several producers at once: the consumer gets every value once, each producer's in its order.
TEST(HandOffQueue, TakesEveryValueOfSeveralProducersOnceInEachProducersOrder) {
    constexpr int producers = 4;
    constexpr int each = 20000;
    HandOffQueue<std::pair<int, int>, 64> queue;
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&queue, p] {
            for (int n = 0; n < each; ++n) {
                while (!queue.push({p, n})) std::this_thread::yield();
            }
        });
    }
    std::vector<int> next(producers, 0);
    int received = 0;
    while (received < producers * each) {
        const auto value = queue.pop();
        if (!value) {
            std::this_thread::yield();
            continue;
        }
        ASSERT_EQ(value->second, next[static_cast<std::size_t>(value->first)]) << "producer " << value->first;
        ++next[static_cast<std::size_t>(value->first)];
        ++received;
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(queue.pop(), std::nullopt);
}

}  // namespace
}  // namespace tickwell
