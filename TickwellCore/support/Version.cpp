/*
 * Splits dotted versions into pieces to compare or check them. One splitter serves both uses:
 * versionNumbers drops the empty pieces it reports, while isPlainVersion has to see them to refuse
 * them.
 */
#include "support/Version.hpp"

#include <algorithm>
#include <charconv>
#include <cstddef>

namespace tickwell {

namespace {

constexpr std::size_t maxPlainNumbers = 4;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A whole signed decimal integer, or 0.
std::int64_t pieceNumber(std::string_view piece) {
    // from_chars takes a minus sign but not a plus sign.
    if (piece.size() > 1 && piece.front() == '+' && piece[1] != '-') piece.remove_prefix(1);
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
    // Parsing must reach the end of the piece: "12b" reads as 12 but stops at "b", so it counts as
    // 0.
    if (error != std::errc() || end != piece.data() + piece.size()) return 0;
    return number;
}

// Visits one piece more than there are dots, empty ones included; an empty text gives one empty
// piece.
template <class Visit>
void forEachPiece(std::string_view version, Visit visit) {
    while (true) {
        const std::size_t dot = version.find('.');
        visit(version.substr(0, dot));
        if (dot == std::string_view::npos) return;
        version.remove_prefix(dot + 1);
    }
}

}  // namespace

std::vector<std::int64_t> versionNumbers(std::string_view version) {
    std::vector<std::int64_t> numbers;
    forEachPiece(version, [&](std::string_view piece) {
        if (!piece.empty()) numbers.push_back(pieceNumber(piece));
    });
    return numbers;
}

bool isNewerVersion(std::string_view version, std::string_view than) {
    const std::vector<std::int64_t> a = versionNumbers(version);
    const std::vector<std::int64_t> b = versionNumbers(than);
    // The first difference decides: "1.10" is newer than "1.9" as 10 > 9, while "1.2" and "1.2.0"
    // tie.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::int64_t x = i < a.size() ? a[i] : 0;
        const std::int64_t y = i < b.size() ? b[i] : 0;
        if (x != y) return x > y;
    }
    return false;
}

bool isPlainVersion(std::string_view version) {
    std::size_t numbers = 0;
    bool plain = true;
    forEachPiece(version, [&](std::string_view piece) {
        ++numbers;
        // The empty check is needed because all_of is true of an empty range, which would let
        // "1..2" pass.
        plain = plain && !piece.empty() && std::all_of(piece.begin(), piece.end(), isDigit);
    });
    return plain && numbers <= maxPlainNumbers;
}

}  // namespace tickwell
