/*
 * Formats numbers without the system locale and sets the decimal separator by the program's own
 * language flag.
 */
#include "views/common/NumberText.hpp"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/LanguageFlag.hpp"

namespace tickwell::NumberText {

namespace {

QString withSeparator(QString text) { return isEstonian() ? text.replace(u'.', u',') : text.replace(u',', u'.'); }

}  // namespace

QString fixed(double value, int decimals) {
    std::array<char, 64> digits{};
    // to_chars writes a point in any locale, which withSeparator then turns into a comma for
    // Estonian.
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, decimals);
    // A number too long for the 64 characters gives an empty string.
    if (error != std::errc()) return {};
    return withSeparator(QString::fromLatin1(digits.data(), static_cast<int>(end - digits.data())));
}

// The absolute value keeps to_chars from adding its own hyphen to the minus sign: -18 gives one
// sign and 18.0.
QString signedLevel(double db) { return (db < 0 ? QStringLiteral("\u2212") : QString()) + fixed(std::abs(db), 1); }

QString frameRate(std::optional<FrameRate> rate) {
    if (!rate) return QStringLiteral("\u2013 fps");
    const std::string_view label = rate->label();
    return withSeparator(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()))) + QStringLiteral(" fps");
}

}  // namespace tickwell::NumberText
