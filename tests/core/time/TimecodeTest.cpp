/*
 * Checks Timecode arithmetic from three sides: stepping to neighbouring labels, converting labels
 * to and from frame counts, and reading or writing text and JSON. Hand-picked rows pin the
 * boundaries, then a walk over a whole day at each rate ties stepping and counting together. The
 * tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "time/Timecode.hpp"

namespace tickwell {
namespace {

struct StepRow {
    FrameRate rate;
    Timecode from;
    Timecode next;
};

// Each row is a pair of neighbours: `next` steps from→next and `previous` steps back.
TEST(Timecode, StepsAcrossSecondsMinutesHoursAndDropFrameMinutes) {
    // In the drop-frame rows a new minute starts at frame 2, because labels 0 and 1 are skipped,
    // except in minutes divisible by ten: 00:09:59:29 is followed by 00:10:00:00.
    const StepRow rows[] = {
        {FrameRate::fps30, {23, 59, 59, 29}, {0, 0, 0, 0}},
        {FrameRate::fps25, {23, 59, 59, 24}, {0, 0, 0, 0}},
        {FrameRate::fps25, {0, 0, 0, 3}, {0, 0, 0, 4}},
        {FrameRate::fps24, {1, 59, 59, 23}, {2, 0, 0, 0}},
        {FrameRate::fps23976, {0, 0, 0, 23}, {0, 0, 1, 0}},
        {FrameRate::fps2997, {0, 0, 59, 29}, {0, 1, 0, 0}},
        {FrameRate::fps2997df, {0, 0, 59, 29}, {0, 1, 0, 2}},
        {FrameRate::fps2997df, {0, 9, 59, 29}, {0, 10, 0, 0}},
        {FrameRate::fps2997df, {0, 1, 0, 2}, {0, 1, 0, 3}},
        {FrameRate::fps2997df, {23, 59, 59, 29}, {0, 0, 0, 0}},
        {FrameRate::fps2997df, {12, 34, 59, 29}, {12, 35, 0, 2}},
    };
    for (const StepRow& row : rows) {
        SCOPED_TRACE(row.from.text(row.rate.isDrop()) + " at " + std::string(row.rate.label()));
        EXPECT_EQ(row.from.next(row.rate), row.next);
        EXPECT_EQ(row.next.previous(row.rate), row.from);
    }
}

TEST(Timecode, WrapsStoredHoursOutsideTheDay) {
    // An hour outside the day counts as 0 and is not reduced modulo 24, which would give
    // 01:00:00:01 here. The extra parentheses keep the macro from splitting its arguments at the
    // commas inside the braces.
    EXPECT_EQ((Timecode{25, 0, 0, 0}.next(FrameRate::fps25)), (Timecode{0, 0, 0, 1}));
    EXPECT_EQ((Timecode{-3, 0, 0, 0}.previous(FrameRate::fps25)), (Timecode{23, 59, 59, 24}));
}

TEST(Timecode, PrintsWithColonOrSemicolonBeforeFrames) {
    EXPECT_EQ((Timecode{1, 2, 3, 4}.text(false)), "01:02:03:04");
    EXPECT_EQ((Timecode{1, 2, 3, 4}.text(true)), "01:02:03;04");
    EXPECT_EQ((Timecode{23, 59, 59, 29}.text(false)), "23:59:59:29");
}

TEST(Timecode, CountsFramesWithDropFrameLabelsSkipped) {
    // Nine of every ten minutes skip two labels, so ten minutes hold 18000 - 18 = 17982 frames and
    // a day holds 2589408, the last being number 2589407.
    EXPECT_EQ((Timecode{23, 59, 59, 29}.frameNumber(FrameRate::fps2997df)), 2589407);
    EXPECT_EQ((Timecode{0, 1, 0, 2}.frameNumber(FrameRate::fps2997df)), 1800);
    EXPECT_EQ((Timecode{0, 10, 0, 0}.frameNumber(FrameRate::fps2997df)), 17982);
    EXPECT_EQ((Timecode{1, 0, 0, 0}.frameNumber(FrameRate::fps25)), 90000);
    EXPECT_EQ(Timecode::fromFrameNumber(2589408, FrameRate::fps2997df), (Timecode{0, 0, 0, 0}));
    EXPECT_EQ(Timecode::fromFrameNumber(1800, FrameRate::fps2997df), (Timecode{0, 1, 0, 2}));
    // Counts outside the day wrap both ways: -1 is the last frame, and three full days plus 25
    // frames at 25 fps is one second.
    EXPECT_EQ(Timecode::fromFrameNumber(-1, FrameRate::fps25), (Timecode{23, 59, 59, 24}));
    EXPECT_EQ(Timecode::fromFrameNumber(-1, FrameRate::fps2997df), (Timecode{23, 59, 59, 29}));
    EXPECT_EQ(Timecode::fromFrameNumber(2160000 * 3 + 25, FrameRate::fps25), (Timecode{0, 0, 1, 0}));
}

// Walking the whole day label by label checks stepping and counting against each other:
// every valid label is reached once, in order, and maps to its own frame count.
TEST(Timecode, FrameCountIsTheInverseOfTheLabelOnEveryLabelOfEveryRate) {
    for (FrameRate rate : FrameRate::allCases) {
        SCOPED_TRACE(std::string(rate.label()));
        Timecode tc{0, 0, 0, 0};
        const int day = rate.framesPerDay();
        for (int n = 0; n < day; ++n) {
            // ASSERT stops at the first mismatch; with EXPECT, one bad step could report a failure
            // for every remaining frame of the day.
            ASSERT_EQ(tc.frameNumber(rate), n) << tc.text(rate.isDrop());
            ASSERT_EQ(Timecode::fromFrameNumber(n, rate), tc);
            tc = tc.next(rate);
        }
        EXPECT_EQ(tc, (Timecode{0, 0, 0, 0}));
    }
}

TEST(Timecode, StoresAsAnObjectOfFourIntegers) {
    const nlohmann::json json = Timecode{1, 2, 3, 4};
    EXPECT_EQ(json, nlohmann::json::parse(R"({"h":1,"m":2,"s":3,"f":4})"));
    EXPECT_EQ(json.get<Timecode>(), (Timecode{1, 2, 3, 4}));
}

TEST(Timecode, RefusesStoredFormsWithMissingOrNonIntegerFields) {
    // The last entry's hour is 2^32 + 10, which would pass as 10 if it were cut to 32 bits, so the
    // range must be checked before narrowing.
    for (const char* text : {R"({"h":1,"m":2,"s":3})", R"({"h":1,"m":2,"s":3,"f":"4"})",
                             R"({"h":1,"m":2,"s":3,"f":4.5})", R"({"h":1,"m":2,"s":3,"f":null})", "[1,2,3,4]",
                             R"({"h":4294967306,"m":2,"s":3,"f":4})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(nlohmann::json::parse(text).get<Timecode>(), nlohmann::json::exception);
    }
}

}  // namespace
}  // namespace tickwell
