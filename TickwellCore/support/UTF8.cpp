/*
 * Repairs the bytes in a single pass: each turn of the loop reads one lead byte, settles how many
 * trail bytes it needs and the range of the first, then copies the sequence whole or writes one
 * U+FFFD.
 */
#include "support/UTF8.hpp"

#include <string_view>

namespace tickwell::UTF8 {

std::string repaired(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        std::size_t trail = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trail = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trail = 2;
            if (lead == 0xE0) low = 0xA0;   // overlong
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trail = 3;
            if (lead == 0xF0) low = 0x90;   // overlong
            if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
        }
        // The scan stops at the first byte that does not fit, and that byte is read again as a
        // lead: E2 82 41 gives one U+FFFD, then "A".
        std::size_t end = i + 1;
        std::size_t matched = 0;
        while (matched < trail && end < bytes.size()) {
            const std::uint8_t next = bytes[end];
            if (next < (matched == 0 ? low : 0x80) || next > (matched == 0 ? high : 0xBF)) break;
            ++matched;
            ++end;
        }
        // A trail of 0 means a byte that cannot lead (80 to C1, F5 to FF).
        if (trail > 0 && matched == trail) {
            out.append(reinterpret_cast<const char*>(bytes.data() + i), end - i);
        } else {
            out += replacement;
        }
        i = end;
    }
    return out;
}

}  // namespace tickwell::UTF8
