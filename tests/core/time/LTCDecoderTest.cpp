/*
 * Feeds synthetic audio to LTCDecoder and compares the events it reports, either a frame with its
 * timecode or a bad word. One group of tests decodes signals encoded by libltc, over the supported
 * rates, three sample rates and both directions. The others assemble words bit by bit: LTCRenderer
 * supplies the bits, intervalsOf turns them into edge distances and appendIntervals into samples.
 * The decoder needs a first sync word before it reports anything, so most signals start with a
 * lone one or a word that is given up.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LibLTC.hpp"
#include "time/LTCDecoder.hpp"
#include "time/LTCRenderer.hpp"

namespace tickwell {
namespace {

// The decoder is passed by reference and keeps its state between blocks, so a word may span
// several of them. The last block may be shorter than the rest.
std::vector<LTCEvent> decodeAll(LTCDecoder& decoder, const std::vector<float>& samples, std::size_t block = 256) {
    std::vector<LTCEvent> events;
    for (std::size_t at = 0; at < samples.size(); at += block) {
        const std::size_t n = std::min(block, samples.size() - at);
        decoder.process(std::span<const float>(samples.data() + at, n), [&](const LTCEvent& e) { events.push_back(e); });
    }
    return events;
}

std::vector<LTCEvent> decodeAll(const std::vector<float>& samples, double sampleRate, std::size_t block = 256) {
    LTCDecoder decoder(sampleRate);
    return decodeAll(decoder, samples, block);
}

constexpr int bitSamples = 20;  // 2400 bits per second at 48 kHz: a 30 fps code

// Square-wave biphase mark from edge intervals: the level flips after each interval.
void appendIntervals(std::vector<float>& out, const std::vector<int>& intervals, float amplitude = 0.5f) {
    // The first level is opposite to the last sample, so there is an edge where two signals join.
    // After silence or in an empty buffer it starts positive.
    float level = out.empty() || out.back() <= 0 ? amplitude : -amplitude;
    for (int interval : intervals) {
        out.insert(out.end(), static_cast<std::size_t>(interval), level);
        level = -level;
    }
}

// A bit is taken at the edge that ends it: one more edge closes the last bit.
void close(std::vector<float>& out) {
    const float last = out.back();
    out.insert(out.end(), bitSamples, -last);
}

// A 1 has an extra edge in its middle and becomes two intervals of 10 samples; a 0 becomes a
// single one of 20. The bits 1, 0 therefore give 10, 10, 20.
std::vector<int> intervalsOf(const std::vector<std::uint8_t>& bits) {
    std::vector<int> intervals;
    for (std::uint8_t bit : bits) {
        if (bit) {
            intervals.push_back(bitSamples / 2);
            intervals.push_back(bitSamples / 2);
        } else {
            intervals.push_back(bitSamples);
        }
    }
    return intervals;
}

// The result is a whole word of 80 bits, with the 16 sync bits at the end, from index 64.
std::vector<std::uint8_t> wordBits(const Timecode& tc, FrameRate rate = FrameRate::fps30) {
    const LTCWord word = LTCRenderer::frameBits(tc, rate);
    return {word.begin(), word.end()};
}

// The sync pattern is the same in every word, so the timecode used to obtain it does not matter.
std::vector<std::uint8_t> syncBits() {
    const auto word = wordBits({0, 0, 0, 0});
    return {word.begin() + 64, word.end()};
}

// The pieces are joined into one bit sequence before any audio is made, so the levels alternate
// without a break between them. The silence in front gives the first bit an edge to start from.
std::vector<float> bitsToAudio(const std::vector<std::vector<std::uint8_t>>& pieces) {
    std::vector<std::uint8_t> bits;
    for (const auto& piece : pieces) bits.insert(bits.end(), piece.begin(), piece.end());
    std::vector<float> audio(200, 0.0f);
    appendIntervals(audio, intervalsOf(bits));
    close(audio);
    return audio;
}

std::vector<LTCFrame> framesOf(const std::vector<LTCEvent>& events) {
    std::vector<LTCFrame> frames;
    for (const auto& e : events) {
        if (e.isFrame()) frames.push_back(e.frame);
    }
    return frames;
}

long badCount(const std::vector<LTCEvent>& events) {
    return std::count_if(events.begin(), events.end(), [](const LTCEvent& e) { return !e.isFrame(); });
}

struct OracleCase {
    FrameRate rate;
    double sampleRate;
    bool reverse;
};

class LTCDecoderReadsLibLTC : public ::testing::TestWithParam<OracleCase> {};

TEST_P(LTCDecoderReadsLibLTC, EveryWordWithItsLabelDropFlagAndDirection) {
    const auto [rate, sampleRate, reverse] = GetParam();
    // Ten frames before the minute at a count of 30, so forward playback crosses 10:01:00, where
    // drop frame skips the labels 00 and 01.
    const Timecode start{10, 0, 59, 20};
    constexpr int words = 60;
    auto audio = testkit::LibLTC::encode(sampleRate, rate, start, words, {.reverse = reverse});
    close(audio);  // forward, the last word is complete only with the edge after it

    // The block size must not change the result: single samples place a block boundary inside
    // every interval, and the last size passes the whole signal at once.
    for (std::size_t block : {std::size_t{256}, std::size_t{1}, audio.size()}) {
        SCOPED_TRACE(::testing::Message() << "block " << block);
        const auto events = decodeAll(audio, sampleRate, block);
        EXPECT_EQ(badCount(events), 0);
        const auto frames = framesOf(events);
        // The first sync word is never reported: forward it closes word 0, reversed it opens it.
        ASSERT_EQ(frames.size(), static_cast<std::size_t>(words - 1));
        // Forward, the first report is word 1, one after the start. Reversed, word 0 itself is
        // reported and the labels count down.
        Timecode expected = reverse ? start : start.next(rate);
        const double frameLength = sampleRate / rate.exact();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "word " << i);
            EXPECT_EQ(frames[i].tc, expected) << frames[i].tc.text(false) << " vs " << expected.text(false);
            EXPECT_EQ(frames[i].drop, rate.isDrop());
            EXPECT_EQ(frames[i].reverse, reverse);
            if (i > 0) {
                // At 48 kHz and 29.97 fps a frame is 1601.6 samples, so whole sample positions
                // cannot hit it exactly. The check starts at the second frame because it needs a
                // distance.
                EXPECT_NEAR(static_cast<double>(frames[i].endSample - frames[i - 1].endSample), frameLength, 2.0);
            }
            expected = reverse ? expected.previous(rate) : expected.next(rate);
        }
    }
}

std::vector<OracleCase> oracleCases() {
    std::vector<OracleCase> cases;
    for (FrameRate rate : FrameRate::allCases) {
        // Six rates, three sample rates and two directions make 36 cases.
        for (double sampleRate : {44100.0, 48000.0, 96000.0}) {
            for (bool reverse : {false, true}) cases.push_back({rate, sampleRate, reverse});
        }
    }
    return cases;
}

// GoogleTest allows letters, digits and underscores in these names, so "29,97 DF" has to become
// 29_97_DF, as in 29_97_DF_48000_reverse.
std::string oracleCaseName(const ::testing::TestParamInfo<OracleCase>& info) {
    std::string rate(info.param.rate.label());
    std::replace_if(rate.begin(), rate.end(), [](char c) { return c == ',' || c == ' '; }, '_');
    return rate + "_" + std::to_string(static_cast<int>(info.param.sampleRate)) +
           (info.param.reverse ? "_reverse" : "_forward");
}

INSTANTIATE_TEST_SUITE_P(AllRates, LTCDecoderReadsLibLTC, ::testing::ValuesIn(oracleCases()), oracleCaseName);

TEST(LTCDecoder, ReportsBadWhenSyncWordsAreNotEightyBitsApart) {
    const auto sync = syncBits();
    const auto word = wordBits({1, 2, 3, 4});
    // Leaving out the first data bit gives 63 + 16 = 79 bits from sync to sync; the extra 0 below
    // gives 65 + 16 = 81.
    const std::vector<std::uint8_t> data79(word.begin() + 1, word.begin() + 64);  // sync words 79 bits apart
    std::vector<std::uint8_t> data81(word.begin(), word.begin() + 64);
    data81.push_back(0);
    const auto valid = wordBits({1, 2, 3, 5});

    for (const auto& odd : {data79, data81}) {
        SCOPED_TRACE(odd.size() + 16);
        // The leading sync starts the count, the one after the odd data is out of place and yields
        // the bad event, and the valid word then ends 80 bits later.
        const auto events = decodeAll(bitsToAudio({sync, odd, sync, valid}), 48000);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_FALSE(events[0].isFrame());
        // The count starts again from the sync word that was out of place.
        ASSERT_TRUE(events[1].isFrame());
        EXPECT_EQ(events[1].frame.tc, (Timecode{1, 2, 3, 5}));
    }
}

TEST(LTCDecoder, ReportsOneBadPerEightyBitsAfterLosingSync) {
    const std::vector<std::uint8_t> zeros(400, 0);
    const auto events = decodeAll(bitsToAudio({syncBits(), zeros}), 48000);
    // Bad at 160, 240, 320 and 400 bits after the last sync word.
    EXPECT_EQ(events.size(), 4u);
    EXPECT_EQ(badCount(events), 4);

    // One bit short of the first report at 160, so a single missed sync word at 80 bits is not
    // reported yet.
    const std::vector<std::uint8_t> fewer(159, 0);
    EXPECT_TRUE(decodeAll(bitsToAudio({syncBits(), fewer}), 48000).empty());
}

TEST(LTCDecoder, StartsAfreshAfterASilenceLongerThanThreeBits) {
    std::vector<float> audio = bitsToAudio({wordBits({1, 0, 0, 0})});
    // Four bits of silence are 80 samples, above the limit of three bits or 60 samples. Without
    // the restart, the sync word of 02:00:00:00 would be a second one and cause an event of its
    // own.
    audio.insert(audio.end(), 4 * bitSamples, 0.0f);
    auto next = wordBits({2, 0, 0, 0});
    const auto after = wordBits({2, 0, 0, 1});
    next.insert(next.end(), after.begin(), after.end());
    appendIntervals(audio, intervalsOf(next));
    close(audio);
    const auto events = decodeAll(audio, 48000);
    // The sync word after the silence is a first sync again: only the word after it is reported.
    ASSERT_EQ(events.size(), 1u);
    ASSERT_TRUE(events[0].isFrame());
    EXPECT_EQ(events[0].frame.tc, (Timecode{2, 0, 0, 1}));
}

TEST(LTCDecoder, ValidatesTheTimeFieldsButNotTheFrameCountOfARate) {
    struct Row {
        Timecode tc;
        bool valid;
    };
    // Frame 29 is accepted although the word was made for 25 fps, since the decoder is not told
    // the rate. 30 is refused because no supported rate counts that far.
    const Row rows[] = {
        {{0, 60, 0, 0}, false}, {{24, 0, 0, 0}, false}, {{0, 0, 0, 30}, false}, {{0, 0, 60, 0}, false},
        {{0, 0, 0, 29}, true},  {{23, 59, 59, 0}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tc.text(false));
        const auto events = decodeAll(bitsToAudio({syncBits(), wordBits(row.tc, FrameRate::fps25)}), 48000);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].isFrame(), row.valid);
        if (row.valid) {
            EXPECT_EQ(events[0].frame.tc, row.tc);
        }
    }
}

TEST(LTCDecoder, DropsAnUnpairedHalfBitBeforeAFullBit) {
    std::vector<int> intervals = intervalsOf(syncBits());
    const auto word = wordBits({3, 4, 5, 6});
    for (std::size_t i = 0; i < word.size(); ++i) {
        // A stray half interval before the first 0 bit of the word.
        if (i == 4) intervals.push_back(bitSamples / 2);
        const auto bit = intervalsOf({word[i]});
        intervals.insert(intervals.end(), bit.begin(), bit.end());
    }
    // The case depends on bit 4 being 0. Before a 1, the stray half would pair with that bit's
    // first half and shift the halves after it.
    ASSERT_EQ(word[4], 0);
    std::vector<float> audio(200, 0.0f);
    appendIntervals(audio, intervals);
    close(audio);
    const auto events = decodeAll(audio, 48000);
    ASSERT_EQ(events.size(), 1u);
    ASSERT_TRUE(events[0].isFrame());
    EXPECT_EQ(events[0].frame.tc, (Timecode{3, 4, 5, 6}));
}

TEST(LTCDecoder, IgnoresSignalsBelowTheGate) {
    std::vector<float> audio(200, 0.0f);
    std::vector<std::uint8_t> bits;
    for (int i = 0; i < 5; ++i) {
        const auto word = wordBits({0, 0, 0, i});
        bits.insert(bits.end(), word.begin(), word.end());
    }
    // The same five words are decoded at two amplitudes, so the level alone explains the
    // difference between silence and four frames. The fifth is missing because the first word
    // merely supplies the sync.
    appendIntervals(audio, intervalsOf(bits), 0.0004f);
    close(audio);
    EXPECT_TRUE(decodeAll(audio, 48000).empty());

    std::vector<float> audible(200, 0.0f);
    appendIntervals(audible, intervalsOf(bits), 0.01f);
    close(audible);
    EXPECT_EQ(framesOf(decodeAll(audible, 48000)).size(), 4u);
}

}  // namespace
}  // namespace tickwell
