/*
 * Converts bytes to padded Base64 text and back. Both directions share one alphabet: `encode`
 * indexes it directly, `decode` uses the inverse table built from it at compile time. Decoding is
 * strict: a wrong length, a foreign character such as a line break, or misplaced padding gives no
 * result instead of partial bytes.
 */
#include "support/Base64.hpp"

#include <array>

namespace tickwell::Base64 {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t invalid = 0xFF;

constexpr std::array<std::uint8_t, 256> decodingTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(invalid);
    for (std::size_t i = 0; i < alphabet.size(); ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
    return table;
}

constexpr auto sextets = decodingTable();

}  // namespace

std::string encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift : {18, 12, 6, 0}) text += alphabet[(group >> shift) & 0x3F];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        const std::uint32_t group = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        text += alphabet[(group >> 18) & 0x3F];
        text += alphabet[(group >> 12) & 0x3F];
        text += rest == 2 ? alphabet[(group >> 6) & 0x3F] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // A non-empty text has at least 4 characters here, so reading the last but one is in range.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    const std::size_t symbols = text.size() - padding;
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < symbols; ++i) {
        // The cast keeps characters above 127 from becoming negative indexes.
        const std::uint8_t sextet = sextets[static_cast<unsigned char>(text[i])];
        if (sextet == invalid) return std::nullopt;  // also a "=" before the end
        group = (group << 6) | sextet;
        if (i % 4 == 3) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
        }
    }
    // The last group: 2 symbols carry one byte and 4 spare bits, 3 symbols two bytes and 2 spare bits.
    if (padding == 2) {
        // Spare bits must be zero, so a byte sequence has just one accepted spelling: "TQ=="
        // decodes to "M", while "TR==" is refused.
        if ((group & 0xF) != 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (padding == 1) {
        if ((group & 0x3) != 0) return std::nullopt;
        // Three symbols hold 18 bits: shifting by 10 leaves the first byte, and shifting by 2 puts
        // the second in the low 8 bits, which the cast keeps. "TWE=" gives "Ma".
        bytes.push_back(static_cast<std::uint8_t>(group >> 10));
        bytes.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return bytes;
}

}  // namespace tickwell::Base64
