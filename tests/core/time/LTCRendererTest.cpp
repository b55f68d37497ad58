#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "LibLTC.hpp"
#include "time/LTCRenderer.hpp"

namespace tickwell {
namespace {

constexpr double sampleRate = 48000;
constexpr double ticksPerSample = 1e9 / sampleRate;  // host ticks are nanoseconds
constexpr double frameSamples = 1920;                // 25 fps at 48 kHz
constexpr std::uint64_t frameTicks = 40'000'000;     // the same frame in host ticks
constexpr std::uint64_t t0 = 1'000'000'000'000;      // an arbitrary host time
constexpr Timecode first{1, 2, 3, 4};

std::uint64_t at(double samples) { return t0 + static_cast<std::uint64_t>(std::llround(samples * ticksPerSample)); }

Timecode label(int k) {
    Timecode tc = first;
    for (int i = 0; i < k; ++i) tc = tc.next(FrameRate::fps25);
    return tc;
}

// Renders `count` samples from host time t0 + `from` samples, one sample at a time, noting the
// sample index (counted from t0) at which each frame starts.
struct Rendered {
    std::vector<float> samples;
    std::vector<std::int64_t> starts;
};
Rendered renderFrom(LTCRenderer& renderer, std::int64_t from, std::size_t count) {
    Rendered run;
    run.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int before = renderer.framesPlayed();
        const std::int64_t index = from + static_cast<std::int64_t>(i);
        renderer.render(std::span<float>(&run.samples[i], 1), at(static_cast<double>(index)));
        if (renderer.framesPlayed() != before) run.starts.push_back(index);
    }
    return run;
}

TEST(LTCRenderer, PlaysQueuedFramesOnTimeAsLTCThatLibLTCReads) {
    LTCRenderer renderer(sampleRate, ticksPerSample);
    for (int k = 0; k < 10; ++k) renderer.enqueue(label(k), FrameRate::fps25, at(k * frameSamples), frameTicks);

    const Rendered run = renderFrom(renderer, 0, static_cast<std::size_t>(11 * frameSamples));

    EXPECT_EQ(renderer.framesPlayed(), 10);
    EXPECT_EQ(renderer.delaySamples(), 0);
    ASSERT_EQ(run.starts.size(), 10u);
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(static_cast<double>(run.starts[static_cast<std::size_t>(k)]), k * frameSamples, 1);
    // The last word ends on a held level: no edge closes its sync word, so a reader sees the
    // words before it.
    const auto decoded = testkit::LibLTC::decode(run.samples, sampleRate, FrameRate::fps25);
    ASSERT_EQ(decoded.size(), 9u);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(decoded[static_cast<std::size_t>(k)].tc, label(k));
        EXPECT_NEAR(static_cast<double>(decoded[static_cast<std::size_t>(k)].endSample), (k + 1) * frameSamples - 1, 2);
    }
}

TEST(LTCRenderer, RendersASquareWaveOfTheAmplitude) {
    LTCRenderer renderer(sampleRate, ticksPerSample);
    renderer.setAmplitude(0.5f);
    renderer.enqueue(first, FrameRate::fps25, at(0), frameTicks);
    const Rendered run = renderFrom(renderer, 0, static_cast<std::size_t>(frameSamples));
    EXPECT_TRUE(std::all_of(run.samples.begin(), run.samples.end(), [](float x) { return std::fabs(x) == 0.5f; }));
}

TEST(LTCRenderer, FirstLateFrameRaisesTheDelayAndTheFollowingFramesStartOnTime) {
    LTCRenderer renderer(sampleRate, ticksPerSample);
    // The path from input to output: every frame reaches the renderer 300 samples after its start.
    for (int k = 0; k < 6; ++k) renderer.enqueue(label(k), FrameRate::fps25, at(k * frameSamples - 300), frameTicks);

    const Rendered run = renderFrom(renderer, 0, static_cast<std::size_t>(6 * frameSamples));

    EXPECT_NEAR(renderer.delaySamples(), 300, 1e-3);
    ASSERT_EQ(run.starts.size(), 6u);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(static_cast<double>(run.starts[static_cast<std::size_t>(k)]), k * frameSamples, 1);
}

