#include "waves/BWF.hpp"

#include <cmath>
#include <cstring>
#include <string_view>

namespace tickwell::BWF {

namespace {

constexpr double secondsPerDay = 86400;

// Offsets inside the chunk data: the sample rate follows the format tag and the channel count;
// the time reference follows description (256), originator (32), its reference (32), the
// origination date (10) and time (8).
constexpr std::uint64_t sampleRateOffset = 4;
constexpr std::uint64_t timeReferenceOffset = 338;

std::uint32_t le32(std::span<const std::uint8_t> bytes, std::uint64_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

bool hasId(std::span<const std::uint8_t> bytes, std::uint64_t at, std::string_view id) {
    return std::memcmp(bytes.data() + at, id.data(), 4) == 0;
}

}  // namespace

std::optional<double> timeReference(std::span<const std::uint8_t> head) {
    const std::uint64_t size = head.size();
    if (size < 12 || !hasId(head, 0, "RIFF") || !hasId(head, 8, "WAVE")) return std::nullopt;
    std::optional<std::uint32_t> sampleRate;
    std::optional<std::uint64_t> reference;
    // 64-bit offsets: a chunk size near 4 GiB must end the walk, not wrap it around.
    for (std::uint64_t offset = 12; offset + 8 <= size;) {
        const std::uint64_t chunkSize = le32(head, offset + 4);
        const std::uint64_t data = offset + 8;
        // A value counts only inside its own chunk as well as inside the bytes given: a chunk too
        // short to hold it must not lend the bytes of the next chunk.
        const auto holds = [&](std::uint64_t at, std::uint64_t length) {
            return at + length <= chunkSize && data + at + length <= size;
        };
        if (hasId(head, offset, "fmt ")) {
            sampleRate = holds(sampleRateOffset, 4) ? std::optional(le32(head, data + sampleRateOffset)) : std::nullopt;
        } else if (hasId(head, offset, "bext") && holds(timeReferenceOffset, 8)) {
            reference = le32(head, data + timeReferenceOffset) |
                        static_cast<std::uint64_t>(le32(head, data + timeReferenceOffset + 4)) << 32;
        }
        if (sampleRate && reference) break;
        offset = data + chunkSize + (chunkSize & 1);
    }
    if (!sampleRate || !reference) return std::nullopt;
    return timeOfDay(*reference, *sampleRate);
}

std::optional<double> timeOfDay(std::uint64_t reference, double sampleRate) {
    if (!(sampleRate > 0)) return std::nullopt;
    const double seconds = static_cast<double>(reference) / sampleRate;
    if (!std::isfinite(seconds) || seconds >= 2 * secondsPerDay) return std::nullopt;
    return std::fmod(seconds, secondsPerDay);
}

}  // namespace tickwell::BWF
