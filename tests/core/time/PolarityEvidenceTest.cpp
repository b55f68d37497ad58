#include <gtest/gtest.h>

#include <numeric>

#include "time/LTCRenderer.hpp"
#include "time/PolarityEvidence.hpp"

namespace tickwell {
namespace {

// Code without the polarity bit must never pass for code with it, or a jump in it would wait for
// words whose ones are even. Every word of a day at each rate, with user bits that add no ones
// and with user bits that add an odd number.
TEST(PolarityEvidence, CodeWithoutTheBitNeverShowsIt) {
    for (const FrameRate rate : {FrameRate::fps24, FrameRate::fps25, FrameRate::fps2997df, FrameRate::fps30}) {
        for (const int userOnes : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << rate.label() << " with " << userOnes << " user bit set");
            PolarityEvidence evidence;
            Timecode tc{0, 0, 0, 0};
            LTCWord word;
            for (std::int64_t n = 0; n < rate.framesPerDay(); ++n, tc = tc.next(rate)) {
                LTCRenderer::writeFields(word, tc, rate);
                evidence.note((std::accumulate(word.begin(), word.end(), 0) + userOnes) % 2 == 0);
                ASSERT_FALSE(evidence.shown()) << tc.text(rate.isDrop());
            }
        }
    }
}

TEST(PolarityEvidence, ShowsTheBitAfterFourEvenWordsAndKeepsItThroughAnOddWordNowAndThen) {
    PolarityEvidence evidence;
    for (int i = 0; i < 3; ++i) evidence.note(true);
    EXPECT_FALSE(evidence.shown());
    evidence.note(true);
    EXPECT_TRUE(evidence.shown());

    for (int i = 0; i < 12; ++i) evidence.note(true);
    // A word that noise damaged outside its time fields, one in five.
    for (int i = 0; i < 100; ++i) {
        evidence.note(i % 5 != 0);
        ASSERT_TRUE(evidence.shown()) << i;
    }
    // Odd words close together: code without the bit after all.
    for (int i = 0; i < 4; ++i) evidence.note(false);
    EXPECT_FALSE(evidence.shown());

    for (int i = 0; i < 16; ++i) evidence.note(true);
    evidence.reset();
    EXPECT_FALSE(evidence.shown());
}

}  // namespace
}  // namespace tickwell