TEST(LTCRenderer, DelayShrinksTowardTheObservedNeedPlusThreeMillisecondsByAtMostHalfAPercentOfAFrame) {
    LTCRenderer renderer(sampleRate, ticksPerSample);
    // Frame 0 is 900 samples late; every later frame reaches the renderer 100 samples after
    // its start, in the first buffer that plays past that moment.
    renderer.enqueue(label(0), FrameRate::fps25, at(0), frameTicks);
    std::vector<float> buffer(static_cast<std::size_t>(frameSamples + 100 - 900));
    renderer.render(buffer, at(900));
    ASSERT_NEAR(renderer.delaySamples(), 900, 1e-3);

    buffer.resize(static_cast<std::size_t>(frameSamples));
    const double target = 100 + 0.003 * sampleRate;  // 244 samples
    const double step = 0.005 * frameSamples;        // 9.6 samples
    double previous = renderer.delaySamples();
    for (int k = 1; k <= 400; ++k) {
        renderer.enqueue(label(k), FrameRate::fps25, at(k * frameSamples), frameTicks);
        renderer.render(buffer, at(k * frameSamples + 100));
        ASSERT_EQ(renderer.framesPlayed(), k + 1);
        const double delay = renderer.delaySamples();
        if (k < 250) {
            // The first complete window of 250 frames is still being measured.
            ASSERT_EQ(delay, 900) << "frame " << k;
        } else {
            ASSERT_NEAR(delay, std::max(target, 900 - step * (k - 249)), 1e-3) << "frame " << k;
            ASSERT_LE(previous - delay, step + 1e-9);
        }
        previous = delay;
    }
    EXPECT_NEAR(renderer.delaySamples(), target, 1e-3);
}

TEST(LTCRenderer, LateFrameAtAQuarterSecondOfDelayPlaysLateWithoutRaisingIt) {
    LTCRenderer renderer(sampleRate, ticksPerSample);
    renderer.enqueue(label(0), FrameRate::fps25, at(-13000), frameTicks);
    std::vector<float> buffer(2020);
    renderer.render(buffer, at(0));
    ASSERT_NEAR(renderer.delaySamples(), 13000, 1e-3);

    // Due at sample 1920 but only queued after it: 100 samples late.
    renderer.enqueue(label(1), FrameRate::fps25, at(frameSamples - 13000), frameTicks);
    const Rendered run = renderFrom(renderer, 2020, 100);
    EXPECT_EQ(renderer.framesPlayed(), 2);
    EXPECT_EQ(run.starts, std::vector<std::int64_t>{2020});
    EXPECT_NEAR(renderer.delaySamples(), 13000, 1e-3);
}

TEST(LTCRenderer, FallsSilentThreeFramesAfterTheLastStartAndBuildsTheDelayAgainAfterwards) {
    LTCRenderer renderer(sampleRate, ticksPerSample);
    for (int k = 0; k < 3; ++k) renderer.enqueue(label(k), FrameRate::fps25, at(k * frameSamples - 200), frameTicks);
    const Rendered run = renderFrom(renderer, 0, static_cast<std::size_t>(8 * frameSamples));
    ASSERT_EQ(run.starts.size(), 3u);

    // Silence from three frame lengths (plus the delay) after the last frame's start time.
    const auto silence = static_cast<std::size_t>(2 * frameSamples + 3 * frameSamples);
    EXPECT_NE(run.samples[silence - 1], 0.0f);
    EXPECT_TRUE(std::all_of(run.samples.begin() + static_cast<std::ptrdiff_t>(silence) + 1, run.samples.end(),
                            [](float x) { return x == 0.0f; }));
    EXPECT_EQ(renderer.delaySamples(), 0);

    renderer.enqueue(label(3), FrameRate::fps25, at(8 * frameSamples - 50), frameTicks);
    renderFrom(renderer, static_cast<std::int64_t>(8 * frameSamples), 10);
    EXPECT_EQ(renderer.framesPlayed(), 4);
    EXPECT_NEAR(renderer.delaySamples(), 50, 1e-3);
}

