#pragma once

#include <cstdint>

#include "time/LockState.hpp"

namespace tickwell {

// How a clock display is coloured.
class ClockLook {
public:
    enum Case : std::uint8_t { running, idle, flywheel, lost };

    constexpr ClockLook(Case value) noexcept : value_(value) {}  // NOLINT(google-explicit-constructor)
    constexpr operator Case() const noexcept { return value_; }   // NOLINT(google-explicit-constructor)

    // `lost` only matters while scene recall is armed and code was seen since arming.
    static constexpr ClockLook of(LockState state, bool armed, bool seenSinceArm) {
        switch (state) {
            case LockState::running: return running;
            case LockState::flywheel: return flywheel;
            default: return armed && seenSinceArm ? lost : idle;
        }
    }

private:
    Case value_;
};

}  // namespace tickwell
