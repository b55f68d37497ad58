#pragma once

#include <cstdint>

namespace tickwell {

// What the network time outputs report for display.
struct NetStatus {
    bool artIPOK = false;       // the Art-Net address was accepted
    bool oscIPOK = false;       // the OSC address and address pattern were accepted
    std::int32_t artError = 0;  // errno of the last Art-Net send, 0 after a successful one
    std::int32_t oscError = 0;  // likewise for OSC

    friend bool operator==(const NetStatus&, const NetStatus&) = default;
};

}  // namespace tickwell
