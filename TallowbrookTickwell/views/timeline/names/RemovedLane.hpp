#pragma once

#include "faders/FaderTrack.hpp"

namespace tickwell {

// A sub-lane of a channel that is off the timeline while it still holds automation, which then
// does not play: a pan or send row not shown (`send`), or a mute or ON/OFF strip not shown
// (`mute`).
struct RemovedLane {
    enum class Kind { send, mute };
    Kind kind = Kind::send;
    FaderTrack track;

    friend bool operator==(const RemovedLane&, const RemovedLane&) = default;
};

}  // namespace tickwell
