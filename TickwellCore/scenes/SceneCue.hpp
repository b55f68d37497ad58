#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <unordered_set>
#include <vector>

#include "scenes/CueTime.hpp"
#include "scenes/DaySeconds.hpp"
#include "scenes/SceneNameCounts.hpp"
#include "scenes/SceneNames.hpp"
#include "support/UUID.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// One row of the scene table: which console scene is recalled at which time code. A firing is
// one recall of a row at one of its times; it is a `SceneCue` too, without extra times.
struct SceneCue {
    SceneCue() = default;
    // The remaining fields start absent.
    SceneCue(UUID id, Timecode tc, std::int64_t scene, std::string note, std::optional<std::string> sceneName = std::nullopt,
             std::optional<std::string> customName = std::nullopt)
        : id(id), tc(tc), scene(scene), note(std::move(note)), sceneName(std::move(sceneName)), customName(std::move(customName)) {}

    UUID id;
    Timecode tc;
    std::int64_t scene = 0;  // console scene number, counted from 1
    std::string note;
    std::optional<std::string> sceneName;   // absent or empty: bound by number only
    std::optional<std::string> customName;  // the user's display name
    std::optional<bool> noTime;             // true: kept in the table, never fires
    // Change marks left by reconciling with the console.
    std::optional<std::int64_t> markScene;
    std::optional<std::string> markName;
    std::optional<bool> markNew;
    std::optional<std::int64_t> delay;  // seconds; stored unclamped
    std::optional<std::vector<CueTime>> moreTimes;
    std::optional<bool> collapsed;  // view state: extra times folded

    friend bool operator==(const SceneCue&, const SceneCue&) = default;

    static constexpr int maxDelay = 60;
    static constexpr std::int64_t minScene = 1;
    static constexpr std::int64_t maxScene = 100000;

    // ((hours × 3600 + minutes × 60 + seconds) × 100 + frames): the order of firings.
    static constexpr std::int64_t timeKey(const Timecode& tc) {
        return DaySeconds::of(tc) * 100 + tc.f;
    }

    // --- One row ---

    bool hasTime() const { return noTime != true; }
    bool isMarked() const { return markScene || markName || markNew == true; }
    // A view into this row's extra times.
    std::span<const CueTime> extraTimes() const;
    // The delay clamped to 0...maxDelay; 0 when absent.
    int delaySeconds() const;
    // The recalls this row stands for, unsorted: the row itself, then its switched-on extra
    // times, each carrying the row's id and scene and the extra time's own delay.
    std::vector<SceneCue> firings() const;
    // Whether a row read from storage holds possible values (times, scene and mark numbers).
    bool isSane() const;
    std::string displayName() const;
    bool hasCustomName() const;
    // Bound to a name that the console uses for several scenes.
    bool hasNameProblem(const SceneNames& names) const;
    // Bound to a name that the console does not have (yet): such a row is never recalled.
    bool isPlanned(const SceneNames& names) const;
    // The same two for every row of a table, against the list's names counted once.
    bool hasNameProblem(const SceneNameCounts& counts) const;
    bool isPlanned(const SceneNameCounts& counts) const;
    // MIDI program: the scene clamped to 1...128, less one (every scene number has one).
    std::uint8_t program() const;

    // --- Whole tables ---

    // The list without entries whose scene number is impossible.
    static SceneNames saneNames(const SceneNames& names);

    struct Rebound {
        std::vector<SceneCue> cues;
        int moved = 0;    // rows whose scene number changed
        int missing = 0;  // named rows whose name was not found exactly once
        friend bool operator==(const Rebound&, const Rebound&) = default;
    };
    // Named rows follow their name to its scene number; unnamed rows take the name of their number.
    static Rebound rebind(std::span<const SceneCue> cues, const SceneNames& names);

    // Where a new row goes after a row at `after`: two seconds into the next hour.
    static Timecode defaultTime(const std::optional<Timecode>& after);
    // Rows that fire at the same moment as a different row.
    static std::unordered_set<UUID> sameTimeIDs(std::span<const SceneCue> cues);
    // Rows whose id appeared earlier get a fresh random id.
    static std::vector<SceneCue> withUniqueIDs(std::vector<SceneCue> cues);

