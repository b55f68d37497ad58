/*
 * Checks that one call of the tick passes a frame on to the MIDI scheduler, the fader player and
 * the output clock, even when nothing can be sent. The fixture arms two cues, frame() feeds
 * timecodes through the tick, and the tests read back where each consumer stands. Sample positions
 * come from a running index, so frames must be fed in the order they are meant to arrive.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Eventually.hpp"
#include "TestApplication.hpp"
#include "app/controller/PerFrameTick.hpp"
#include "audio/MIDIOutput.hpp"
#include "audio/TimeOutputs.hpp"
#include "faders/FaderPlayer.hpp"

namespace tickwell {
namespace {

constexpr double frameLen = 1920;  // 25 fps at 48 kHz

// The tick's three consumers with every output off; no JACK server answers, so MIDI reports its
// set-up error and nothing leaves.
struct PerFrameTickOnItsConsumers : ::testing::Test {
    testkit::TestApplication<> app;
    // The order of the members matters: midi and outputs are built on audio, and the tick on its
    // three consumers.
    AudioSystem audio{"tickwell-tick-test"};
    MIDIOutput midi{audio};
    FaderPlayer faders;
    TimeOutputs outputs{audio};
    PerFrameTick tick{midi, faders, outputs};
    SampleClock clock{1'000'000'000, 0, 48000};
    int index = 0;

    void SetUp() override {
        // Cues on frames 10 and 20, so that a run stopping at frame 12 has passed the first and
        // not the second.
        const std::vector<SceneCue> cues{SceneCue(UUID::random(), {1, 0, 0, 10}, 1, ""), SceneCue(UUID::random(), {1, 0, 0, 20}, 2, "")};
        midi.setCues(cues);
        midi.setArmed(true);
    }

    void frame(const Timecode& tc, bool reverse = false) {
        tick(FrameTick{tc, FrameRate::fps25, index * frameLen, frameLen, reverse, index == 0, false}, clock);
        // The index also grows on reverse frames: the timecode may step back, but the sample
        // position keeps moving forward by 1920.
        ++index;
    }
    std::optional<Timecode> faderTC() const {
        // The timecode is copied out inside the callback, so no reference to the player's state
        // outlives it.
        return faders.withState([](const FaderPlayer::State& state) {
            return state.lastTick ? std::optional(state.lastTick->tc) : std::nullopt;
        });
    }
    std::optional<std::int64_t> nextScene() const {
        const SchedulerStatus status = midi.schedulerStatus();
        return status.next ? std::optional(status.next->scene) : std::nullopt;
    }
};

TEST_F(PerFrameTickOnItsConsumers, EveryFrameReachesTheSchedulerAndTheFaderPlayerWithEveryOutputOff) {
    // The set-up error may arrive after construction, so it is waited for.
    ASSERT_TRUE(testkit::eventually([&] { return midi.setupError().has_value(); }));
    // The loop stops before frame 13, so the last frame sent is 12.
    for (Timecode tc{1, 0, 0, 0}; tc != Timecode{1, 0, 0, 13}; tc = tc.next(FrameRate::fps25)) frame(tc);
    EXPECT_EQ(nextScene(), 2);
    EXPECT_EQ(faderTC(), (Timecode{1, 0, 0, 12}));
    ASSERT_TRUE(outputs.last());
    EXPECT_EQ(outputs.last()->tc, (Timecode{1, 0, 0, 12})) << "the output clock runs with nothing to send to";
}

TEST_F(PerFrameTickOnItsConsumers, AFrameTheOutputClockDoesNotEmitStillReachesTheSchedulerAndTheFaderPlayer) {
    for (Timecode tc{1, 0, 0, 0}; tc != Timecode{1, 0, 0, 13}; tc = tc.next(FrameRate::fps25)) frame(tc);
    // Under another output rate, a reverse frame gives no output frame.
    outputs.setClock(FrameRate::fps30, {}, false);
    frame({1, 0, 0, 13});
    // Taken after a forward frame, so there is a value that the reverse frame must leave as it is.
    const std::optional<FrameTick> before = outputs.last();
    ASSERT_TRUE(before);
    frame({1, 0, 0, 5}, true);
    EXPECT_EQ(outputs.last(), before);
    EXPECT_EQ(faderTC(), (Timecode{1, 0, 0, 5}));
    // Frame 5 lies before both cues, so the scheduler has to go back from scene 2 to scene 1.
    EXPECT_EQ(nextScene(), 1) << "the scheduler did not see the step back";
}

}  // namespace
}  // namespace tickwell
