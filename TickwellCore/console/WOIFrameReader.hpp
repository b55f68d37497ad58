#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "console/WOIArg.hpp"
#include "console/WOIMessage.hpp"

namespace tickwell::WOI {

// Cuts one TCP byte stream into messages. Belongs to one stream and one thread at a time.
class FrameReader {
public:
    // The messages completed by these bytes, in stream order (possibly none). A payload that is
    // not a message is skipped. Absent when a header announces more than `maxPayload` bytes:
    // the stream is broken and the reader must be discarded with its connection.
    std::optional<std::vector<Message>> push(std::span<const std::uint8_t> bytes);

    // Bytes received but not yet consumed.
    const Bytes& buf() const { return buf_; }

private:
    Bytes buf_;
};

}  // namespace tickwell::WOI
