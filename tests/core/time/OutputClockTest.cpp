/*
 * Feeds OutputClock made-up input frames and checks the output frames it passes to its callback:
 * the offset label, the converted rate, the restart mark and the stop while the input runs in
 * reverse. One helper places input frames on an even sample grid, another gathers what a single
 * input frame yields, and a third chains both to test long runs between two rates. A clock keeps
 * its last output and a pending restart between calls, so each test starts with a new one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "time/OutputClock.hpp"

namespace tickwell {
namespace {

constexpr double sampleRate = 48000;

// The i-th frame of an input clock running at `rate` from sample 0.
FrameTick inputTick(const Timecode& tc, FrameRate rate, int index = 0) {
    // The exact rate sets the length: 1920 samples at 25 fps and 1600 at 30. Positions are the
    // index times this length, not a running sum, so rounding errors do not pile up over a long
    // run.
    const double frameLen = sampleRate / rate.exact();
    return FrameTick{tc, rate, index * frameLen, frameLen, false, false, false};
}

// One input frame may yield no output frame, one or several, so the result is a list. Tests that
// index it directly rely on at least one being there.
std::vector<FrameTick> handle(OutputClock& clock, const FrameTick& tick) {
    std::vector<FrameTick> out;
    clock.handle(tick, [&](const FrameTick& t) { out.push_back(t); });
    return out;
}

std::string describe(const Timecode& tc, FrameRate rate) {
    return tc.text(rate.isDrop()) + " at " + std::string(rate.label());
}

TEST(OutputClock, AddsOrSubtractsTheOffsetWrappedIntoTheDay) {
    struct Row {
        FrameRate rate;
        Timecode input;
        Timecode offset;
        bool negative;
        Timecode expected;
    };
    std::vector<Row> rows;
    // These rows hold for drop-frame too: labels are dropped only at the start of minutes not
    // divisible by ten, and the span from 23:59:55 to 00:00:05 crosses into minute 0, which drops
    // none.
    for (FrameRate rate : FrameRate::allCases) {
        rows.push_back({rate, {23, 59, 55, 0}, {0, 0, 10, 0}, false, {0, 0, 5, 0}});
        rows.push_back({rate, {0, 0, 5, 0}, {0, 0, 10, 0}, true, {23, 59, 55, 0}});
        rows.push_back({rate, {12, 0, 0, 0}, {0, 0, 0, 0}, true, {12, 0, 0, 0}});
    }
    // Drop-frame offsets count frames, so the label moves past the dropped frames 0 and 1.
    rows.push_back({FrameRate::fps2997df, {0, 0, 55, 0}, {0, 0, 10, 0}, false, {0, 1, 5, 2}});
    // The way back crosses the same gap. Of the 300 frames in 10 s, 150 lead back to 00:01:00:02,
    // the first label of its minute, and 150 more to 00:00:55:00.
    rows.push_back({FrameRate::fps2997df, {0, 1, 5, 2}, {0, 0, 10, 0}, true, {0, 0, 55, 0}});
    // This is the last label of the day, so a single frame wraps to zero.
    rows.push_back({FrameRate::fps2997df, {23, 59, 59, 29}, {0, 0, 0, 1}, false, {0, 0, 0, 0}});
    // A frame count that the rate never labels is still counted as frames: 29 frames = 1 s 4 f.
    rows.push_back({FrameRate::fps25, {0, 0, 0, 0}, {0, 0, 0, 29}, false, {0, 0, 1, 4}});

    for (const Row& row : rows) {
        SCOPED_TRACE(describe(row.input, row.rate) + (row.negative ? " minus " : " plus ") +
                     row.offset.text(false));
        OutputClock clock;
        clock.setOffset(row.offset);
        clock.setOffsetNegative(row.negative);
        const auto out = handle(clock, inputTick(row.input, row.rate));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].tc, row.expected);
    }
}

TEST(OutputClock, KeepsEverythingButTheLabelAtTheInputRate) {
    // No output rate and an output rate equal to the input's must behave alike: neither converts.
    // The reverse tick below would yield nothing from a converting clock.
    const std::optional<FrameRate> sameRates[] = {std::nullopt, FrameRate::fps25};
    for (std::optional<FrameRate> outputRate : sameRates) {
        OutputClock clock;
        clock.setOutputRate(outputRate);
        clock.setOffset({0, 0, 1, 0});
        // The position and length lie off the regular 1920-sample grid, so values worked out anew
        // instead of passed through would show up as a difference.
        const FrameTick tick{{1, 0, 0, 0}, FrameRate::fps25, 12345.5, 1920.25, true, true, true};
        const auto out = handle(clock, tick);
        ASSERT_EQ(out.size(), 1u);
        FrameTick expected = tick;
        expected.tc = {1, 0, 1, 0};
        EXPECT_EQ(out[0], expected);  // reverse, restart and flywheel pass through
        EXPECT_EQ(clock.last(), expected);
    }
}

TEST(OutputClock, PutsAMarkedRestartOnTheNextTickOnly) {
    OutputClock clock;
    EXPECT_FALSE(clock.last().has_value());
    Timecode tc{0, 0, 0, 0};
    EXPECT_FALSE(handle(clock, inputTick(tc, FrameRate::fps25, 0))[0].restart);
    // The mark waits in the clock until the next tick takes it, and that tick clears it.
    clock.markRestart();
    EXPECT_TRUE(clock.pendingRestart());
    tc = tc.next(FrameRate::fps25);
    EXPECT_TRUE(handle(clock, inputTick(tc, FrameRate::fps25, 1))[0].restart);
    EXPECT_FALSE(clock.pendingRestart());
    tc = tc.next(FrameRate::fps25);
    EXPECT_FALSE(handle(clock, inputTick(tc, FrameRate::fps25, 2))[0].restart);
}

TEST(OutputClock, Converts25To30AsSixOutputFramesForEveryFiveInputFrames) {
    OutputClock clock;
    clock.setOutputRate(FrameRate::fps30);
    std::vector<FrameTick> out;
    std::vector<std::size_t> perInput;
    Timecode tc{0, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        FrameTick tick = inputTick(tc, FrameRate::fps25, i);
        tick.restart = i == 0;
        const auto emitted = handle(clock, tick);
        for (const FrameTick& t : emitted) {
            EXPECT_GE(t.startSample, tick.startSample);
            EXPECT_LT(t.startSample, tick.startSample + tick.frameLen);
        }
        perInput.push_back(emitted.size());
        out.insert(out.end(), emitted.begin(), emitted.end());
        tc = tc.next(FrameRate::fps25);
    }
    // Output frames start every 1600 samples and input frames every 1920. Input 0 covers 0 to 1920
    // and holds the starts 0 and 1600; input 1 covers 1920 to 3840 and holds only 3200. An output
    // start on a boundary belongs to the later input frame.
    EXPECT_EQ(perInput, (std::vector<std::size_t>{2, 1, 1, 1, 1}));
    ASSERT_EQ(out.size(), 6u);
    for (std::size_t k = 0; k < out.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(out[k].tc, (Timecode{0, 0, 0, static_cast<int>(k)}));
        EXPECT_EQ(out[k].rate, FrameRate::fps30);
        EXPECT_NEAR(out[k].startSample, 1600.0 * static_cast<double>(k), 1e-6);
        EXPECT_NEAR(out[k].frameLen, 1600.0, 1e-9);
        // The first input frame yields two output frames, and only the first of them may carry its
        // restart.
        EXPECT_EQ(out[k].restart, k == 0);
    }
    EXPECT_EQ(clock.last(), out.back());
}

TEST(OutputClock, Converts30To25WithOneSilentInputFrameInSixThatCarriesItsRestartOn) {
    OutputClock clock;
    clock.setOutputRate(FrameRate::fps25);
    std::vector<std::size_t> perInput;
    std::vector<FrameTick> out;
    Timecode tc{0, 0, 0, 0};
    for (int i = 0; i < 12; ++i) {
        FrameTick tick = inputTick(tc, FrameRate::fps30, i);
        tick.restart = i == 5;  // a frame that starts no output frame
        const auto emitted = handle(clock, tick);
        perInput.push_back(emitted.size());
        out.insert(out.end(), emitted.begin(), emitted.end());
        tc = tc.next(FrameRate::fps30);
    }
    // Output frames start every 1920 samples. Input 5 covers 8000 to 9600, between the starts 7680
    // and 9600, so it yields nothing. Its restart is held until output frame 5, which input 6
    // produces at 9600.
    EXPECT_EQ(perInput, (std::vector<std::size_t>{1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0}));
    ASSERT_EQ(out.size(), 10u);
    for (std::size_t k = 0; k < out.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(out[k].tc, (Timecode{0, 0, 0, static_cast<int>(k)}));
        EXPECT_NEAR(out[k].startSample, 1920.0 * static_cast<double>(k), 1e-6);
        EXPECT_EQ(out[k].restart, k == 5);
    }
}

TEST(OutputClock, AppliesTheOffsetAtTheOutputRateWhenConverting) {
    OutputClock clock;
    clock.setOutputRate(FrameRate::fps30);
    clock.setOffset({0, 0, 0, 29});
    auto out = handle(clock, inputTick({0, 0, 10, 0}, FrameRate::fps25));
    ASSERT_FALSE(out.empty());
    // The 29 frames are counted at 30 fps and stay within the second. Counted at 25 they would be
    // 1 s 4 f and give 00:00:11:04.
    EXPECT_EQ(out[0].tc, (Timecode{0, 0, 10, 29}));

    clock.setOffsetNegative(true);
    out = handle(clock, inputTick({0, 0, 0, 0}, FrameRate::fps25));
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0].tc, (Timecode{23, 59, 59, 1}));
}

TEST(OutputClock, ConvertedClockStopsWhileReverseAndRestartsWithForwardMotion) {
    OutputClock clock;
    clock.setOutputRate(FrameRate::fps30);
    EXPECT_EQ(handle(clock, inputTick({0, 0, 1, 0}, FrameRate::fps25, 0)).size(), 2u);
    FrameTick back = inputTick({0, 0, 0, 24}, FrameRate::fps25, 1);
    back.reverse = true;
    // A converted clock emits nothing for a reverse frame and leaves a restart pending for the
    // next forward one.
    EXPECT_TRUE(handle(clock, back).empty());
    EXPECT_TRUE(clock.pendingRestart());
    const auto out = handle(clock, inputTick({0, 0, 0, 24}, FrameRate::fps25, 2));
    // Frame 24 at 25 fps spans 28.8 to 30 in frames of 30 fps, so only frame 29 starts inside it.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].restart);
    EXPECT_FALSE(out[0].reverse);
}

// Every output label follows the previous one and starts one output frame after it, inside the
// input frame that produced it: no frame is lost or doubled at the boundaries.
void expectUnbrokenRun(FrameRate in, FrameRate to, const Timecode& from, int seconds) {
    SCOPED_TRACE(describe(from, in) + " to " + std::string(to.label()));
    OutputClock clock;
    clock.setOutputRate(to);
    std::optional<FrameTick> previous;
    int emitted = 0;
    Timecode tc = from;
    const int frames = seconds * in.nominal();
    for (int i = 0; i < frames; ++i) {
        const FrameTick tick = inputTick(tc, in, i);
        for (const FrameTick& t : handle(clock, tick)) {
            ASSERT_GE(t.startSample, tick.startSample);
            ASSERT_LT(t.startSample, tick.startSample + tick.frameLen);
            ASSERT_EQ(t.rate, to);
            // The first output frame has no predecessor, so only its position and rate are
            // checked.
            if (previous) {
                ASSERT_EQ(t.tc, previous->tc.next(to)) << "after " << previous->tc.text(to.isDrop());
                ASSERT_NEAR(t.startSample - previous->startSample, previous->frameLen, 1e-6);
            }
            previous = t;
            ++emitted;
        }
        tc = tc.next(in);
    }
    // Drop-frame labels follow real time and count at the exact rate, while other labels are
    // matched by their nominal count in a second. From 25 fps that gives 30 / 25 = 1.2 output
    // frames per input frame for 29.97, but about 1.1988 for 29.97 drop-frame. The tolerance of
    // one allows for a frame cut off at the end of the run.
    const double perInput = (to.isDrop() ? to.exact() : to.nominal()) / (in.isDrop() ? in.exact() : in.nominal());
    EXPECT_NEAR(emitted, frames * perInput, 1.0);
}

TEST(OutputClock, ConvertsEveryPairOfRatesIntoAnUnbrokenRunOfOutputFrames) {
    for (FrameRate in : FrameRate::allCases) {
        for (FrameRate to : FrameRate::allCases) {
            // Equal rates pass through without conversion, which an earlier test covers.
            if (in == to) continue;
            // Across the dropped labels of minute 11 and the kept ones of minute 10.
            expectUnbrokenRun(in, to, {0, 9, 55, 0}, 70);
            // A drop-frame day is shorter than a label day, so only label rates meet at midnight.
            if (!in.isDrop() && !to.isDrop()) expectUnbrokenRun(in, to, {23, 59, 50, 0}, 15);
        }
    }
}

}  // namespace
}  // namespace tickwell
