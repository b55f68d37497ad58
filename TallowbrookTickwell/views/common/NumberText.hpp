#pragma once

#include <QString>
#include <optional>

#include "time/FrameRate.hpp"

// Numbers as the views print them: locale-free (Qt sets the process locale), with a decimal
// comma in Estonian and a decimal point in English, read from the language flag at each call.
namespace tickwell::NumberText {

// `value` with exactly `decimals` digits after the separator, rounded to nearest ("%.1f").
QString fixed(double value, int decimals);

// A level in dBFS with one decimal: "−" (U+2212) before a level below 0, then its magnitude
// ("−18.0", "−18,0", "0.5").
QString signedLevel(double db);

// A frame rate with " fps": its label with the language's separator ("29.97 DF fps" in English,
// "29,97 DF fps" in Estonian), or "– fps" when the rate is not known.
QString frameRate(std::optional<FrameRate> rate);

}  // namespace tickwell::NumberText
