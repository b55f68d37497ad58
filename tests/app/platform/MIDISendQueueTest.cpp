#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/MIDISendQueue.hpp"

namespace tickwell {
namespace {

constexpr double rate = 48000;
constexpr std::uint64_t cycleStart = 1'000'000'000;
constexpr std::uint32_t cycleFrames = 256;

// A sample's host time in the cycle that starts at `start`.
constexpr std::uint64_t at(double sample, std::uint64_t start = cycleStart) {
    return start + static_cast<std::uint64_t>(sample / rate * 1e9);
}

struct Written {
    std::uint32_t offset;
    std::vector<std::uint8_t> bytes;
    friend bool operator==(const Written&, const Written&) = default;
};

std::vector<Written> takeCycle(MIDISendQueue& queue, std::uint64_t start = cycleStart) {
    std::vector<Written> written;
    queue.takeDue({cycleFrames, start, rate}, [&](std::uint32_t offset, std::span<const std::uint8_t> message) {
        written.push_back({offset, {message.begin(), message.end()}});
    });
    return written;
}

bool push(MIDISendQueue& queue, std::vector<std::uint8_t> message, std::uint64_t due) { return queue.push(message, due); }

TEST(MIDISendQueue, WritesEachMessageAtTheFirstSampleAtOrAfterItsDueTime) {
    MIDISendQueue queue;
    ASSERT_TRUE(push(queue, {0xF1, 0x00}, at(10)));
    ASSERT_TRUE(push(queue, {0xF1, 0x10}, at(100.5)));
    ASSERT_TRUE(push(queue, {0xF1, 0x20}, at(255)));
    EXPECT_EQ(takeCycle(queue), (std::vector<Written>{{10, {0xF1, 0x00}}, {101, {0xF1, 0x10}}, {255, {0xF1, 0x20}}}));
}

TEST(MIDISendQueue, KeepsLaterMessagesForTheirOwnCycle) {
    MIDISendQueue queue;
    ASSERT_TRUE(push(queue, {0xF1, 0x30}, at(256 + 40)));
    ASSERT_TRUE(push(queue, {0xF1, 0x40}, at(3 * 256 + 7)));
    EXPECT_TRUE(takeCycle(queue).empty());
    EXPECT_EQ(takeCycle(queue, at(256)), (std::vector<Written>{{40, {0xF1, 0x30}}}));
    EXPECT_TRUE(takeCycle(queue, at(2 * 256)).empty());
    EXPECT_EQ(takeCycle(queue, at(3 * 256)), (std::vector<Written>{{7, {0xF1, 0x40}}}));
}

TEST(MIDISendQueue, SendsLateAndImmediateMessagesAtTheCyclesStart) {
    MIDISendQueue queue;
    ASSERT_TRUE(push(queue, {0xC0, 0x01}, 0));
    ASSERT_TRUE(push(queue, {0xC0, 0x02}, cycleStart - 5'000'000));
    EXPECT_EQ(takeCycle(queue), (std::vector<Written>{{0, {0xC0, 0x01}}, {0, {0xC0, 0x02}}}));
}

TEST(MIDISendQueue, OrdersByDueTimeAndKeepsTheQueuedOrderOfEqualTimes) {
    // A program change "now" queued behind MTC messages due later still goes first, and
    // equal times leave in the order they were queued (a scene before the MTC of its frame).
    MIDISendQueue queue;
    ASSERT_TRUE(push(queue, {0xF1, 0x00}, at(200)));
    ASSERT_TRUE(push(queue, {0xF1, 0x10}, at(250)));
    ASSERT_TRUE(push(queue, {0xC0, 0x05}, 0));
    ASSERT_TRUE(push(queue, {0xC1, 0x06}, at(200)));
    ASSERT_TRUE(push(queue, {0xF1, 0x20}, at(200)));
    EXPECT_EQ(takeCycle(queue), (std::vector<Written>{{0, {0xC0, 0x05}},
                                                      {200, {0xF1, 0x00}},
                                                      {200, {0xC1, 0x06}},
                                                      {200, {0xF1, 0x20}},
                                                      {250, {0xF1, 0x10}}}));
}

TEST(MIDISendQueue, RefusesOverlongMessagesAndAFullQueueUntilACycleTakesSome) {
    MIDISendQueue queue;
    EXPECT_FALSE(push(queue, std::vector<std::uint8_t>(MIDISendQueue::maxMessage + 1, 0xF0), 0));
    EXPECT_TRUE(push(queue, std::vector<std::uint8_t>(MIDISendQueue::maxMessage, 0xF0), at(1000)));
    for (std::size_t i = 1; i < MIDISendQueue::capacity; ++i) ASSERT_TRUE(push(queue, {0xF8}, i < 100 ? 0 : at(1000)));
    EXPECT_FALSE(push(queue, {0xF8}, 0));
    EXPECT_EQ(takeCycle(queue).size(), 99u);
    EXPECT_TRUE(push(queue, {0xF8}, 0));
}

}  // namespace
}  // namespace tickwell
