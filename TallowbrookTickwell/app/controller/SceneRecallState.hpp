#pragma once

#include <cstdint>
#include <optional>

namespace tickwell {

// Where and whether scenes are recalled.
struct SceneRecallState {
    bool scenesArmed = false;  // never stored
    bool codeSeenSinceArm = false;
    // 0: our own port; networkDestination: by name over the console link.
    std::optional<std::int32_t> sceneDestination;
    int sceneChannel = 0;  // from 0

    static constexpr std::int32_t networkDestination = INT32_MIN;

    friend bool operator==(const SceneRecallState&, const SceneRecallState&) = default;
};

}  // namespace tickwell
