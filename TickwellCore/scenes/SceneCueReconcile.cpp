/*
 * Compares an old and a new console scene list and carries the differences into the table.
 * reconcile() sorts vanished names into certain renames, guesses and missing ones, building on
 * renames(). The sets of renamed names passed to addedScenes() and deletedScenes() keep a rename
 * from also counting as an addition or deletion. applyRenames() changes the rows, marked() records
 * what differs from an earlier state, and orderedLikeConsole() sorts the result. Names are matched
 * exactly, and those used twice are not taken as proof of a rename.
 */
#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>
#include <unordered_map>

#include "scenes/SceneCue.hpp"

namespace tickwell {

namespace {

// How often each name stands in a scene list.
std::map<std::string, int> nameCounts(const SceneNames& list) {
    std::map<std::string, int> counts;
    // Empty names are counted too, so callers have to filter them out themselves.
    for (const auto& [number, name] : list) ++counts[name];
    return counts;
}

// A row's table name: its console name when it has a non-empty one. Rows without take part in
// no name comparison.
const std::string* tableName(const SceneCue& cue) {
    return cue.sceneName && !cue.sceneName->empty() ? &*cue.sceneName : nullptr;
}

}  // namespace

SceneCue::Renames SceneCue::Reconcile::all() const {
    Renames joined = renames;
    // insert keeps an entry that is already there, so a certain rename would win over a guess for
    // the same name.
    joined.insert(guesses.begin(), guesses.end());
    return joined;
}

SceneCue::Renames SceneCue::renames(const SceneNames& from, const SceneNames& to) {
    Renames result;
    const auto oldCounts = nameCounts(from);
    const auto newCounts = nameCounts(to);
    // Example: scene 3 going from "Verse" to "Chorus" gives Verse → Chorus, provided "Verse" is
    // gone from the new list and "Chorus" was not in the old one.
    for (const auto& [number, oldName] : from) {
        const auto now = to.find(number);
        if (now == to.end()) continue;
        const std::string& newName = now->second;
        if (newName == oldName || oldName.empty() || newName.empty()) continue;
        // The old scene lives on elsewhere, or the new name was already taken.
        if (newCounts.contains(oldName) || oldCounts.contains(newName)) continue;
        // A name used twice cannot say which scene was renamed.
        if (oldCounts.at(oldName) > 1 || newCounts.at(newName) > 1) continue;
        // The old name occurs once in the old list, so no entry is ever overwritten.
        result[oldName] = newName;
    }
    return result;
}

SceneCue::Reconcile SceneCue::reconcile(std::span<const SceneCue> cues, const SceneNames& old, const SceneNames& current) {
    const auto newCounts = nameCounts(current);
    std::set<std::string> missingNames;
    for (const SceneCue& cue : cues) {
        const std::string* name = tableName(cue);
        // The set drops repeats, so several rows bound to one vanished name are settled together.
        if (name && !newCounts.contains(*name)) missingNames.insert(*name);
    }
    // When the table's names are all still there, nothing is reported, even if the console list
    // changed in other places.
    if (missingNames.empty()) return {};

    // A rename by number is certain only while no surviving scene changed its number.
    const Renames byNumber = renames(old, current);
    // Example: old 1 "A", 2 "B" and new 1 "X", 3 "B". "B" survived but left number 2, so the
    // numbers have shifted and A → X is only a guess.
    const bool moved = std::any_of(old.begin(), old.end(), [&](const auto& entry) {
        const auto now = current.find(entry.first);
        return newCounts.contains(entry.second) && (now == current.end() || now->second != entry.second);
    });

    Reconcile result;
    std::vector<std::string> unexplained;
    for (const std::string& name : missingNames) {
        const auto renamed = byNumber.find(name);
        if (renamed == byNumber.end()) {
            unexplained.push_back(name);
        } else {
            (moved ? result.guesses : result.renames)[name] = renamed->second;
        }
    }
    if (unexplained.empty()) return result;

    const auto oldCounts = nameCounts(old);
    std::set<std::string> explained;
    // A name already used as the target of a rename must not explain a second vanished name.
    for (const auto& [from, to] : result.all()) explained.insert(to);
    std::set<std::string> brandNew;
    for (const auto& [number, name] : current) {
        if (!name.empty() && !oldCounts.contains(name) && !explained.contains(name)) brandNew.insert(name);
    }

    // One scene gone and one new one: taken as a rename, whatever their numbers.
    if (unexplained.size() == 1 && brandNew.size() == 1 && newCounts.at(*brandNew.begin()) == 1) {
        // Example: "Bridge" at 4 is gone and "Outro" at 9 is the only new name, so Bridge → Outro
        // is guessed although the numbers differ.
        result.guesses[unexplained.front()] = *brandNew.begin();
    } else {
        result.missing = std::move(unexplained);  // ascending: taken from an ordered set
    }
    return result;
}

std::vector<std::int64_t> SceneCue::addedScenes(std::span<const SceneCue> cues, const SceneNames& old,
                                                const SceneNames& current, const std::set<std::string>& renamedTo) {
    // The first list ever seen adds nothing by itself.
    if (old.empty()) return {};
    // The console's program changes reach scenes 1 to 128 only.
    constexpr std::int64_t lastAddable = 128;

    const auto oldCounts = nameCounts(old);
    const auto newCounts = nameCounts(current);
    std::set<std::string> rowNames;
    for (const SceneCue& cue : cues) {
        if (cue.sceneName) rowNames.insert(*cue.sceneName);
    }

    std::vector<std::int64_t> added;
    for (const auto& [number, name] : current) {
        // The map is ordered by number, so every later scene is out of reach too.
        if (number > lastAddable) break;
        if (name.empty() || oldCounts.contains(name) || rowNames.contains(name) || renamedTo.contains(name)) continue;
        // A new name borne by several scenes is left out, since a row bound to it could not tell
        // them apart.
        if (newCounts.at(name) == 1) added.push_back(number);
    }
    return added;
}

std::set<std::string> SceneCue::deletedScenes(std::span<const SceneCue> cues, const SceneNames& old,
                                              const SceneNames& current, const std::set<std::string>& renamedFrom) {
    const auto oldCounts = nameCounts(old);
    const auto newCounts = nameCounts(current);
    std::set<std::string> deleted;
    for (const SceneCue& cue : cues) {
        const std::string* name = tableName(cue);
        // The name has to be in the old list: a planned row whose scene the console never had is
        // not a deletion.
        if (name && oldCounts.contains(*name) && !newCounts.contains(*name) && !renamedFrom.contains(*name)) {
            deleted.insert(*name);
        }
    }
    return deleted;
}

std::vector<SceneCue> SceneCue::applyRenames(std::vector<SceneCue> cues, const Renames& renames) {
    for (SceneCue& cue : cues) {
        if (!cue.sceneName) continue;
        // One lookup per row, so chains are not followed: with A → B and B → C, a row "A" becomes
        // "B". This also lets two names be swapped.
        const auto renamed = renames.find(*cue.sceneName);
        if (renamed != renames.end()) cue.sceneName = renamed->second;
    }
    return cues;
}

std::vector<SceneCue> SceneCue::marked(std::vector<SceneCue> cues, std::span<const SceneCue> before) {
    std::unordered_map<UUID, const SceneCue*> previous;
    for (const SceneCue& cue : before) previous.emplace(cue.id, &cue);  // the first of an id wins

    for (SceneCue& cue : cues) {
        const auto found = previous.find(cue.id);
        // A row without an earlier counterpart stays as it is; markNew is not set here.
        if (found == previous.end()) continue;
        const SceneCue& old = *found->second;
        // An existing mark is kept: 5 → 7 marks 5, and a later 7 → 9 still shows 5.
        if (old.scene != cue.scene && !cue.markScene) cue.markScene = old.scene;
        // The mark stores a name, so a row that had none before gets no name mark.
        if (old.sceneName && cue.sceneName != old.sceneName && !cue.markName) cue.markName = old.sceneName;
        // Has to follow the two steps above: a row that went 5 → 7 and is back at 5 loses its mark
        // here.
        if (cue.markScene == cue.scene) cue.markScene.reset();
        if (cue.markName == cue.sceneName) cue.markName.reset();
    }
    return cues;
}

std::vector<SceneCue> SceneCue::orderedLikeConsole(std::vector<SceneCue> cues, const SceneNames& names) {
    using Key = std::tuple<int, std::int64_t, std::int64_t, std::size_t>;
    std::vector<Key> keys;
    keys.reserve(cues.size());
    // Counted once for the whole table, so the two checks per row are plain lookups.
    const SceneNameCounts counts(names);
    for (std::size_t position = 0; position < cues.size(); ++position) {
        const SceneCue& cue = cues[position];
        // Rows that cannot be sent go last; untimed rows after the timed ones of their number.
        const int group = cue.hasNameProblem(counts) || cue.isPlanned(counts) ? 1 : 0;
        // The largest value sorts after any real time key, which puts untimed rows behind the
        // timed ones of the same scene.
        const std::int64_t time = cue.noTime == true ? std::numeric_limits<std::int64_t>::max() : timeKey(cue.tc);
        // The group comes first, so a row that cannot be sent on scene 1 still follows a sendable
        // one on scene 90. The position makes each key unique, so the plain sort below keeps table
        // order for ties.
        keys.emplace_back(group, cue.scene, time, position);
    }
    std::vector<std::size_t> order(cues.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts indices instead of rows, so each index still finds its key while the order changes.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

    std::vector<SceneCue> ordered;
    ordered.reserve(cues.size());
    // Each index occurs once in order, so no row is moved from twice.
    for (std::size_t position : order) ordered.push_back(std::move(cues[position]));
    return ordered;
}

}  // namespace tickwell
