#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "JackTestClient.hpp"

namespace tickwell::testkit {

using MidiBytes = std::vector<std::uint8_t>;

// The MIDI messages a test device received, in order.
inline std::vector<MidiBytes> receivedBytes(const JackTestClient& device) {
    std::vector<MidiBytes> all;
    for (const auto& message : device.midiReceived()) all.emplace_back(message.bytes().begin(), message.bytes().end());
    return all;
}

// For each MIDI message received, the index of the message sent that it is, matched in order:
// a cycle that the receiver missed (a JACK xrun) loses the messages of that cycle, so sent
// messages may be missing, but none may come extra or out of order (then nullopt).
inline std::optional<std::vector<std::size_t>> sentInOrder(const std::vector<MidiBytes>& received, const std::vector<MidiBytes>& sent) {
    std::vector<std::size_t> indices;
    std::size_t next = 0;
    for (const auto& message : received) {
        while (next < sent.size() && sent[next] != message) ++next;
        if (next == sent.size()) return std::nullopt;
        indices.push_back(next++);
    }
    return indices;
}

}  // namespace tickwell::testkit
