#pragma once

#include <string>

#include "platform/DeviceChannel.hpp"

namespace tickwell {

// What the user reads when a device does not open, in English and Estonian. The texts with a
// status are followed by JACK's status number and ").".
struct DeviceFailureTexts {
    const char* noResponse;
    const char* noResponseEt;
    const char* cannotOpen;
    const char* cannotOpenEt;
    const char* cannotStart;
    const char* cannotStartEt;

    std::string text(const DeviceChannel::Error& error) const;
};

}  // namespace tickwell
