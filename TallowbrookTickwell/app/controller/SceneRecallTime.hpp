#pragma once

#include <string>

#include "support/UUID.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

// One scene recall of the scene table at one of its times, as the timeline's scene row draws it.
// Not the scheduler's `SceneFiring`: this is the table's plan, not a recall that went out.
struct SceneRecallTime {
    UUID id;  // the row's
    Timecode tc;
    std::string label;  // scene number, two spaces, name
    friend bool operator==(const SceneRecallTime&, const SceneRecallTime&) = default;
};

}  // namespace tickwell
