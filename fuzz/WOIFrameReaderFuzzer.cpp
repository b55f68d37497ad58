/*
 * Feeds one byte stream to two frame readers, once whole and once in pieces, and aborts when the
 * cutting changes the outcome. Both readers must fail or neither; if neither does, their messages,
 * encoded again, and their leftover bytes must match.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "console/BigEndian.hpp"
#include "console/WOI.hpp"
#include "console/WOIFrameReader.hpp"

using namespace tickwell;

namespace {

std::vector<WOI::Bytes> encoded(const std::vector<WOI::Message>& messages) {
    std::vector<WOI::Bytes> out;
    for (const WOI::Message& message : messages) out.push_back(WOI::encode(message));
    return out;
}

}  // namespace

// The first byte chooses how the rest, a TCP stream, is cut into pushes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> stream(data + 1, size - 1);

    WOI::FrameReader whole;
    const auto wholeMessages = whole.push(stream);

    WOI::FrameReader pieces;
    std::vector<WOI::Message> pieceMessages;
    bool broken = false;
    // The cuts follow from the first byte alone, so a failing input fails again. The low bit is
    // set, so 2 and 3 cut alike.
    std::uint32_t cutter = data[0] | 1u;
    for (std::size_t at = 0; at < stream.size() && !broken;) {
        cutter = cutter * 1103515245u + 12345u;
        // 1 to 64 bytes, or what is left; never 0, so the loop always moves on.
        const std::size_t length = std::min<std::size_t>(1 + (cutter >> 16) % 64, stream.size() - at);
        const auto messages = pieces.push(stream.subspan(at, length));
        at += length;
        if (!messages) {
            broken = true;
        } else {
            pieceMessages.insert(pieceMessages.end(), messages->begin(), messages->end());
        }
    }

    if (broken != !wholeMessages.has_value()) std::abort();
    // Buffers are compared only when neither reader failed, since the pieces stop at the failing
    // push.
    if (!broken && (encoded(*wholeMessages) != encoded(pieceMessages) || whole.buf() != pieces.buf())) std::abort();
    // What is still buffered never holds a complete frame.
    if (!broken && whole.buf().size() >= WOI::frameHeaderSize) {
        const std::size_t length = BigEndian::read<std::uint32_t>(whole.buf());
        if (whole.buf().size() >= WOI::frameHeaderSize + length) std::abort();
    }
    return 0;
}
