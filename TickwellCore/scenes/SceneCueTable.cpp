/*
 * Editing helpers for the whole scene table: default times, rows that collide in time, unique ids,
 * drag targets and filling in missing times. They share no state; those that change rows take the
 * table by value and return the result.
 */
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "scenes/DaySeconds.hpp"
#include "scenes/SceneCue.hpp"

namespace tickwell {

namespace {

// 23:59:59 in seconds.
constexpr std::int64_t lastSecondOfDay = 86399;

}  // namespace

Timecode SceneCue::defaultTime(const std::optional<Timecode>& after) {
    if (!after) return Timecode{1, 0, 2, 0};
    // 14:30:10 gives 15:00:02:00, and any time in hour 23 wraps to 00:00:02:00.
    return Timecode{(after->h + 1) % 24, 0, 2, 0};
}

std::unordered_set<UUID> SceneCue::sameTimeIDs(std::span<const SceneCue> cues) {
    // Ids are collected in sets, so a row whose extra time equals its own time does not collide
    // with itself.
    std::map<std::int64_t, std::set<UUID>> idsByKey;
    for (const SceneCue& cue : cues) {
        for (const SceneCue& firing : cue.firings()) idsByKey[timeKey(firing.tc)].insert(firing.id);
    }
    std::unordered_set<UUID> result;
    for (const auto& [key, ids] : idsByKey) {
        if (ids.size() > 1) result.insert(ids.begin(), ids.end());
    }
    return result;
}

std::vector<SceneCue> SceneCue::withUniqueIDs(std::vector<SceneCue> cues) {
    std::unordered_set<UUID> seen;
    // The first row with an id keeps it. A fresh id also goes into seen, so it cannot clash with
    // the rows before it.
    for (SceneCue& cue : cues) {
        while (!seen.insert(cue.id).second) cue.id = UUID::random();
    }
    return cues;
}

std::optional<int> SceneCue::dropGap(int index, int delta, int count) {
    // Index 1 of 4 with delta 5 is limited to a move of 2 and gives gap 4. Moving down adds one
    // because gaps are counted with the dragged row still in place.
    const int move = std::max(-index, std::min(delta, count - index - 1));
    if (move == 0) return std::nullopt;
    return move > 0 ? index + move + 1 : index + move;
}

SceneCue::FilledTimes SceneCue::fillTimes(std::vector<SceneCue> cues, const Timecode& first, int stepSeconds) {
    FilledTimes result{.cues = std::move(cues)};
    // With such a step no distance would count as crowded, and all untimed rows would land on the
    // first time.
    if (stepSeconds < 1) return result;

    std::vector<std::int64_t> taken;
    for (const SceneCue& cue : result.cues) {
        if (cue.hasTime()) taken.push_back(DaySeconds::of(cue.tc));
    }
    // Closer than half a step to a taken time.
    const auto crowded = [&](std::int64_t s) {
        // With a step of 10, a distance of 4 is too close and 5 is allowed.
        return std::any_of(taken.begin(), taken.end(), [&](std::int64_t t) { return std::llabs(t - s) * 2 < stepSeconds; });
    };

    std::int64_t s = DaySeconds::of(first);
    for (SceneCue& cue : result.cues) {
        if (cue.hasTime()) continue;
        while (s <= lastSecondOfDay && crowded(s)) s += stepSeconds;
        // s only grows, so no later row would fit either.
        if (s > lastSecondOfDay) break;
        cue.tc = DaySeconds::time(s, first.f);
        cue.noTime.reset();
        // Makes s itself crowded, which is what pushes the next row at least one step on.
        taken.push_back(s);
        ++result.filled;
    }
    return result;
}

}  // namespace tickwell
