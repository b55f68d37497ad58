#pragma once

#include <optional>
#include <vector>

#include "scenes/SceneScheduler.hpp"

namespace tickwell::testkit {

// Feeds a scheduler frames the way the MIDI output does, on a clock the test sets.
struct SchedulerDriver {
    SceneScheduler scheduler;
    double now = 0;

    explicit SchedulerDriver(const std::vector<SceneCue>& rows, bool armed = true) {
        scheduler.setCues(rows);
        scheduler.setArmed(armed);
    }

    SceneFiring frame(Timecode tc) { return scheduler.handle(FrameTick{.tc = tc}, now); }
    SceneFiring restart(Timecode tc) { return scheduler.handle(FrameTick{.tc = tc, .restart = true}, now); }
    SceneFiring flywheel(Timecode tc) { return scheduler.handle(FrameTick{.tc = tc, .flywheel = true}, now); }
    SceneFiring reverse(Timecode tc) { return scheduler.handle(FrameTick{.tc = tc, .reverse = true}, now); }
    SceneFiring poll() { return scheduler.poll(now); }

    const SchedulerStatus& status() const { return scheduler.status(); }
};

// Firings are told apart by their scene numbers in these tests.
inline std::optional<std::int64_t> sceneOf(const SceneFiring& firing) {
    return firing ? std::optional(firing->scene) : std::nullopt;
}

}  // namespace tickwell::testkit
