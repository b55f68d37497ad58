/*
 * Expands scene rows into the recalls they stand for, checks stored values, and ties rows to a
 * console's scene list. The row methods read fields only: firings() builds on extraTimes(), and
 * the label on displayName(). The two name checks exist twice, scanning the list on each call or
 * using counts made beforehand, and both forms have to give the same answer. rebind() works on a
 * copy of the table, so the caller's rows keep their old numbers and names.
 */
#include "scenes/SceneCue.hpp"

#include <algorithm>
#include <unordered_map>

namespace tickwell {

namespace {

bool isSaneTime(const Timecode& tc) {
    return tc.h >= 0 && tc.h <= 23 && tc.m >= 0 && tc.m <= 59 && tc.s >= 0 && tc.s <= 59 && tc.f >= 0 && tc.f <= 59;
}

bool isSaneScene(std::int64_t scene) { return scene >= SceneCue::minScene && scene <= SceneCue::maxScene; }

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

std::size_t countNamed(const SceneNames& names, const std::string& name) {
    return static_cast<std::size_t>(
        std::count_if(names.begin(), names.end(), [&](const auto& entry) { return entry.second == name; }));
}

}  // namespace

std::span<const CueTime> SceneCue::extraTimes() const {
    // An absent noTime does not equal true, so only an explicit true hides the extra times; they
    // stay stored in moreTimes.
    if (noTime == true || !moreTimes) return {};
    return *moreTimes;
}

int SceneCue::delaySeconds() const {
    // Clamping in 64 bits comes before narrowing, so a stored 5000000000 gives 60 instead of a
    // wrapped int.
    return static_cast<int>(std::clamp<std::int64_t>(delay.value_or(0), 0, maxDelay));
}

std::vector<SceneCue> SceneCue::firings() const {
    std::vector<SceneCue> result;
    if (noTime == true) return result;
    SceneCue first = *this;
    // A firing carries no extra times, so expanding it again yields just itself.
    first.moreTimes.reset();
    result.push_back(first);
    for (const CueTime& extra : extraTimes()) {
        if (!extra.hasTime()) continue;
        // Copies from first, not from an element of result, and uses the reference only until the
        // next emplace_back, which may reallocate.
        SceneCue& firing = result.emplace_back(first);
        firing.tc = extra.tc;
        firing.delay = extra.delay;
    }
    return result;
}

bool SceneCue::isSane() const {
    if (!isSaneTime(tc) || !isSaneScene(scene)) return false;
    if (markScene && !isSaneScene(*markScene)) return false;
    return std::all_of(extraTimes().begin(), extraTimes().end(), [](const CueTime& extra) { return isSaneTime(extra.tc); });
}

std::string SceneCue::displayName() const {
    if (hasCustomName()) return *customName;
    return sceneName.value_or("");
}

bool SceneCue::hasCustomName() const { return hasText(customName); }

bool SceneCue::hasNameProblem(const SceneNames& names) const {
    // An empty list gives false here and in isPlanned, so without a list no row counts as
    // ambiguous or planned.
    return !names.empty() && hasText(sceneName) && countNamed(names, *sceneName) > 1;
}

bool SceneCue::isPlanned(const SceneNames& names) const {
    return !names.empty() && hasText(sceneName) && countNamed(names, *sceneName) == 0;
}

bool SceneCue::hasNameProblem(const SceneNameCounts& counts) const {
    return !counts.listEmpty() && hasText(sceneName) && counts.of(*sceneName) > 1;
}

bool SceneCue::isPlanned(const SceneNameCounts& counts) const {
    return !counts.listEmpty() && hasText(sceneName) && counts.of(*sceneName) == 0;
}

// Scene 1 gives 0 and 128 gives 127; 0 also gives 0, and 500 gives 127.
std::uint8_t SceneCue::program() const { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(scene, 1, 128) - 1); }

SceneNames SceneCue::saneNames(const SceneNames& names) {
    SceneNames sane;
    for (const auto& [scene, name] : names) {
        if (isSaneScene(scene)) sane.emplace(scene, name);
    }
    return sane;
}

SceneCue::Rebound SceneCue::rebind(std::span<const SceneCue> cues, const SceneNames& names) {
    struct Bearers {
        int count = 0;
        std::int64_t scene = 0;  // the one scene bearing the name when count is 1
    };
    std::unordered_map<std::string, Bearers> byName;
    for (const auto& [scene, name] : names) {
        Bearers& bearers = byName[name];
        ++bearers.count;
        bearers.scene = scene;
    }

    Rebound result{.cues = {cues.begin(), cues.end()}};
    for (SceneCue& cue : result.cues) {
        if (hasText(cue.sceneName)) {
            const auto found = byName.find(*cue.sceneName);
            // A name borne by no scene or by several cannot pick a number, so the row keeps the
            // one it has.
            if (found == byName.end() || found->second.count != 1) {
                ++result.missing;
            } else if (found->second.scene != cue.scene) {
                // A row "Verse" on scene 7 moves to 9 when the list has its only "Verse" at 9.
                cue.scene = found->second.scene;
                ++result.moved;
            }
        } else {
            const auto named = names.find(cue.scene);
            // A number the list lacks leaves the name absent, which also turns an empty stored
            // name into an absent one.
            cue.sceneName = named != names.end() ? std::optional(named->second) : std::nullopt;
        }
    }
    return result;
}

std::string sceneNumberLabel(const SceneCue& cue) {
    const std::string name = cue.displayName();
    const std::string number = std::to_string(cue.scene);
    return name.empty() ? number : number + " (" + name + ")";
}

}  // namespace tickwell
