#pragma once

#include <optional>
#include <string>
#include <vector>

#include "audio/AudioDeviceInfo.hpp"
#include "time/FrameRate.hpp"

namespace tickwell {

// The time outputs as the engineer sets them up.
struct OutputState {
    std::vector<AudioDeviceInfo> outputDevices;
    std::optional<FrameRate> outputRate;  // none: keep the incoming rate
    std::string offsetText = "00:00:00:00";
    bool offsetNegative = false;
    bool ltcEnabled = false;  // the switches are never stored
    std::optional<std::string> ltcDevice;
    int ltcChannel = 0;  // from 0
    double ltcLevel = -18;  // dBFS
    bool artEnabled = false;
    std::string artIP;
    bool oscEnabled = false;
    std::string oscIP;
    std::string oscPort = "53000";  // as typed
    std::string oscAddress = "/tallowbrook/timecode";
    std::optional<std::string> ltcError;

    friend bool operator==(const OutputState&, const OutputState&) = default;
};

}  // namespace tickwell
