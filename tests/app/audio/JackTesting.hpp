#pragma once

#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "JackTestClient.hpp"
#include "audio/AudioDeviceInfo.hpp"
#include "platform/AudioSystem.hpp"

namespace tickwell::testkit {

// The dummy test server's settings (tests/support/jack-test-server).
constexpr double jackRate = 48000;
constexpr double jackPeriodNanos = 256 / jackRate * 1e9;

// A client name of this test process alone.
inline std::string uniqueClient(const std::string& role) { return "tickwell-" + role + "-" + std::to_string(getpid()); }

// The device that `audio` lists for a test client, among the devices to read (`output` false)
// or to play into.
inline AudioDeviceInfo deviceOf(AudioSystem& audio, const JackTestClient& client, bool output) {
    const auto devices = AudioDeviceInfo::list(audio, output);
    const auto it = std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.uid == client.name(); });
    if (it == devices.end()) throw std::runtime_error(client.name() + " is not listed");
    return *it;
}

}  // namespace tickwell::testkit
