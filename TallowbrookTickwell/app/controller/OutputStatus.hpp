#pragma once

#include "time/NetStatus.hpp"

namespace tickwell {

// The running outputs as the poll last saw them.
struct OutputStatus {
    bool ltcPlaying = false;  // LTC frames played within the last 0.3 s
    double ltcDelayMS = 0;  // republished when it moves by more than 0.5 ms
    NetStatus netStatus;

    friend bool operator==(const OutputStatus&, const OutputStatus&) = default;
};

}  // namespace tickwell
