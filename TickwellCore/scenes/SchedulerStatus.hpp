#pragma once

#include <cstdint>
#include <optional>

#include "scenes/SceneFiring.hpp"

namespace tickwell {

// The scene scheduler's observable snapshot.
struct SchedulerStatus {
    bool armed = false;
    SceneFiring next;      // the next firing after the current position
    SceneFiring lastSent;  // handed out to be sent, or marked as sent
    SceneFiring catchUp;   // should be active but was not sent; offered to the user, never sent by itself
    std::optional<std::int64_t> consoleScene;  // as last reported by the console
    SceneFiring pending;                        // a delayed firing waiting for `pendingDue`
    std::optional<double> pendingDue;           // seconds on the scheduler's clock

    friend bool operator==(const SchedulerStatus&, const SchedulerStatus&) = default;
};

}  // namespace tickwell
