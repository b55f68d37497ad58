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

// On output samples: a frame that reached the renderer after its start raises the delay (no
// margin: sample positions do not jitter); one whose start passed in cycles the output never ran
// (queued before them or made after them) plays at once and leaves the delay as it is.
TEST(LTCRenderer, OnOutputSamplesRaisesTheDelayOnlyForFramesThatCameLate) {
    LTCRenderer renderer = LTCRenderer::onOutputSamples(sampleRate);
    std::vector<std::int64_t> starts;
    const auto render = [&](std::uint64_t from, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            float sample = 0;
            const int before = renderer.framesPlayed();
            renderer.render(std::span<float>(&sample, 1), from + i);
            if (renderer.framesPlayed() != before) starts.push_back(static_cast<std::int64_t>(from + i));
        }
    };
    const auto enqueue = [&](int k, std::uint64_t start) { renderer.enqueue(label(k), FrameRate::fps25, start, 1920); };
    for (int k = 0; k < 3; ++k) enqueue(k, 10'000 + static_cast<std::uint64_t>(k) * 1920);
    render(9'000, 2'000);    // frame 0 on its sample
    render(12'220, 3'000);   // the cycles holding frame 1's start were skipped
    EXPECT_EQ(renderer.delaySamples(), 0);
    enqueue(3, 15'000);      // came late
    enqueue(4, 16'920);
    render(15'220, 4'000);
    EXPECT_EQ(renderer.delaySamples(), 220);
    enqueue(5, 20'000);      // its start falls in cycles skipped after it came
    render(21'000, 500);
    EXPECT_EQ(starts, (std::vector<std::int64_t>{10'000, 12'220, 13'840, 15'220, 17'140, 21'000}));
    EXPECT_EQ(renderer.delaySamples(), 220);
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
