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

std::vector<Written> takeCycle(MIDISendQueue& queue, std::uint64_t start = cycleStart, std::uint32_t frameTime = 0) {
    std::vector<Written> written;
    queue.takeDue({cycleFrames, start, rate, frameTime}, [&](std::uint32_t offset, std::span<const std::uint8_t> message) {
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

// JACK's estimate of a cycle's host time drifts from its samples under load: a message that
// knows its frame goes at that frame, whatever its host time says.
TEST(MIDISendQueue, PlacesAMessageWithAFrameTimeAtThatFrame) {
    constexpr std::uint32_t wrapped = 0xFFFF'FF00;  // the cycle's frame time, 256 before the wrap
    const struct {
        const char* name;
        std::uint32_t cycleFrame;
        double hostSample;  // where the host time alone would place it
        std::uint32_t frame;
        std::vector<Written> first;   // written in the cycle
        std::vector<Written> second;  // written in the next one
    } rows[] = {
        {"host time 30 samples early", 48000, 70, 48100, {{100, {0xF1, 0x00}}}, {}},
        {"host time 30 samples late", 48000, 130, 48100, {{100, {0xF1, 0x00}}}, {}},
        {"host time in this cycle, frame in the next", 48000, 250, 48000 + 260, {}, {{4, {0xF1, 0x00}}}},
        {"frame already past", 48000, 10, 47000, {{0, {0xF1, 0x00}}}, {}},
        {"frame times wrapping within the cycle", wrapped, 200, 40, {}, {{40, {0xF1, 0x00}}}},
        {"frame just before the wrap", wrapped, 100, wrapped + 100, {{100, {0xF1, 0x00}}}, {}},
    };
    for (const auto& row : rows) {
        MIDISendQueue queue;
        ASSERT_TRUE(queue.push(std::vector<std::uint8_t>{0xF1, 0x00}, at(row.hostSample), row.frame));
        EXPECT_EQ(takeCycle(queue, cycleStart, row.cycleFrame), row.first) << row.name;
        EXPECT_EQ(takeCycle(queue, at(256), row.cycleFrame + cycleFrames), row.second) << row.name;
    }
}

TEST(MIDISendQueue, NeverWritesAnOffsetBelowTheOneBeforeIt) {
    // Held in host-time order, a message placed by its frame may fall before the one ahead.
    MIDISendQueue queue;
    ASSERT_TRUE(push(queue, {0xC0, 0x01}, at(100)));
    ASSERT_TRUE(queue.push(std::vector<std::uint8_t>{0xF1, 0x10}, at(101), 1000 + 98));
    ASSERT_TRUE(queue.push(std::vector<std::uint8_t>{0xF1, 0x20}, at(180), 1000 + 170));
    EXPECT_EQ(takeCycle(queue, cycleStart, 1000),
              (std::vector<Written>{{100, {0xC0, 0x01}}, {100, {0xF1, 0x10}}, {170, {0xF1, 0x20}}}));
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
