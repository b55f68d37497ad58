/*
 * Renders linear timecode as audio at 48 kHz and checks it either directly on the samples or by
 * reading it back, with the project's own decoder or with libltc as an independent reader. An
 * encoder carries its position inside the current word and its next label from one render call to
 * the next, so buffers may end anywhere in a word and must be joined in call order before
 * decoding. The direction is set before the first render, while a jump comes between two renders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "LibLTC.hpp"
#include "time/LTCDecoder.hpp"
#include "time/LTCEncoder.hpp"

namespace tickwell {
namespace {

// The assertion sits in a lambda, so a failure leaves only that callback: an event that is not a
// frame fails the test and is not collected, while the frames around it are still returned.
std::vector<LTCFrame> decode(const std::vector<float>& audio, double sampleRate) {
    LTCDecoder decoder(sampleRate);
    std::vector<LTCFrame> frames;
    decoder.process(audio, [&](const LTCEvent& e) {
        ASSERT_TRUE(e.isFrame());
        frames.push_back(e.frame);
    });
    return frames;
}

// At 25 fps a word lasts 48000 / 25 = 1920 samples, so the buffer holds exactly one. Afterwards
// the count is 1 and tc() already gives the label that follows the rendered one.
TEST(LTCEncoder, RendersOneWordPerFrameLength) {
    LTCEncoder encoder(48000, FrameRate::fps25, {1, 0, 0, 0}, 0.5f);
    std::vector<float> first(1920);
    encoder.render(std::span<float>(first));
    EXPECT_EQ(encoder.frameCount(), 1);
    EXPECT_EQ(encoder.tc(), (Timecode{1, 0, 0, 1}));
    // Exact comparison works because 0.5 has an exact float representation and the wave has no
    // ramps between its two levels.
    for (float x : first) EXPECT_EQ(std::fabs(x), 0.5f);
}

// Two words are rendered but one frame is expected: the first word has no sync word before it, so
// only the second is reported. Its label also shows the carry from 0:59:59:24 through seconds and
// minutes into the hour.
TEST(LTCEncoder, IsReadBackByOurDecoderAfterAPrecedingSyncWord) {
    LTCEncoder encoder(48000, FrameRate::fps25, {0, 59, 59, 24}, 0.5f);
    const auto audio = encoder.render(2 * 1920 / 48000.0 + 0.001);  // the next word's first edge closes the word
    const auto frames = decode(audio, 48000);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].tc, (Timecode{1, 0, 0, 0}));
    EXPECT_FALSE(frames[0].reverse);
}

// A reversed word leads with its sync word, so here even the first word, 0:01:00:03, is read.
// Frames 00 and 01 do not exist in minute 1 of drop-frame, so the labels run 0:01:00:03,
// 0:01:00:02, 0:00:59:29.
TEST(LTCEncoder, RendersReversedWordsWithDescendingLabels) {
    LTCEncoder encoder(48000, FrameRate::fps2997df, {0, 1, 0, 3}, 0.5f);
    encoder.setReverse(true);
    const auto frames = decode(encoder.render(0.2), 48000);
    ASSERT_GE(frames.size(), 4u);
    Timecode expected{0, 1, 0, 3};
    for (const auto& frame : frames) {
        EXPECT_EQ(frame.tc, expected);
        EXPECT_TRUE(frame.reverse);
        EXPECT_TRUE(frame.drop);
        expected = expected.previous(FrameRate::fps2997df);
    }
    EXPECT_EQ(frames[2].tc, (Timecode{0, 0, 59, 29}));  // the dropped labels are skipped backwards too
}

// The test signal makes no polarity correction: bits 27 and 59 stay 0, and the words whose other
// bits hold an odd count of ones go out as they are. libltc reads them.
TEST(LTCEncoder, LeavesThePolarityBitAt0) {
    for (const FrameRate rate : {FrameRate::fps24, FrameRate::fps25, FrameRate::fps2997df, FrameRate::fps30}) {
        for (const bool reverse : {false, true}) {
            SCOPED_TRACE(::testing::Message() << rate.label() << (reverse ? " backwards" : ""));
            LTCEncoder encoder(48000, rate, {1, 0, 0, 0}, 0.5f);
            encoder.setReverse(reverse);
            const auto words = testkit::LibLTC::decode(encoder.render(1.0), 48000, rate);
            ASSERT_GE(words.size(), 20u);
            int odd = 0;
            for (const auto& word : words) {
                SCOPED_TRACE(word.tc.text(rate.isDrop()));
                EXPECT_EQ(word.reverse, reverse);
                EXPECT_EQ(word.bits[27], 0);
                EXPECT_EQ(word.bits[59], 0);
                odd += std::accumulate(word.bits.begin(), word.bits.end(), 0) % 2;
            }
            // Without a word of odd parity, the zeros in bits 27 and 59 would prove nothing, as a
            // correcting encoder would leave them at 0 too. For example, 1:00:00:01 at 25 fps has
            // one bit for the hour, one for the frame and 13 in the sync word, 15 in all.
            EXPECT_GT(odd, 0);
        }
    }
}

// The jump comes 1000 samples into the first word, whose other 920 samples open the second buffer.
// That leaves 4840 samples: two whole words from the new label and 1000 samples of a third, whose
// first edge closes the second. The interrupted word is not reported, having no sync word before
// it.
TEST(LTCEncoder, JumpsAfterFinishingTheWordBeingSent) {
    LTCEncoder encoder(48000, FrameRate::fps25, {0, 0, 0, 0}, 0.5f);
    std::vector<float> audio(1000);
    encoder.render(std::span<float>(audio));
    encoder.jump({5, 0, 0, 0});
    std::vector<float> rest(3 * 1920);
    encoder.render(std::span<float>(rest));
    audio.insert(audio.end(), rest.begin(), rest.end());
    const auto frames = decode(audio, 48000);
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0].tc, (Timecode{5, 0, 0, 0}));
    EXPECT_EQ(frames[1].tc, (Timecode{5, 0, 0, 1}));
}

// A frame lasts 1601.6 samples here, so rounding each word to 1602 would be about 120 samples off
// after 300 words. Rendering one sample per call shows the exact sample at which the count rises,
// which happens when a word starts, not when it ends. Ten seconds hold 299.7 frames, hence 300
// starts.
TEST(LTCEncoder, KeepsThePulledDownRateWithoutDrift) {
    LTCEncoder encoder(48000, FrameRate::fps2997, {0, 0, 0, 0}, 0.5f);
    const double frameLength = 48000.0 / FrameRate(FrameRate::fps2997).exact();
    std::array<float, 1> sample{};
    std::int64_t words = 0;
    for (std::int64_t n = 0; n < 48000 * 10; ++n) {
        encoder.render(std::span<float>(sample));
        if (encoder.frameCount() != words) {
            words = encoder.frameCount();
            // Word k starts at sample n; it should start at (k - 1) frame lengths.
            ASSERT_LE(std::fabs(static_cast<double>(n) - static_cast<double>(words - 1) * frameLength), 1.0) << "word " << words;
        }
    }
    EXPECT_EQ(words, 300);
}

// Three seconds from 9:59:58:00 cross the change to hour 10, so the carry through every field is
// covered. The minimum allows three missing words, for example 72 of 75 at 25 fps.
TEST(LTCEncoder, IsReadByLibLTCAtEveryRateWithoutASequenceBreak) {
    for (FrameRate rate : FrameRate::allCases) {
        SCOPED_TRACE(std::string(rate.label()));
        const Timecode start{9, 59, 58, 0};
        LTCEncoder encoder(48000, rate, start, 0.5f);
        const auto decoded = testkit::LibLTC::decode(encoder.render(3.0), 48000, rate);
        ASSERT_GE(decoded.size(), static_cast<std::size_t>(3 * rate.nominal() - 3));
        // The search for the first decoded label goes at most three labels past the start. If that
        // label is further on, the loop stops and the first comparison below fails.
        Timecode expected = start;
        // libltc may miss the very first word while it settles; from its first word on, none is lost.
        while (expected != decoded.front().tc && expected.frameNumber(rate) < start.frameNumber(rate) + 3) {
            expected = expected.next(rate);
        }
        for (const auto& word : decoded) {
            ASSERT_EQ(word.tc, expected) << word.tc.text(rate.isDrop());
            EXPECT_EQ(word.drop, rate.isDrop());
            EXPECT_FALSE(word.reverse);
            expected = expected.next(rate);
        }
    }
}

}  // namespace
}  // namespace tickwell
