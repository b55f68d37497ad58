/*
 * Checks how SceneReplies matches what a console answers to the scene last sent. Each test builds
 * its own object, feeds it sends and replies at made-up times, then reads the result from the
 * returned scene and from feedback(). A program change that is an expected first echo returns
 * nothing; a confirming echo or a change made on the console returns the scene, and the copies
 * count tells those two apart. Times are passed in, so no test waits.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "audio/SceneReplies.hpp"

namespace tickwell {
namespace {

constexpr double sentAt = 100.0;

// Scene 5 (program 4) sent on a destination with a reply source.
SceneReplies afterProgramFive() {
    SceneReplies replies;
    replies.sentProgram(5, sentAt, true);
    return replies;
}

TEST(SceneReplies, RecordsWhatWasSentOrRefused) {
    SceneReplies replies;
    EXPECT_FALSE(replies.feedback());
    replies.sentProgram(128, sentAt, false);
    // In order: scene, time, copies, network recall, refused. Each later call replaces the whole
    // record, so no flag of the one before may linger.
    EXPECT_EQ(replies.feedback(), (SceneFeedback{128, sentAt, 0, false, false}));
    replies.refused(129, sentAt + 1);
    EXPECT_EQ(replies.feedback(), (SceneFeedback{129, sentAt + 1, 0, false, true}));
    replies.sentRecall(7, sentAt + 2);
    EXPECT_EQ(replies.feedback(), (SceneFeedback{7, sentAt + 2, 0, true, false}));
    replies.clearFeedback();
    EXPECT_FALSE(replies.feedback());
}

TEST(SceneReplies, TheFirstEchoCountsAndTheSecondConfirmsTheScene) {
    SceneReplies replies = afterProgramFive();
    // Scenes count from 1 and programs from 0, so scene 5 comes back as program 4.
    EXPECT_EQ(replies.programChange(0, 4, sentAt + 0.1), std::nullopt);
    EXPECT_EQ(replies.feedback()->copies, 1);
    EXPECT_EQ(replies.programChange(0, 4, sentAt + 1.49), 5);
    EXPECT_EQ(replies.feedback()->copies, 2);
}

TEST(SceneReplies, CountsEchoesPerChannelAndShowsTheLargestCount) {
    SceneReplies replies = afterProgramFive();
    EXPECT_EQ(replies.programChange(0, 4, sentAt + 0.1), std::nullopt);
    EXPECT_EQ(replies.programChange(3, 4, sentAt + 0.2), std::nullopt);
    // Channels 0 and 3 have one echo each: the largest count is 1, where a sum would give 2 and
    // confirm too early.
    EXPECT_EQ(replies.feedback()->copies, 1);
    EXPECT_EQ(replies.programChange(3, 4, sentAt + 0.3), 5);
    EXPECT_EQ(replies.feedback()->copies, 2);
    // A new program change starts counting afresh.
    replies.sentProgram(5, sentAt + 1, true);
    EXPECT_EQ(replies.programChange(3, 4, sentAt + 1.1), std::nullopt);
    EXPECT_EQ(replies.feedback()->copies, 1);
}

TEST(SceneReplies, AnEchoAfterTheWindowOrAnotherProgramIsAChangeOnTheConsole) {
    SceneReplies late = afterProgramFive();
    // The window excludes its own end: an echo at exactly echoWindow no longer counts.
    EXPECT_EQ(late.programChange(0, 4, sentAt + SceneReplies::echoWindow), 5);
    EXPECT_EQ(late.feedback()->copies, 0);

    SceneReplies other = afterProgramFive();
    EXPECT_EQ(other.programChange(0, 9, sentAt + 0.1), 10);
    EXPECT_EQ(other.feedback()->copies, 0);

    // Nothing awaits echoes after a network recall, a refusal or with the feedback cleared.
    SceneReplies recalled;
    recalled.sentRecall(5, sentAt);
    EXPECT_EQ(recalled.programChange(0, 4, sentAt + 0.1), 5);
    SceneReplies refused = afterProgramFive();
    // The refusal takes the place of the pending scene 5, so its echo is no longer awaited.
    refused.refused(200, sentAt);
    EXPECT_EQ(refused.programChange(0, 4, sentAt + 0.1), 5);
    SceneReplies cleared = afterProgramFive();
    cleared.clearFeedback();
    EXPECT_EQ(cleared.programChange(0, 4, sentAt + 0.1), 5);
}

TEST(SceneReplies, AConsoleReportConfirmsANetworkRecallWithinThreeSeconds) {
    const struct {
        double after;
        std::int64_t scene;
        bool byLink;
        // One matching report counts as 2 copies at once, the same count that two echoes reach.
        int copies;
    } rows[] = {
        {2.9, 7, true, 2},
        {3.1, 7, true, 0},
        {0.5, 8, true, 0},   // another scene
        {0.5, 7, false, 0},  // scenes go out as program changes
    };
    for (const auto& row : rows) {
        SceneReplies replies;
        replies.sentRecall(7, sentAt);
        replies.consoleReport(row.scene, sentAt + row.after, row.byLink);
        EXPECT_EQ(replies.feedback()->copies, row.copies) << row.after << " s, scene " << row.scene;
    }
}

TEST(SceneReplies, FindsProgramChangesOnlyAsAStatusByteWithItsDataByte) {
    const struct {
        std::vector<std::uint8_t> bytes;
        // Channel and program, in the order found. The channel is the status byte's low four bits:
        // 0xC3 0x04 gives {3, 4}.
        std::vector<std::pair<int, int>> found;
    } rows[] = {
        {{0xC0, 0x00}, {{0, 0}}},
        {{0xCF, 0x7F}, {{15, 127}}},
        {{0xC3, 0x04, 0xC3, 0x05}, {{3, 4}, {3, 5}}},
        {{0xF1, 0x20, 0xC2, 0x10, 0x90, 0x40, 0x7F}, {{2, 16}}},
        {{0xC0, 0x80}, {}},        // no data byte
        {{0xC0}, {}},              // cut short
        {{0xC0, 0x01, 0x02}, {{0, 1}}},  // no running status
        {{0xB0, 0x00, 0x01}, {}},
    };
    for (const auto& row : rows) {
        std::vector<std::pair<int, int>> found;
        SceneReplies::forEachProgramChange(row.bytes, [&](int channel, int program) { found.emplace_back(channel, program); });
        EXPECT_EQ(found, row.found);
    }
}

}  // namespace
}  // namespace tickwell
