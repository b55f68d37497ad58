/*
 * Plays short runs of timecode frames through the fader planner and the mute planner and checks on
 * which frames a cue starts. A cue starts when it lies after the previous frame and not after the
 * current one, so a planner remembers a frame between calls. The flags of a frame decide whether
 * it may start cues and whether it moves the remembered frame. Each row gets new planners, since
 * this state would otherwise leak into the next row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AutomationTestSupport.hpp"
#include "faders/FaderPlanner.hpp"
#include "faders/MutePlanner.hpp"

namespace tickwell {
namespace {

using testkit::channel1;
using testkit::id;

struct Frame {
    Timecode tc;
    bool reverse = false;
    bool restart = false;
    bool flywheel = false;
};

Frame normal(int s, int f) { return {{0, 0, s, f}}; }
Frame reversed(int s, int f) { return {{0, 0, s, f}, true}; }
Frame jumped(int s, int f) { return {{0, 0, s, f}, false, true}; }
Frame flywheel(int s, int f) { return {{0, 0, s, f}, false, false, true}; }

// Frames of one run; the indices of the frames on which the planner started anything.
template <class Planner, class Run>
std::vector<std::size_t> framesThatStart(Planner& planner, const std::vector<Frame>& frames, Run run) {
    // The planner is taken by reference and fed in order, as each result depends on the frames
    // before it.
    std::vector<std::size_t> starting;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (run(planner, frames[i]) > 0) starting.push_back(i);
    }
    return starting;
}

std::size_t faderStarts(FaderPlanner& planner, const Frame& frame) {
    std::size_t count = 0;
    planner.handle(frame.tc, frame.reverse, frame.restart, frame.flywheel, [&](const FaderPlanner::Start&) { ++count; });
    return count;
}

std::size_t muteChanges(MutePlanner& planner, const Frame& frame) {
    std::size_t count = 0;
    planner.handle(frame.tc, frame.reverse, frame.restart, frame.flywheel, [&](const MuteCue&) { ++count; });
    return count;
}

struct WindowRow {
    const char* what;
    Timecode cueAt;
    std::vector<Frame> frames;
    std::vector<std::size_t> starting;  // frame indices that start the cue
};

// The fader and the mute planner share their frame rules: each row runs on both, with one cue.
TEST(FaderAndMutePlanners, StartACueOnlyOnAForwardFrameThatPassesIt) {
    const Timecode ten{0, 0, 10, 0};
    // One normal frame, ten flywheel frames from 9:21 to 10:05, then a normal one. The flywheel
    // frames pass the cue without starting it and leave the remembered frame at 9:20, so the frame
    // at 10:06, index 11, catches up.
    std::vector<Frame> flywheelRun{normal(9, 20)};
    for (int f = 21; f <= 24; ++f) flywheelRun.push_back(flywheel(9, f));
    for (int f = 0; f <= 5; ++f) flywheelRun.push_back(flywheel(10, f));
    flywheelRun.push_back(normal(10, 6));

    // The window leaves out its start and includes its end: going from 9:24 to 10:00 starts a cue
    // at 10:00, going from 10:00 to 10:01 does not. A restart or a step back only moves the start.
    // A flywheel frame leaves it alone unless it comes first or is a restart. A reverse frame
    // clears it, so the next forward frame just opens it anew. At midnight the step back to 0:00
    // makes the cue's own time the start of the window, so that cue is not started.
    const WindowRow rows[] = {
        {"forward onto the cue", ten, {normal(9, 24), normal(10, 0)}, {1}},
        {"forward from the cue", ten, {normal(10, 0), normal(10, 1)}, {}},
        {"the first frame, on the cue", ten, {normal(10, 0)}, {}},
        {"a frame that did not move", ten, {normal(9, 24), normal(9, 24), normal(10, 0), normal(10, 0)}, {2}},
        {"a leap forward without the restart flag", ten, {normal(9, 0), normal(11, 0)}, {1}},
        {"a jump over the cue, then on", ten, {normal(9, 0), jumped(11, 0), normal(11, 1)}, {}},
        {"a jump back before the cue, then over it", ten, {normal(11, 0), jumped(9, 0), normal(9, 1), normal(10, 0)}, {3}},
        {"a restart as the first frame", ten, {jumped(9, 24), normal(10, 0)}, {1}},
        {"a backward step, then forward over the cue", ten, {normal(10, 5), normal(9, 0), normal(10, 0)}, {2}},
        {"a flywheel run over the cue", ten, flywheelRun, {flywheelRun.size() - 1}},
        {"a flywheel frame first", ten, {flywheel(9, 0), normal(10, 0)}, {1}},
        {"a restart during a flywheel run moves the window",
         ten,
         {normal(9, 0), {{0, 0, 11, 0}, false, true, true}, normal(11, 1)},
         {}},
        {"a flywheel frame that moved past the cue alone", ten, {normal(9, 24), flywheel(10, 0)}, {}},
        {"reverse playback over the cue", ten, {normal(10, 2), reversed(10, 1), reversed(10, 0), reversed(9, 24)}, {}},
        {"the first forward frame after reverse",
         ten,
         {reversed(10, 1), reversed(9, 24), normal(10, 0), normal(10, 1)},
         {}},
        {"forward again after reverse", ten, {reversed(9, 23), normal(9, 23), normal(9, 24), normal(10, 0)}, {3}},
        {"a reverse flywheel frame clears the window", ten, {normal(9, 24), {{0, 0, 9, 23}, true, false, true}, normal(10, 0)}, {}},
        {"midnight, a step backwards", {0, 0, 0, 0}, {{{23, 59, 59, 24}}, {{0, 0, 0, 0}}, {{0, 0, 0, 1}}}, {}},
        {"the last frame of the day", {23, 59, 59, 24}, {{{23, 59, 59, 23}}, {{23, 59, 59, 24}}}, {1}},
    };
    for (const WindowRow& row : rows) {
        SCOPED_TRACE(row.what);
        FaderPlanner faders;
        faders.setCues({FaderCue(id(1), row.cueAt, channel1, 0, 0, "")});
        EXPECT_EQ(framesThatStart(faders, row.frames, faderStarts), row.starting) << "fader planner";
        MutePlanner mutes;
        mutes.setCues({MuteCue{id(1), row.cueAt, channel1, true}});
        EXPECT_EQ(framesThatStart(mutes, row.frames, muteChanges), row.starting) << "mute planner";
    }
}

TEST(FaderAndMutePlanners, ForgetThePreviousFrameOnResetButNotWhenThePlanIsReplaced) {
    FaderPlanner faders;
    MutePlanner mutes;
    // These frames come before any cue is set. Since setCues keeps the remembered frame, 10:00
    // then starts the cue at once.
    faders.handle({0, 0, 9, 24}, false, false, false, [](const FaderPlanner::Start&) {});
    mutes.handle({0, 0, 9, 24}, false, false, false, [](const MuteCue&) {});
    faders.setCues({FaderCue(id(1), {0, 0, 10, 0}, channel1, 0, 0, "")});
    mutes.setCues({MuteCue{id(1), {0, 0, 10, 0}, channel1, true}});
    EXPECT_EQ(faderStarts(faders, normal(10, 0)), 1u);
    EXPECT_EQ(muteChanges(mutes, normal(10, 0)), 1u);

    // Going back to 9:24 would let 10:00 start the cue again; the reset drops that frame, so 10:00
    // counts as a first frame.
    faderStarts(faders, normal(9, 24));
    muteChanges(mutes, normal(9, 24));
    faders.reset();
    mutes.reset();
    EXPECT_EQ(faderStarts(faders, normal(10, 0)), 0u);
    EXPECT_EQ(muteChanges(mutes, normal(10, 0)), 0u);
}

}  // namespace
}  // namespace tickwell
