#pragma once

#include <QString>
#include <vector>

#include "views/common/ChoiceBox.hpp"

// The input card's texts and flywheel entries, as plain functions of the model and the language.
namespace tickwell::InputTexts {

// The flywheel lengths offered, in frames, 0 = off.
std::vector<ChoiceBox::Entry> flywheelEntries();

// The nominal sample rate in kHz with one decimal ("48.0 kHz", "48,0 kHz"), or "–" without one.
QString sampleRate(double hz);

}  // namespace tickwell::InputTexts
