#pragma once

#include <optional>
#include <string>
#include <string_view>

// Levels and fade times as the engineer reads and types them. Pure and locale-free: the language
// is a parameter, and the decimal mark is never taken from the process locale.
namespace tickwell {

// A level to one decimal: "−∞" (U+2212 U+221E) at -143.95 dB and below, else the magnitude with
// "+" above +0.05 dB, "−" (U+2212) below -0.05 dB and no sign between; a decimal comma in
// Estonian.
std::string dbText(double level, bool estonian);

// A typed level in dB, to 0.1 dB and limited to -144...+10. Accepts a decimal comma, the
// typographic minus and "dB"; "off", "inf", "∞" (with or without a minus), "-" and nothing mean
// silence. Absent when the text is no number.
std::optional<double> parseDB(std::string_view text);

// A typed fade time in seconds, to 0.1 s and limited to 0...600. Accepts a decimal comma and "s";
// nothing means 0. Absent when the text is no number.
std::optional<double> parseFadeSeconds(std::string_view text);

}  // namespace tickwell
