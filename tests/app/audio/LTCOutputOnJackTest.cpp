#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Eventually.hpp"
#include "JackTesting.hpp"
#include "LibLTC.hpp"
#include "TickLog.hpp"
#include "audio/AudioDeviceInfo.hpp"
#include "audio/LTCOutput.hpp"
#include "platform/HostClock.hpp"

namespace tickwell {
namespace {

using testkit::JackTestClient;

constexpr std::uint64_t frameNanos = 40'000'000;                           // 25 fps
constexpr std::size_t captureSamples = static_cast<std::size_t>(testkit::jackRate);  // one second
constexpr std::uint64_t toleranceNanos = 1'000'000;                         // clock noise

// The index of the first captured sample played at or after `host`.
std::size_t indexAt(const JackTestClient& recorder, std::uint64_t host) {
    std::size_t i = 0;
    while (i < recorder.captured() && recorder.hostTimeOf(i) < host) ++i;
    return i;
}

TEST(LTCOutputOnJack, PlaysQueuedFramesAtTheirHostTimesAndThenFallsSilent) {
    JackTestClient recorder(testkit::uniqueClient("recorder"), 0, 2);
    AudioSystem audio(testkit::programClient());
    LTCOutput output(audio);
    output.setAmplitude(0.5f);
    ASSERT_EQ(output.start(testkit::deviceOf(audio, recorder, true), 1), std::nullopt);
    recorder.capture(1, 2 * captureSamples);
    ASSERT_TRUE(testkit::eventually([&] { return recorder.captured() > 0; }));

    // Queued ahead of time even where the wait for the first capture took long (a loaded machine).
    const std::uint64_t first = std::max(recorder.hostTimeOf(0), HostClock::now()) + 200'000'000;
    const Timecode start{2, 0, 0, 0};
    constexpr int frames = 15;
    for (int k = 0; k < frames; ++k) {
        output.enqueue(Timecode::fromFrameNumber(start.frameNumber(FrameRate::fps25) + k, FrameRate::fps25), FrameRate::fps25,
                       first + static_cast<std::uint64_t>(k) * frameNanos, frameNanos);
    }
    ASSERT_TRUE(testkit::eventually([&] { return recorder.captured() == 2 * captureSamples; }));
    // Where the server missed cycles (a machine loaded far beyond its cores), the audio it passed
    // on has holes and late frames play late by design: only that every frame played is judged.
    if (recorder.xruns() > testkit::glitchBudget) {
        EXPECT_EQ(output.status().framesPlayed, frames);
        GTEST_SKIP() << recorder.xruns() << " cycles missed on the server: the words' places are not judged";
    }

    // Every word read back carries the label queued for its start and starts at that time. The
    // last word ends on a held level with no edge to close its sync word, so a reader misses it.
    const auto decoded = testkit::LibLTC::decode(recorder.samples(), testkit::jackRate, FrameRate::fps25);
    // Each cycle the server missed (at most the budget here) may cut one word.
    const int missed = recorder.xruns();
    EXPECT_GE(decoded.size(), static_cast<std::size_t>(frames - 1 - testkit::glitchBudget - missed));
    int previous = -1;
    for (const auto& word : decoded) {
        const std::uint64_t host = recorder.hostTimeOf(static_cast<std::size_t>(word.startSample));
        const auto k = static_cast<int>(std::llround((static_cast<double>(host) - static_cast<double>(first)) / frameNanos));
        ASSERT_GT(k, previous) << word.tc.text(false);
        ASSERT_LT(k, frames - 1) << word.tc.text(false);
        EXPECT_EQ(word.tc, Timecode::fromFrameNumber(start.frameNumber(FrameRate::fps25) + k, FrameRate::fps25));
        EXPECT_NEAR(static_cast<double>(host), static_cast<double>(first + static_cast<std::uint64_t>(k) * frameNanos), testkit::jackPeriodNanos)
            << word.tc.text(false);
        previous = k;
    }
    // Nothing before the first frame; the level held after the last word until three frame
    // lengths after its start, silence from then on (give or take clock noise, and a period for
    // each missed cycle, which may have raised the delay).
    const auto& samples = recorder.samples();
    const auto silent = [](auto from, auto to) { return std::all_of(from, to, [](float x) { return x == 0; }); };
    const std::size_t begin = indexAt(recorder, first - toleranceNanos);
    const std::uint64_t quiet = first + (frames - 1 + 3) * frameNanos;
    const std::size_t heldFrom = indexAt(recorder, quiet - 2 * frameNanos + toleranceNanos);
    const std::size_t heldTo = indexAt(recorder, quiet - toleranceNanos);
    const std::size_t silence = indexAt(recorder, quiet + static_cast<std::uint64_t>((1 + missed) * testkit::jackPeriodNanos) + toleranceNanos);
    ASSERT_LT(silence + 2000, samples.size());
    EXPECT_TRUE(silent(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(begin)));
    const auto held = std::count_if(samples.begin() + static_cast<std::ptrdiff_t>(heldFrom),
                                    samples.begin() + static_cast<std::ptrdiff_t>(heldTo), [](float x) { return std::fabs(x) == 0.5f; });
    EXPECT_GE(static_cast<double>(held), 0.9 * static_cast<double>(heldTo - heldFrom));
    EXPECT_TRUE(silent(samples.begin() + static_cast<std::ptrdiff_t>(silence), samples.end()));

    const LTCOutput::Status status = output.status();
    EXPECT_EQ(status.framesPlayed, frames);
    // Every frame arrived ahead of its time: no delay, unless missed cycles made one late.
    EXPECT_LE(status.delayMS, (1 + missed) * testkit::jackPeriodNanos / 1e6);
}

TEST(LTCOutputOnJack, WritesNothingForAChannelTheDeviceLacks) {
    JackTestClient recorder(testkit::uniqueClient("recorder"), 0, 2);
    AudioSystem audio(testkit::programClient());
    LTCOutput output(audio);
    ASSERT_EQ(output.start(testkit::deviceOf(audio, recorder, true), 2), std::nullopt);
    recorder.capture(1, captureSamples / 2);
    ASSERT_TRUE(testkit::eventually([&] { return recorder.captured() > 0; }));
    const std::uint64_t first = recorder.hostTimeOf(0) + 50'000'000;
    for (int k = 0; k < 5; ++k) output.enqueue(Timecode{2, 0, 0, k}, FrameRate::fps25, first + k * frameNanos, frameNanos);

    ASSERT_TRUE(testkit::eventually([&] { return recorder.captured() == captureSamples / 2; }));
    const auto& samples = recorder.samples();
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float x) { return x == 0; }));
    EXPECT_EQ(output.status().framesPlayed, 0);
    // Not even a port of ours is there to play into.
    EXPECT_EQ(testkit::programPortSeenBy(recorder, "LTC out"), nullptr);
}

}  // namespace
}  // namespace tickwell
