#pragma once

#include <memory>
#include <vector>

#include "faders/FaderPoint.hpp"
#include "faders/FaderSetup.hpp"
#include "faders/MuteCue.hpp"
#include "waves/AudioWave.hpp"
#include "waves/LevelTake.hpp"

namespace tickwell {

// A list that snapshots share and never change; none stands for an empty list.
template <class T>
using SharedList = std::shared_ptr<const std::vector<T>>;

// One undo state of the fader timeline. Its lists are shared with the other snapshots taken
// while a list stayed the same, so a snapshot of hours of level shapes costs pointers.
struct TimelineSnapshot {
    SharedList<FaderPoint> points;
    SharedList<MuteCue> mutes;
    FaderSetup setup;
    SharedList<LevelTake> levels;  // console level shapes
    SharedList<AudioWave> waves;
    SharedList<LevelTake> inputs;  // input level shapes

    // The contents, whether shared or not.
    friend bool operator==(const TimelineSnapshot& a, const TimelineSnapshot& b) {
        return same(a.points, b.points) && same(a.mutes, b.mutes) && a.setup == b.setup && same(a.levels, b.levels) &&
               same(a.waves, b.waves) && same(a.inputs, b.inputs);
    }

private:
    template <class T>
    static bool same(const SharedList<T>& a, const SharedList<T>& b) {
        if (a == b) return true;
        const std::vector<T> none;
        return (a ? *a : none) == (b ? *b : none);
    }
};

}  // namespace tickwell
