/*
 * Turns the scene table into a list of song segments with name, start and length. Rows are
 * expanded into named firings and sorted by time, and neighbours with the same name are merged.
 * Each segment then runs to the start of the next one, and untimed rows follow at the end without
 * a start.
 */
#include <algorithm>
#include <optional>
#include <set>

#include "scenes/DaySeconds.hpp"
#include "scenes/SceneCue.hpp"

namespace tickwell {

namespace {

// A segment's name: the display name, or the scene number when the row has none.
std::string segmentName(const SceneCue& cue) {
    std::string name = cue.displayName();
    return name.empty() ? std::to_string(cue.scene) : name;
}

struct Firing {
    SceneCue cue;
    std::string name;
};

// Each firing after a row's first is named after the row with its number: "Intro 2", "12 3".
std::vector<Firing> namedFirings(const SceneCue& row) {
    std::vector<Firing> result;
    const std::string label = segmentName(row);
    int number = 0;
    for (SceneCue& firing : row.firings()) {
        // Numbers follow the order of firings(), not the clock, so an extra time earlier than the
        // row's own is still number 2.
        if (++number > 1) firing.customName = label + " " + std::to_string(number);
        std::string name = segmentName(firing);
        result.push_back(Firing{std::move(firing), std::move(name)});
    }
    return result;
}

}  // namespace

std::vector<SceneCue::LTCSong> SceneCue::ltcSongs(std::span<const SceneCue> cues, const SceneNames& names, int preroll,
                                                  int lastSeconds) {
    std::vector<Firing> firings;
    std::vector<const SceneCue*> untimed;
    for (const SceneCue& row : cues) {
        if (row.isPlanned(names)) continue;
        // An untimed row has no firings, so the loop below adds nothing for it.
        if (!row.hasTime()) untimed.push_back(&row);
        for (Firing& firing : namedFirings(row)) firings.push_back(std::move(firing));
    }
    std::stable_sort(firings.begin(), firings.end(),
                     [](const Firing& a, const Firing& b) { return timeKey(a.cue.tc) < timeKey(b.cue.tc); });

    // Consecutive firings of one name make one segment, from the first of them.
    std::vector<const Firing*> starts;
    // Only neighbours merge: Intro, Intro, Verse, Intro gives three segments. The pointers refer
    // into firings, which must not change from here on.
    for (const Firing& firing : firings) {
        if (starts.empty() || starts.back()->name != firing.name) starts.push_back(&firing);
    }

    std::vector<LTCSong> songs;
    std::set<std::string> timedNames;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const SceneCue& cue = starts[i]->cue;
        const std::int64_t u = DaySeconds::of(cue.tc);
        // With a preroll of 10, a start at 01:00:00:12 becomes 00:59:50:12, while one at
        // 00:00:05:12 is cut to 00:00:00:00, frames included.
        const std::int64_t v = std::max<std::int64_t>(0, u - preroll);
        const Timecode start = DaySeconds::time(v, u < preroll ? 0 : cue.tc.f);
        // Measured from the firing itself, without preroll: 3600 to 3780 gives 180. Starts within
        // the same second still get 1, and the last segment gets lastSeconds.
        const std::int64_t length =
            i + 1 < starts.size() ? std::max<std::int64_t>(1, DaySeconds::of(starts[i + 1]->cue.tc) - u) : lastSeconds;
        songs.push_back(LTCSong{starts[i]->name, start, static_cast<int>(length)});
        timedNames.insert(starts[i]->name);
    }

    std::optional<std::string> lastUntimed;
    for (const SceneCue* row : untimed) {
        std::string name = segmentName(*row);
        // Compares with the last untimed name added, so A, A, B, A gives A, B, A.
        if (timedNames.contains(name) || lastUntimed == name) continue;
        songs.push_back(LTCSong{name, std::nullopt, lastSeconds});
        lastUntimed = std::move(name);
    }
    return songs;
}

}  // namespace tickwell
