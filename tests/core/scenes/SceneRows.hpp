/*
 * Builds scene rows and extra times for tests, giving each one a random id, so a test that needs
 * an id later must keep the built value.
 */
#pragma once

#include <optional>
#include <string>

#include "scenes/SceneCue.hpp"

namespace tickwell::testkit {

// A timed row with a fresh id.
inline SceneCue row(Timecode tc, std::int64_t scene, std::optional<std::string> sceneName = std::nullopt) {
    return SceneCue(UUID::random(), tc, scene, "", std::move(sceneName));
}

inline SceneCue untimed(std::int64_t scene, std::optional<std::string> sceneName = std::nullopt) {
    // The empty time is only a placeholder, since noTime switches the row's time off.
    SceneCue cue = row({}, scene, std::move(sceneName));
    cue.noTime = true;
    return cue;
}

inline CueTime extra(Timecode tc, std::optional<std::int64_t> delay = std::nullopt, std::optional<bool> noTime = std::nullopt) {
    return CueTime{UUID::random(), tc, delay, noTime};
}

}  // namespace tickwell::testkit
