#pragma once

#include <optional>

#include "audio/SceneFeedback.hpp"
#include "scenes/SchedulerStatus.hpp"

namespace tickwell {

// The scene scheduler and the console's answer as the poll last copied them.
struct SceneRecallStatus {
    SchedulerStatus sceneStatus;
    std::optional<SceneFeedback> sceneFeedback;
    double feedbackAge = 0;  // seconds; republished only when it crosses 0.5 s or 1 s

    friend bool operator==(const SceneRecallStatus&, const SceneRecallStatus&) = default;
};

}  // namespace tickwell
