#include "support/Graphemes.hpp"

#include <utf8proc.h>

namespace tickwell::Graphemes {

std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> out;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    auto remaining = static_cast<utf8proc_ssize_t>(text.size());
    utf8proc_int32_t previous = -1;
    utf8proc_int32_t state = 0;
    while (remaining > 0) {
        utf8proc_int32_t codepoint = 0;
        utf8proc_ssize_t length = utf8proc_iterate(bytes, remaining, &codepoint);
        if (length <= 0) {
            length = 1;
            codepoint = 0xFFFD;
        }
        std::string_view piece(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
        if (previous < 0 || utf8proc_grapheme_break_stateful(previous, codepoint, &state)) {
            out.emplace_back(piece);
        } else {
            out.back().append(piece);
        }
        previous = codepoint;
        bytes += length;
        remaining -= length;
    }
    return out;
}

std::size_t count(std::string_view text) { return split(text).size(); }

}  // namespace tickwell::Graphemes
