#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "faders/FaderPlanner.hpp"
#include "faders/FaderTrack.hpp"
#include "faders/SceneLevels.hpp"
#include "support/Date.hpp"

namespace tickwell {

// What the program's own scene fades need: each scene's fader levels read from a session file,
// the strips to fade, and a fade time per scene.
struct SceneFadeSetup {
    bool enabled = false;
    std::optional<std::string> file;  // the session file's name (last path component)
    std::optional<Date> readAt;       // when that file was read
    std::vector<SceneLevels> scenes;
    std::vector<FaderTrack> tracks;       // the strips chosen to be faded
    std::vector<FaderTrack> safe;         // the strips the session file marks Recall Safe
    double defaultFade = 3.0;             // seconds, for scenes without a time of their own
    std::map<std::string, double> fades;  // seconds per scene name

    // Whether this is the default setup in every field.
    bool isEmpty() const;

    // The scene's fade time in seconds, limited to 0...600; a time that is not finite is 0.
    double fade(const std::string& sceneName) const;

    // The scene the console recalled: by name when it has one (the index is then not consulted),
    // else the scene numbered index - 1.
    std::optional<SceneLevels> scene(int index, const std::optional<std::string>& name) const;

    // The strips whose level, to a tenth of a dB, differs between the file's scenes; strip order.
    std::vector<FaderTrack> changingTracks() const;

    // How many chosen strips move at `scene` after `previous` (null: none known): those with a
    // level in `scene` that `previous` lacks or differs from by more than 0.05 dB.
    int changes(const SceneLevels& scene, const SceneLevels* previous) const;

    // The fader starts for a recalled scene, in the order of `tracks`: each chosen strip that has
    // a level in the scene fades to it, noting the previous scene's level when that is known.
    std::vector<FaderPlanner::Start> starts(int index, const std::optional<std::string>& name,
                                            const std::optional<std::string>& previousName) const;

    // A loaded or edited setup made safe to use: impossible scenes, levels, strips and fade times
    // dropped or clamped, strip lists without repeats and in strip order.
    SceneFadeSetup cleaned() const;

    friend bool operator==(const SceneFadeSetup&, const SceneFadeSetup&) = default;
};

// Stored form: "enabled", "scenes", "tracks", "safe", "defaultFade" and "fades" always, "file" and
// "readAt" (seconds since 2001-01-01) when present. Read tolerantly key by key: a missing or null
// key keeps its default, but a key of the wrong type or an element that fails to decode refuses
// the whole setup. Encoding refuses fade times that are not finite.
void to_json(nlohmann::json& json, const SceneFadeSetup& setup);
void from_json(const nlohmann::json& json, SceneFadeSetup& setup);

}  // namespace tickwell
