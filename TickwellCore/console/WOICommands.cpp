/*
 * Builds the outgoing console messages, each a fixed address with arguments in a fixed order. The
 * C++ type of an argument picks its wire tag, so a changed type changes the bytes sent: levels
 * stay double and go out as "d".
 */
#include "console/WOICommands.hpp"

namespace tickwell::WOI {

namespace {

// Without this narrowing an int64 would go out with tag "h" instead of "i". Values must already
// fit in 32 bits.
Arg int32(std::int64_t value) { return Arg(static_cast<std::int32_t>(value)); }

}  // namespace

std::array<Message, 2> handshake(const std::string& clientName, const std::string& clientID, std::int32_t type) {
    return {Message("/handshake", {1, -1, type}), Message("/device_name", {clientName, clientID, ""})};
}

// Differs from the first handshake message only in its leading -1 in place of 1.
Message goodbye(std::int32_t type) { return Message("/handshake", {-1, -1, type}); }

Message setGain(std::int64_t type, std::int64_t idx, double db) {
    return Message("/Set/Track/Out/Gain", {int32(type), int32(idx), db});
}

Message setPan(std::int64_t type, std::int64_t idx, double value) {
    return Message("/Set/Track/Pan", {int32(type), int32(idx), value});
}

Message setMute(std::int64_t type, std::int64_t idx, bool on) {
    return Message("/Set/Track/Out/Mute", {int32(type), int32(idx), on});
}

Message setSendGain(std::int64_t type, std::int64_t idx, std::int64_t aux, double db) {
    return Message("/Set/Aux/Send/Gain", {int32(type), int32(idx), int32(aux), db});
}

Message setSendOn(std::int64_t type, std::int64_t idx, std::int64_t aux, bool on) {
    return Message("/Set/Aux/Send/On", {int32(type), int32(idx), int32(aux), on});
}

Message recall(const std::string& sceneName) { return Message("/Scene/Recall", {sceneName}); }

}  // namespace tickwell::WOI
