#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "console/WOIArg.hpp"
#include "console/WOIMessage.hpp"

// The console's message protocol: OSC-style messages, each carried in a frame with a 12-byte
// header on TCP. Pure functions; any thread may call them.
namespace tickwell::WOI {

// Frame header: payload length, the constant 2 and the constant 0, as big-endian 32-bit words.
inline constexpr std::size_t frameHeaderSize = 12;

// The longest payload a frame may announce; a longer one means the stream is broken, and it
// bounds what a broken or hostile peer can make us buffer.
inline constexpr std::uint32_t maxPayload = 0xFFFFFF;

Bytes encode(const Message& message);

// Absent when the bytes are not a message; never throws. Text is read as UTF-8 with invalid
// sequences replaced, and padding bytes are not checked.
std::optional<Message> decode(std::span<const std::uint8_t> bytes);

// The frame header followed by the encoded message.
Bytes frame(const Message& message);

}  // namespace tickwell::WOI
