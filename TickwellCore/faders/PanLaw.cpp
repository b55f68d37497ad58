/*
 * Converts pans to stored levels and back, and reads and writes them as text. parse normalises the
 * input, takes an optional side letter and a number, and stores the signed result through level;
 * text goes the other way through pan, so it shows the same rounded tenths that pan returns. The
 * range limit sits in level, which means that "R 60" is accepted and becomes full right.
 */
#include "faders/PanLaw.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "faders/FaderLaw.hpp"

namespace tickwell::PanLaw {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Upper case, decimal comma to point, and the typographic minus (U+2212) to "-".
std::string normalised(std::string_view text) {
    constexpr std::string_view minusSign = "\xE2\x88\x92";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i).starts_with(minusSign)) {
            out += '-';
            // The loop's own step covers the last byte of the sign.
            i += minusSign.size() - 1;
        } else if (text[i] == ',') {
            out += '.';
        } else if (text[i] >= 'a' && text[i] <= 'z') {
            out += static_cast<char>(text[i] - 'a' + 'A');
        } else {
            out += text[i];
        }
    }
    return out;
}

// The whole text as one number, independent of the process locale; an exponent is accepted.
std::optional<double> number(std::string_view text) {
    // from_chars refuses the leading "+" that the engineer may type.
    if (text.starts_with('+') && !text.substr(1).starts_with('-')) text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "12X" stops at the X and is refused, as is a value
    // too large for a double.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

double level(double pan) noexcept {
    const double p = std::isfinite(pan) ? std::clamp(pan, -range, range) : 0;
    return FaderLaw::db((p + range) / (2 * range));
}

double pan(double level) noexcept {
    // A position of 0.75 gives 0.5 * 45 * 10 = 225 tenths, so a pan of 22.5.
    const double tenths = ((FaderLaw::position(level) * 2) - 1) * range * 10;
    return std::round(tenths) / 10;
}

std::string text(double level) {
    const double p = pan(level);
    const double magnitude = std::abs(p);
    // p is already in whole tenths, so this catches zero, negative zero included.
    if (magnitude < 0.05) return "C";
    char digits[32];
    // Whole pans are written without a decimal: 45 gives "R 45", 12.5 gives "R 12,5".
    const bool whole = magnitude == std::floor(magnitude);
    const auto result =
        whole ? std::to_chars(std::begin(digits), std::end(digits), static_cast<std::int64_t>(magnitude))
              : std::to_chars(std::begin(digits), std::end(digits), magnitude, std::chars_format::fixed, 1);
    std::string number(digits, result.ptr);
    std::replace(number.begin(), number.end(), '.', ',');
    return (p < 0 ? "L " : "R ") + number;
}

std::optional<double> parse(std::string_view text) {
    const std::string upper = normalised(trimmed(text));
    std::string_view rest = upper;
    if (rest == "C" || rest == "0" || rest.empty()) return level(0);
    double sign = 1;
    if (rest.starts_with('L')) {
        sign = -1;
        rest.remove_prefix(1);
    } else if (rest.starts_with('R')) {
        rest.remove_prefix(1);
    }
    const auto value = number(trimmed(rest));
    // from_chars also reads "INF" and "NAN", which level would turn into the centre.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return level(sign * *value);
}

}  // namespace tickwell::PanLaw
