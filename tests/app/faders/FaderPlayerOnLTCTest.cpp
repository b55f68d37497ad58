#include <gtest/gtest.h>

#include <vector>

#include "LTCSignal.hpp"
#include "faders/FaderPlayer.hpp"
#include "time/TimecodeEngine.hpp"

namespace tickwell {
namespace {

constexpr double sampleRate = 48000;

// The time codes of the frames on which the player handed on a start, a mute or a stop, when
// fed by the time-code engine reading real LTC.
struct Played {
    std::vector<Timecode> starts;
    std::vector<Timecode> mutes;
    std::vector<Timecode> stops;
};

Played play(const testkit::LTCSignal& signal, std::vector<FaderCue> cues, std::vector<MuteCue> muteCues) {
    FaderPlayer player;
    Played played;
    const auto frameNow = [&player] {
        return player.withState([](const FaderPlayer::State& state) { return state.lastTick->tc; });
    };
    player.onStart = [&](const FaderPlanner::Start&) { played.starts.push_back(frameNow()); };
    player.onMute = [&](const MuteCue&) { played.mutes.push_back(frameNow()); };
    player.onStopAll = [&] { played.stops.push_back(frameNow()); };
    player.withState([&](FaderPlayer::State& state) {
        state.planner.setSortedCues(FaderCue::sorted(std::move(cues)));
        state.mutes.setSortedCues(MuteCue::sorted(std::move(muteCues)));
    });
    player.setEnabled(true);
    TimecodeEngine engine(sampleRate, 8);
    const auto& samples = signal.samples();
    constexpr std::size_t block = 256;
    for (std::size_t at = 0; at < samples.size(); at += block) {
        const auto length = std::min(block, samples.size() - at);
        engine.process(std::span(samples).subspan(at, length), [&](const FrameTick& tick) { player.tick(tick); });
    }
    return played;
}

TEST(FaderPlayerOnLTC, StartsMovesAndMutesOnTheirFramesAndStopsOnAJumpBack) {
    const FaderTrack ch1{FaderTrack::channel, 0, std::nullopt};
    testkit::LTCSignal signal(sampleRate);
    signal.words({1, 0, 0, 0}, 50, FrameRate::fps25).words({1, 0, 0, 10}, 40, FrameRate::fps25);
    const auto played = play(signal, {FaderCue(UUID::random(), {1, 0, 1, 0}, ch1, -10, 1, "")},
                             {MuteCue{UUID::random(), {1, 0, 1, 5}, ch1, true}});

    ASSERT_GE(played.starts.size(), 1u);
    EXPECT_EQ(played.starts[0], (Timecode{1, 0, 1, 0}));
    ASSERT_GE(played.mutes.size(), 1u);
    EXPECT_EQ(played.mutes[0], (Timecode{1, 0, 1, 5}));
    // The engine's first frame is a restart; so is the first frame after the jump back.
    ASSERT_EQ(played.stops.size(), 2u);
    const auto frame = [](const Timecode& tc) { return tc.frameNumber(FrameRate::fps25); };
    EXPECT_LT(frame(played.stops[0]), frame({1, 0, 0, 10}));
    EXPECT_GE(frame(played.stops[1]), frame({1, 0, 0, 10}));
    EXPECT_LT(frame(played.stops[1]), frame({1, 0, 1, 0}));
    EXPECT_GT(played.starts.size(), 1u);  // the cue plays again when the time passes it again
}

}  // namespace
}  // namespace tickwell
