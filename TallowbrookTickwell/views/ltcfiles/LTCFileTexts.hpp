#pragma once

#include <QString>
#include <cstddef>

#include "app/LTCFileMaker.hpp"
#include "time/FrameRate.hpp"

namespace tickwell::LTCFileTexts {

// Picker options, with the decimal mark of the current language.
QString rateOption(FrameRate rate);
QString sampleRateOption(int sampleRate);
QString levelOption(double level);

// The footer's message and whether it is the red overlap warning: the maker's notice first, then
// the overlap warning, then the help text.
struct Footer {
    QString text;
    enum class Style { notice, warning, help } style = Style::help;
};
Footer footer(const LTCFileMaker& maker);

QString createTitle(std::size_t rows);
QString deleteSelectedTitle(std::size_t selected);
// The status cell of a row; empty when the row has no result.
QString status(const LTCFileMaker::Status* status);

}  // namespace tickwell::LTCFileTexts