// On output samples every word keeps its sample: a frame that reached the renderer after its
// start (cycles missed, a prediction made late) joins in progress with the part already past cut
// off, one whose whole length passed is dropped, and the delay never moves the frames after them.
TEST(LTCRenderer, OnOutputSamplesALateFrameJoinsInProgressAndMovesNoOtherFrame) {
    constexpr std::uint64_t origin = 10'000;
    const auto frameStart = [&](int k) { return origin + static_cast<std::uint64_t>(k) * 1920; };
    // Frames 0 to 5 queued in time, played in buffers of 1,024 samples.
    LTCRenderer timely = LTCRenderer::onOutputSamples(sampleRate);
    for (int k = 0; k < 6; ++k) timely.enqueue(label(k), FrameRate::fps25, frameStart(k), 1920);
    std::vector<float> expected(7 * 1920 + origin);
    for (std::size_t at = 0; at < expected.size(); at += 1024) {
        timely.render(std::span<float>(expected).subspan(at, std::min<std::size_t>(1024, expected.size() - at)), at);
    }

    // The same frames, frame 2 queued 31 samples after its start and frames 3 and 4 only after
    // frame 4 had begun (its whole predecessor past).
    LTCRenderer late = LTCRenderer::onOutputSamples(sampleRate);
    std::vector<float> samples(expected.size());
    const auto renderTo = [&](std::uint64_t from, std::uint64_t to) {
        late.render(std::span<float>(samples).subspan(from, to - from), from);
    };
    for (int k = 0; k < 2; ++k) late.enqueue(label(k), FrameRate::fps25, frameStart(k), 1920);
    renderTo(0, frameStart(2) + 31);
    late.enqueue(label(2), FrameRate::fps25, frameStart(2), 1920);
    renderTo(frameStart(2) + 31, frameStart(4) + 500);
    for (int k = 3; k < 6; ++k) late.enqueue(label(k), FrameRate::fps25, frameStart(k), 1920);
    renderTo(frameStart(4) + 500, expected.size());

    EXPECT_EQ(late.delaySamples(), 0);
    EXPECT_EQ(late.framesPlayed(), 5) << "frame 3 was played although its time had passed";
    const auto same = [&](std::uint64_t from, std::uint64_t to) {
        return std::equal(samples.begin() + static_cast<std::ptrdiff_t>(from), samples.begin() + static_cast<std::ptrdiff_t>(to),
                          expected.begin() + static_cast<std::ptrdiff_t>(from));
    };
    EXPECT_TRUE(same(0, frameStart(2))) << "frames 0 and 1";
    EXPECT_TRUE(same(frameStart(2) + 31, frameStart(3))) << "the rest of frame 2";
    EXPECT_TRUE(same(frameStart(4) + 500, expected.size())) << "the rest of frame 4 and frame 5 on their samples";
    // libltc reads frame 5 (the last word ends on a held level), and frame 1 before the cut.
    const auto decoded = testkit::LibLTC::decode(samples, sampleRate, FrameRate::fps25);
    std::vector<Timecode> read;
    for (const auto& word : decoded) read.push_back(word.tc);
    EXPECT_NE(std::find(read.begin(), read.end(), label(1)), read.end());
}

TEST(LTCRenderer, DropsTheSixtyFifthWaitingFrame) {
    LTCRenderer renderer(sampleRate, ticksPerSample);
    for (int k = 0; k < 65; ++k) renderer.enqueue(label(k), FrameRate::fps25, at(k * frameSamples), frameTicks);
    std::vector<float> samples(static_cast<std::size_t>(70 * frameSamples));
    renderer.render(samples, at(0));
    EXPECT_EQ(renderer.framesPlayed(), 64);
}

TEST(LTCRenderer, ResetEmptiesTheQueueAndForgetsTheDelay) {
    LTCRenderer renderer(sampleRate, ticksPerSample);
    renderer.enqueue(label(0), FrameRate::fps25, at(-500), frameTicks);
    std::vector<float> samples(100);
    renderer.render(samples, at(0));
    ASSERT_GT(renderer.delaySamples(), 0);
    for (int k = 1; k < 4; ++k) renderer.enqueue(label(k), FrameRate::fps25, at(k * frameSamples), frameTicks);

    renderer.reset();

    EXPECT_EQ(renderer.delaySamples(), 0);
    samples.assign(static_cast<std::size_t>(5 * frameSamples), 1.0f);
    renderer.render(samples, at(100));
    EXPECT_EQ(renderer.framesPlayed(), 1);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float x) { return x == 0.0f; }));
}

}  // namespace
}  // namespace tickwell
