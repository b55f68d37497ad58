#pragma once

#include "time/LockState.hpp"

namespace tickwell {

// The engine's state as the poll last saw it; changes up to 30 times a second.
struct EngineStatus {
    LockState lockState = LockState::noSignal;
    bool hasTC = false;
    bool audioStalled = false;  // the running input delivered nothing for over a second
    bool mtcSending = false;    // MTC went out within the last 0.3 s

    friend bool operator==(const EngineStatus&, const EngineStatus&) = default;
};

}  // namespace tickwell
