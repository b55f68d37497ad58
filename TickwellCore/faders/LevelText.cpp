/*
 * Writes levels as text and reads typed levels and fade times back. Both parsers first normalise
 * the text (trim, lower case, comma to point, unit removed, trim again), then pass it to `number`,
 * round to tenths and limit the range. Text that is not a number gives no value, but blank text
 * does: `minDB` for a level, 0 for a fade.
 */
#include "faders/LevelText.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "faders/FaderCue.hpp"
#include "faders/FaderLaw.hpp"
#include "support/Graphemes.hpp"

namespace tickwell {

namespace {

constexpr std::string_view minusSign = "\xE2\x88\x92";  // U+2212
constexpr std::string_view infinity = "\xE2\x88\x9E";   // U+221E
// Levels this close to zero are shown without a sign, so -0.03 reads "0.0".
constexpr double signBand = 0.05;
constexpr double silenceText = -143.95;

// `text` without the spaces (category Zs) and tabs at either end.
std::string_view trimmed(std::string_view text) {
    // The pieces only serve for measuring: their byte lengths are added up to cut a view out of
    // `text`, which must therefore outlive the result.
    const std::vector<std::string> characters = Graphemes::split(text);
    std::size_t first = 0;
    std::size_t firstByte = 0;
    while (first < characters.size() && Graphemes::isHorizontalSpace(characters[first])) {
        firstByte += characters[first].size();
        ++first;
    }
    std::size_t last = characters.size();
    std::size_t lastByte = text.size();
    // Stopping at `first` keeps text made only of spaces from being counted from both ends.
    while (last > first && Graphemes::isHorizontalSpace(characters[last - 1])) {
        lastByte -= characters[last - 1].size();
        --last;
    }
    return text.substr(firstByte, lastByte - firstByte);
}

std::string replacedAll(std::string text, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so that text is not replaced again. `from` must
    // not be empty, or the loop would never end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The whole text as one decimal number with a point; a leading "+" is allowed.
std::optional<double> number(std::string_view text) {
    // from_chars refuses the "+" that the engineer may type, but must still refuse "+-1".
    if (text.starts_with('+') && !text.substr(1).starts_with('-')) text.remove_prefix(1);
    double value = 0;
    // Parsing stops at the first unusable character, so "3x" is caught by comparing `end`. The
    // words "inf" and "nan" do parse, and the finite test refuses them.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// To one decimal, halves away from zero.
double tenths(double value) { return std::round(value * 10) / 10; }

}  // namespace

std::string dbText(double level, bool estonian) {
    if (level <= silenceText) return std::string(minusSign) + std::string(infinity);
    std::array<char, 64> digits{};
    const auto result = std::to_chars(digits.begin(), digits.end(), std::abs(level), std::chars_format::fixed, 1);
    std::string magnitude(digits.begin(), result.ptr);
    if (estonian) std::replace(magnitude.begin(), magnitude.end(), '.', ',');
    if (level < -signBand) return std::string(minusSign) + magnitude;
    if (level > signBand) return "+" + magnitude;
    return magnitude;
}

std::optional<double> parseDB(std::string_view text) {
    // " −6,5 dB " becomes "−6,5 db", "-6,5 db", "-6.5 db", then "-6.5 ", and the second trim
    // leaves "-6.5". Lower case must come before the unit is removed, since only "db" is looked
    // for.
    std::string typed = Graphemes::lowercased(trimmed(text));
    typed = replacedAll(std::move(typed), minusSign, "-");
    std::replace(typed.begin(), typed.end(), ',', '.');
    typed = replacedAll(std::move(typed), "db", "");
    const std::string_view bare = trimmed(typed);
    // The typographic minus is a hyphen by now, so this accepts what `dbText` shows for silence.
    const bool minusInfinity = bare.size() == infinity.size() + 1 && bare.starts_with('-') && bare.ends_with(infinity);
    if (bare.empty() || minusInfinity || bare == infinity || bare == "-inf" || bare == "inf" || bare == "off" ||
        bare == "-") {
        return FaderLaw::minDB;
    }
    const std::optional<double> value = number(bare);
    if (!value) return std::nullopt;
    const double rounded = tenths(*value);
    // A finite number can still overflow when `tenths` multiplies it by ten, as 1e308 does.
    if (!std::isfinite(rounded)) return FaderLaw::minDB;
    return std::clamp(rounded, FaderLaw::minDB, FaderLaw::maxDB);
}

std::optional<double> parseFadeSeconds(std::string_view text) {
    std::string typed = Graphemes::lowercased(trimmed(text));
    std::replace(typed.begin(), typed.end(), ',', '.');
    // "2,5 s" ends up as 2.5, while "2 sec" leaves "2 ec" and is refused.
    std::erase(typed, 's');
    const std::string_view bare = trimmed(typed);
    if (bare.empty()) return 0.0;
    const std::optional<double> value = number(bare);
    if (!value) return std::nullopt;
    const double rounded = tenths(*value);
    // Negative times and those that round to nothing, such as 0.04, mean no fade.
    if (!std::isfinite(rounded) || rounded <= 0) return 0.0;
    return std::min(rounded, FaderCue::maxFade);
}

}  // namespace tickwell
