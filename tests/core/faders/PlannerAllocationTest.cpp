/*
 * Checks that both planners handle frames without touching the heap once their cues are set. The
 * cue lists are built and handed over first; then a heap counter is put in place, a few frames are
 * played, and the counts are read while it is still alive.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AutomationTestSupport.hpp"
#include "HeapCounter.hpp"
#include "faders/FaderPlanner.hpp"
#include "faders/MutePlanner.hpp"

namespace tickwell {
namespace {

using testkit::id;

TEST(PlannerAllocation, PlansFramesWithoutAllocatingOnceThePlanIsSet) {
    // Every strip the console has, each with cues before and inside the frame, notes as the
    // producers write them.
    std::vector<FaderCue> faderCues;
    std::vector<MuteCue> muteCues;
    int n = 0;
    for (std::int64_t type : FaderTrack::supportedTypes) {
        for (std::int64_t idx = 0; idx < 64; ++idx) {
            const FaderTrack track{type, idx, idx % 3 == 0 ? std::optional<std::int64_t>(-1) : std::nullopt};
            faderCues.emplace_back(id(++n), Timecode{0, 0, 5, 0}, track, -20, 1, "return");
            faderCues.emplace_back(id(++n), Timecode{0, 0, 10, 0}, track, -10, 1, "auto-start");
            faderCues.emplace_back(id(++n), Timecode{0, 0, 10, 1}, track, -5, 0, "scene");
            muteCues.push_back({id(++n), {0, 0, 10, 0}, track, true});
            muteCues.push_back({id(++n), {0, 0, 10, 1}, track, false});
        }
    }
    FaderPlanner faders;
    MutePlanner mutes;
    faders.setCues(faderCues);
    mutes.setCues(muteCues);

    std::size_t starts = 0;
    std::size_t changes = 0;
    {
        const testkit::HeapCounter heap;
        // The first frame only sets where the window begins. 10:01 then passes the cues at 10:00
        // and 10:01, the step back to 9:00 lets them be passed again, and the last frame does so,
        // which gives the factor 2 below.
        for (const Timecode tc : {Timecode{0, 0, 9, 24}, Timecode{0, 0, 10, 1}, Timecode{0, 0, 9, 0}, Timecode{0, 0, 10, 1}}) {
            faders.handle(tc, false, false, false, [&](const FaderPlanner::Start& start) {
                // Counts just the cue at 10:01, whose previous level is that of the cue at 10:00
                // on the same strip.
                if (start.previousLevel == -10.0 && start.cue.level == -5) ++starts;
            });
            mutes.handle(tc, false, false, false, [&](const MuteCue& cue) {
                if (!cue.on) ++changes;
            });
        }
        EXPECT_EQ(testkit::HeapCounter::allocations(), 0);
        EXPECT_EQ(testkit::HeapCounter::frees(), 0);
    }
    EXPECT_EQ(starts, 2 * FaderTrack::supportedTypes.size() * 64);
    EXPECT_EQ(changes, 2 * FaderTrack::supportedTypes.size() * 64);
}

}  // namespace
}  // namespace tickwell
