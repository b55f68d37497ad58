/*
 * Cuts UTF-8 text into grapheme clusters with utf8proc, and classifies or regroups them. split()
 * decodes and finds the boundaries; count() and words() work on its result, while the letter,
 * number and space tests look up a category from the first code point alone. lowercased() goes
 * code point by code point without splitting. Bytes that do not decode never stall a loop, because
 * each is stepped over singly.
 */
#include "support/Graphemes.hpp"

#include <utf8proc.h>

namespace tickwell::Graphemes {

namespace {

// The first code point of a character; U+FFFD for bytes that are not UTF-8.
utf8proc_int32_t firstCodePoint(std::string_view character) {
    utf8proc_int32_t codepoint = 0;
    const auto length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(character.data()),
                                         static_cast<utf8proc_ssize_t>(character.size()), &codepoint);
    return length > 0 ? codepoint : 0xFFFD;
}

utf8proc_category_t category(std::string_view character) {
    // Empty input gets the unassigned category without being decoded, so the letter, number and
    // space tests are all false for it.
    return character.empty() ? UTF8PROC_CATEGORY_CN : utf8proc_category(firstCodePoint(character));
}

}  // namespace

std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> out;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    auto remaining = static_cast<utf8proc_ssize_t>(text.size());
    utf8proc_int32_t previous = -1;
    // Carries context between the break tests that two neighbouring code points alone cannot give:
    // flags are pairs of regional indicators, so four in a row must make two characters.
    utf8proc_int32_t state = 0;
    while (remaining > 0) {
        utf8proc_int32_t codepoint = 0;
        utf8proc_ssize_t length = utf8proc_iterate(bytes, remaining, &codepoint);
        if (length <= 0) {
            length = 1;
            codepoint = 0xFFFD;
        }
        // Holds the source bytes, not the U+FFFD used for the break test, so joining the
        // characters gives back the text exactly.
        std::string_view piece(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
        // A negative `previous` marks the first code point, which must open a character;
        // out.back() below therefore never meets an empty vector.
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

bool isLetter(std::string_view character) {
    const auto c = category(character);
    // A range test is enough because utf8proc numbers the letter categories consecutively.
    return c >= UTF8PROC_CATEGORY_LU && c <= UTF8PROC_CATEGORY_LO;
}

bool isNumber(std::string_view character) {
    const auto c = category(character);
    return c >= UTF8PROC_CATEGORY_ND && c <= UTF8PROC_CATEGORY_NO;
}

bool isHorizontalSpace(std::string_view character) {
    return character == "\t" || category(character) == UTF8PROC_CATEGORY_ZS;
}

std::string lowercased(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    auto remaining = static_cast<utf8proc_ssize_t>(text.size());
    while (remaining > 0) {
        utf8proc_int32_t codepoint = 0;
        const utf8proc_ssize_t length = utf8proc_iterate(bytes, remaining, &codepoint);
        if (length <= 0) {
            // Bytes that are not UTF-8 pass through untouched.
            out += static_cast<char>(*bytes);
            bytes += 1;
            remaining -= 1;
            continue;
        }
        // Four bytes hold the longest UTF-8 sequence. The lower-case form may differ in length
        // from its source, so the reserved size is only an estimate.
        utf8proc_uint8_t encoded[4];
        const auto written = utf8proc_encode_char(utf8proc_tolower(codepoint), encoded);
        out.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(written));
        bytes += length;
        remaining -= length;
    }
    return out;
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    bool inWord = false;
    for (std::string& character : split(text)) {
        if (!isLetter(character) && !isNumber(character)) {
            inWord = false;
        } else if (inWord) {
            // Letters and numbers share a run: "ab1-c" gives "ab1" and "c".
            out.back() += character;
        } else {
            out.push_back(std::move(character));
            inWord = true;
        }
    }
    return out;
}

}  // namespace tickwell::Graphemes
