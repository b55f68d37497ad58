#include "console/WOIFrameReader.hpp"

#include "console/BigEndian.hpp"
#include "console/WOI.hpp"

namespace tickwell::WOI {

std::optional<std::vector<Message>> FrameReader::push(std::span<const std::uint8_t> bytes) {
    buf_.insert(buf_.end(), bytes.begin(), bytes.end());
    std::vector<Message> messages;
    // Consumed frames are removed once at the end, not one by one from the front.
    std::size_t start = 0;
    const auto consume = [&] { buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(start)); };
    while (buf_.size() - start >= frameHeaderSize) {
        const std::span<const std::uint8_t> frame = std::span(buf_).subspan(start);
        // The words at offsets 4 and 8 are not checked on reading.
        const std::uint32_t length = BigEndian::read<std::uint32_t>(frame);
        if (length > maxPayload) {
            consume();
            return std::nullopt;
        }
        if (frame.size() - frameHeaderSize < length) break;
        if (auto message = decode(frame.subspan(frameHeaderSize, length))) messages.push_back(std::move(*message));
        start += frameHeaderSize + length;
    }
    consume();
    return messages;
}

}  // namespace tickwell::WOI