    // The insertion position (0...count) at which a dragged row would land, or none when it
    // would not move.
    static std::optional<int> dropGap(int index, int delta, int count);
    // The list with one element moved by `by` positions, clamped to the list; unchanged when
    // `from` is not an index of it.
    template <class T>
    static std::vector<T> moved(std::vector<T> list, int from, int by);

    struct FilledTimes {
        std::vector<SceneCue> cues;
        int filled = 0;  // rows that got a time
        friend bool operator==(const FilledTimes&, const FilledTimes&) = default;
    };
    // Gives untimed rows times from `first` on, `stepSeconds` apart, keeping clear of timed rows
    // by half a step; rows that do not fit before 24:00:00 stay untimed.
    static FilledTimes fillTimes(std::vector<SceneCue> cues, const Timecode& first, int stepSeconds);

    // One song segment for which an LTC file is made.
    struct LTCSong {
        std::string name;
        std::optional<Timecode> start;  // absent for an untimed row
        int seconds = 0;
        friend bool operator==(const LTCSong&, const LTCSong&) = default;
    };
    static std::vector<LTCSong> ltcSongs(std::span<const SceneCue> cues, const SceneNames& names, int preroll,
                                         int lastSeconds);

    // --- Carrying the console's scene list changes into the table ---

    // Old scene name to new scene name.
    using Renames = std::map<std::string, std::string>;

    // What became of the table's names in a new console list.
    struct Reconcile {
        Renames renames = {};                   // certain
        Renames guesses = {};                   // likely, to be confirmed
        std::vector<std::string> missing = {};  // gone and unexplained, ascending
        bool isEmpty() const { return renames.empty() && guesses.empty() && missing.empty(); }
        // Renames and guesses together; their keys never overlap.
        Renames all() const;
        friend bool operator==(const Reconcile&, const Reconcile&) = default;
    };

    // Scenes renamed in place: the same number with a new name that did not exist before, for an
    // old name that no longer exists and that neither list uses twice.
    static Renames renames(const SceneNames& from, const SceneNames& to);
    // How the table's names fare from the `old` list to the `current` one.
    static Reconcile reconcile(std::span<const SceneCue> cues, const SceneNames& old, const SceneNames& current);
    // Numbers (up to 128) of scenes the console added that no row or rename accounts for.
    static std::vector<std::int64_t> addedScenes(std::span<const SceneCue> cues, const SceneNames& old,
                                                 const SceneNames& current, const std::set<std::string>& renamedTo);
    // Table names that the console had and has deleted, renames aside.
    static std::set<std::string> deletedScenes(std::span<const SceneCue> cues, const SceneNames& old,
                                               const SceneNames& current, const std::set<std::string>& renamedFrom);
    static std::vector<SceneCue> applyRenames(std::vector<SceneCue> cues, const Renames& renames);
    // Marks the rows whose number or console name differs from their row `before`; a mark keeps
    // the value from before the first change and clears when the row returns to it.
    static std::vector<SceneCue> marked(std::vector<SceneCue> cues, std::span<const SceneCue> before);
    // Rows that can be sent first, then by scene number and time; untimed rows after the timed
    // ones of their number; the table order breaks ties.
    static std::vector<SceneCue> orderedLikeConsole(std::vector<SceneCue> cues, const SceneNames& names);
};

template <class T>
std::vector<T> SceneCue::moved(std::vector<T> list, int from, int by) {
    const auto count = static_cast<std::int64_t>(list.size());
    if (from < 0 || from >= count) return list;
    const auto to = std::clamp<std::int64_t>(std::int64_t{from} + by, 0, count - 1);
    T element = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(element));
    return list;
}

// Stored form: an object with "id", "tc", "scene" and "note" always present and the optional
// members only when present; null reads as absent, a wrong JSON type refuses the row.
void to_json(nlohmann::json& json, const SceneCue& cue);
void from_json(const nlohmann::json& json, SceneCue& cue);

// How confirmations name a row: its scene number, with its display name in parentheses when it
// has one ("7 (Verse)").
std::string sceneNumberLabel(const SceneCue& cue);

}  // namespace tickwell
