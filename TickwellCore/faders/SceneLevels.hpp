#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "faders/SceneLevel.hpp"

namespace tickwell {

// The fader levels of one scene of a console session.
struct SceneLevels {
    // The scene's number as the session file stores it, counted from 0: the scene the console
    // recalls as index n has number n - 1.
    std::int64_t number = 0;
    std::string name;
    std::vector<SceneLevel> levels;

    friend bool operator==(const SceneLevels&, const SceneLevels&) = default;
};

}  // namespace tickwell
