#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/WOIMessage.hpp"

// The messages this program sends to the console. Integer arguments are sent as signed 32-bit
// values; callers pass only strip types, indices below 512 and aux numbers below 64.
namespace tickwell::WOI {

// "/handshake" [1, -1, type], then "/device_name" [name, id, ""].
std::array<Message, 2> handshake(const std::string& clientName, const std::string& clientID, std::int32_t type);

// "/handshake" [-1, -1, type]; without a type, the console link's (6).
Message goodbye(std::int32_t type = 6);

Message setGain(std::int64_t type, std::int64_t idx, double db);
Message setPan(std::int64_t type, std::int64_t idx, double value);
Message setMute(std::int64_t type, std::int64_t idx, bool on);
Message setSendGain(std::int64_t type, std::int64_t idx, std::int64_t aux, double db);
Message setSendOn(std::int64_t type, std::int64_t idx, std::int64_t aux, bool on);

// Recalls a scene by its name.
Message recall(const std::string& sceneName);

}  // namespace tickwell::WOI
