/*
 * Turns scenes read from a session file into fader starts when the console recalls one. starts
 * finds the recalled scene by name or index, takes its fade time and emits one start for each
 * entry of tracks that the scene has a level for. changingTracks and changes compare levels
 * between scenes without altering the setup. Decoding does not limit values, so a loaded setup
 * should pass through cleaned, which works on a copy, before it is used.
 */
#include "faders/SceneFadeSetup.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "faders/CueRules.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/StripLists.hpp"
#include "support/Graphemes.hpp"
#include "support/Json.hpp"

namespace tickwell {

namespace {

constexpr double defaultFadeSeconds = 3.0;

// The result points into the given vector, so it lasts until that vector changes. Of scenes with
// equal names the first wins.
const SceneLevels* named(const std::vector<SceneLevels>& scenes, const std::string& name) {
    const auto found =
        std::find_if(scenes.begin(), scenes.end(), [&](const SceneLevels& scene) { return scene.name == name; });
    return found == scenes.end() ? nullptr : &*found;
}

bool isSupportedType(const FaderTrack& track) {
    const auto& types = FaderTrack::supportedTypes;
    return std::find(types.begin(), types.end(), track.type) != types.end();
}

template <class Element>
std::vector<Element> listAt(const nlohmann::json& json, const char* key) {
    return Json::readOptional<std::vector<Element>>(json, key).value_or(std::vector<Element>{});
}

// Scene names to seconds, every value strictly a number.
std::map<std::string, double> fadesAt(const nlohmann::json& json) {
    std::map<std::string, double> fades;
    const auto object = Json::readOptional<nlohmann::json>(json, "fades");
    if (!object) return fades;
    // Without this check an array would pass as well, since items() numbers its elements: [2, 4]
    // would become fades for scenes "0" and "1".
    if (!object->is_object()) throw nlohmann::json::type_error::create(302, "expected an object", &*object);
    for (const auto& [name, seconds] : object->items()) fades.emplace(name, Json::as<double>(seconds));
    return fades;
}

}  // namespace

bool SceneFadeSetup::isEmpty() const { return *this == SceneFadeSetup{}; }

double SceneFadeSetup::fade(const std::string& sceneName) const {
    const auto own = fades.find(sceneName);
    return FaderCue::clampFade(own != fades.end() ? own->second : defaultFade);
}

std::optional<SceneLevels> SceneFadeSetup::scene(int index, const std::optional<std::string>& name) const {
    // An empty name counts as none. A name that matches no scene gives nothing, even where the
    // index would have matched.
    if (name && !name->empty()) {
        const SceneLevels* found = named(scenes, *name);
        return found ? std::optional<SceneLevels>(*found) : std::nullopt;
    }
    // Widened before the subtraction, so that the lowest int cannot overflow. Index 1 looks for
    // number 0; index 0 looks for -1, a number that cleaned drops.
    const std::int64_t number = std::int64_t{index} - 1;
    const auto found =
        std::find_if(scenes.begin(), scenes.end(), [&](const SceneLevels& scene) { return scene.number == number; });
    return found == scenes.end() ? std::nullopt : std::optional<SceneLevels>(*found);
}

std::vector<FaderTrack> SceneFadeSetup::changingTracks() const {
    std::vector<FaderTrack> strips;
    std::unordered_set<FaderTrack> seen;
    for (const SceneLevels& scene : scenes) {
        for (const SceneLevel& level : scene.levels) {
            if (seen.insert(level.track).second) strips.push_back(level.track);
        }
    }
    std::vector<FaderTrack> changing;
    for (const FaderTrack& strip : strips) {
        // Compared in tenths of a dB, as the levels are shown.
        std::optional<double> firstTenths;
        bool changes = false;
        for (const SceneLevels& scene : scenes) {
            const std::optional<double> db = scene.level(strip);
            // A scene without this strip is no evidence of a change.
            if (!db) continue;
            // -10.04 and -9.96 both give -100 and count as equal; -10.06 gives -101.
            const double tenths = std::round(*db * 10);
            if (!firstTenths) {
                firstTenths = tenths;
            } else if (tenths != *firstTenths) {
                changes = true;
            }
        }
        if (changes) changing.push_back(strip);
    }
    // The strips were gathered by first appearance in the scenes, so strip order has to be made
    // here.
    std::stable_sort(changing.begin(), changing.end());
    return changing;
}

int SceneFadeSetup::changes(const SceneLevels& scene, const SceneLevels* previous) const {
    return static_cast<int>(std::count_if(tracks.begin(), tracks.end(), [&](const FaderTrack& track) {
        const std::optional<double> db = scene.level(track);
        if (!db) return false;
        const std::optional<double> before = previous ? previous->level(track) : std::nullopt;
        // Without an earlier level the strip counts, so with no previous scene the result is the
        // number of chosen strips that have a level. From -10 dB, -10.04 does not count and -10.1
        // does.
        return !before || std::abs(*db - *before) > 0.05;
    }));
}

std::vector<FaderPlanner::Start> SceneFadeSetup::starts(int index, const std::optional<std::string>& name,
                                                        const std::optional<std::string>& previousName) const {
    if (!enabled) return {};
    const std::optional<SceneLevels> recalled = scene(index, name);
    if (!recalled) return {};
    const SceneLevels* previous = previousName ? named(scenes, *previousName) : nullptr;
    // The name comes from the scene found, not from the argument, so a scene recalled by index
    // still gets its own time.
    const double seconds = fade(recalled->name);

    std::vector<FaderPlanner::Start> starts;
    for (const FaderTrack& track : tracks) {
        const std::optional<double> db = recalled->level(track);
        if (!db) continue;
        // Each start carries a fresh id and a default time code: the recall begins it, not a
        // position in time.
        starts.push_back({FaderCue(UUID::random(), Timecode{}, track, *db, seconds, "scene"),
                          previous ? previous->level(track) : std::nullopt});
    }
    return starts;
}

SceneFadeSetup SceneFadeSetup::cleaned() const {
    SceneFadeSetup clean = *this;
    std::erase_if(clean.scenes, [](const SceneLevels& scene) {
        // A name of 299 graphemes passes, one of 300 does not.
        return scene.number < 0 || scene.number > 99999 || Graphemes::count(scene.name) >= 300;
    });
    for (SceneLevels& scene : clean.scenes) {
        std::erase_if(scene.levels, [](const SceneLevel& level) {
            return !CueRules::isPlayableStrip(level.track) || level.track.aux || !std::isfinite(level.db);
        });
        // Non-finite levels were dropped above, so the clamp sees real numbers only.
        for (SceneLevel& level : scene.levels) level.db = FaderLaw::clamp(level.db);
    }

    std::erase_if(clean.tracks, [](const FaderTrack& track) { return !isSupportedType(track) || track.aux; });
    clean.tracks = StripLists::uniqueSorted(std::move(clean.tracks));
    clean.safe = StripLists::uniqueSorted(std::move(clean.safe));

    clean.defaultFade = FaderCue::clampFade(std::isfinite(defaultFade) ? defaultFade : defaultFadeSeconds);
    // Dropping the entry lets the scene fall back to defaultFade; if kept, it would become a fade
    // of 0 seconds.
    std::erase_if(clean.fades, [](const auto& entry) { return !std::isfinite(entry.second); });
    for (auto& [name, seconds] : clean.fades) seconds = FaderCue::clampFade(seconds);
    return clean;
}

void to_json(nlohmann::json& json, const SceneFadeSetup& setup) {
    // Starts as an object so that an empty map is stored as {} and not as null.
    nlohmann::json fades = nlohmann::json::object();
    for (const auto& [name, seconds] : setup.fades) fades[name] = CueRules::storable(seconds, "fade");
    json = nlohmann::json{{"enabled", setup.enabled},
                          {"scenes", setup.scenes},
                          {"tracks", setup.tracks},
                          {"safe", setup.safe},
                          {"defaultFade", CueRules::storable(setup.defaultFade, "defaultFade")},
                          {"fades", std::move(fades)}};
    Json::writeOptional(json, "file", setup.file);
    Json::writeOptional(json, "readAt", setup.readAt);
}

void from_json(const nlohmann::json& json, SceneFadeSetup& setup) {
    // Decoded into a local first: if a key is refused, setup keeps its former value.
    SceneFadeSetup read;
    read.enabled = Json::readOptional<bool>(json, "enabled").value_or(false);
    read.file = Json::readOptional<std::string>(json, "file");
    read.readAt = Json::readOptional<Date>(json, "readAt");
    read.scenes = listAt<SceneLevels>(json, "scenes");
    read.tracks = listAt<FaderTrack>(json, "tracks");
    read.safe = listAt<FaderTrack>(json, "safe");
    read.defaultFade = Json::readOptional<double>(json, "defaultFade").value_or(defaultFadeSeconds);
    read.fades = fadesAt(json);
    setup = std::move(read);
}

}  // namespace tickwell
