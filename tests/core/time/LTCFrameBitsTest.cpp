/*
 * Checks the 80 bits built for a single timecode word, without rendering audio: first against
 * patterns worked out by hand, then against the bits libltc builds for the same label and rate.
 * Unlike the test signal of the encoder, these words carry a polarity correction bit that keeps
 * their count of ones even.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "LibLTC.hpp"
#include "time/LTCRenderer.hpp"

namespace tickwell {
namespace {

// The range is not checked, so first + count must stay within the word.
std::vector<int> bitsAt(const LTCWord& word, int first, int count) {
    return {word.begin() + first, word.begin() + first + count};
}

int ones(const LTCWord& word) { return std::accumulate(word.begin(), word.end(), 0); }

TEST(LTCRenderer, LaysOutTheTimeFieldsLeastSignificantBitFirst) {
    const LTCWord word = LTCRenderer::frameBits({1, 2, 3, 4}, FrameRate::fps25);
    EXPECT_EQ(bitsAt(word, 0, 4), (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(bitsAt(word, 8, 2), (std::vector<int>{0, 0}));
    EXPECT_EQ(bitsAt(word, 16, 4), (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(bitsAt(word, 32, 4), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(bitsAt(word, 48, 4), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(bitsAt(word, 64, 16), (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1}));
    // The fields hold 1 + 2 + 1 + 1 ones and the sync word 13, which makes 18. The total therefore
    // also proves that the bits not compared above are 0, and being even it needs no polarity bit.
    EXPECT_EQ(ones(word), 18);
    EXPECT_EQ(word[27], 0);
    EXPECT_EQ(word[59], 0);
}

// At 25 fps, 1:02:03:05 has 19 ones, so bit 59 is set; at 30 fps the same count sets bit 27. The
// drop-frame flag in bit 10 counts too: it turns the 18 ones of frame 4 into 19 and the 19 of
// frame 5 into 20.
TEST(LTCRenderer, SetsThePolarityBitOfItsRateWhenTheOnesAreOdd) {
    struct Row {
        Timecode tc;
        FrameRate rate;
        int bit10, bit27, bit59;
    };
    const Row rows[] = {
        {{1, 2, 3, 5}, FrameRate::fps25, 0, 0, 1},
        {{1, 2, 3, 5}, FrameRate::fps30, 0, 1, 0},
        {{1, 2, 3, 4}, FrameRate::fps2997df, 1, 1, 0},
        {{1, 2, 3, 5}, FrameRate::fps2997df, 1, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tc.text(false) + " at " + std::string(row.rate.label()));
        const LTCWord word = LTCRenderer::frameBits(row.tc, row.rate);
        EXPECT_EQ(word[10], row.bit10);
        EXPECT_EQ(word[27], row.bit27);
        EXPECT_EQ(word[59], row.bit59);
        EXPECT_EQ(ones(word) % 2, 0);
    }
}

// 3000 labels last at least 100 seconds, so each rate passes from 22:58:57 through minute 59 into
// hour 23.
TEST(LTCRenderer, AgreesWithLibLTCOnEveryRate) {
    for (FrameRate rate : FrameRate::allCases) {
        SCOPED_TRACE(std::string(rate.label()));
        Timecode tc{22, 58, 57, 0};
        for (int i = 0; i < 3000; ++i) {
            ASSERT_EQ(LTCRenderer::frameBits(tc, rate), testkit::LibLTC::frameBits(tc, rate)) << tc.text(rate.isDrop());
            tc = tc.next(rate);
        }
    }
}

}  // namespace
}  // namespace tickwell
