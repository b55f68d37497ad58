#pragma once

#include <cstdint>

namespace tickwell {

// What became of the last scene sent.
struct SceneFeedback {
    std::int64_t scene = 0;  // counted from 1
    double sentAt = 0;       // seconds on the host clock (HostClock), the scene scheduler's clock
    int copies = 0;          // times heard back: echoes on one MIDI channel, or 2 once the console confirmed it
    bool canListen = false;  // a way back exists: a reply source is connected, or the console link
    bool outOfRange = false;  // not sent: no program change exists for the scene

    friend bool operator==(const SceneFeedback&, const SceneFeedback&) = default;
};

}  // namespace tickwell
