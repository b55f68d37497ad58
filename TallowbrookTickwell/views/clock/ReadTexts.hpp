#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

#include "time/EngineSnapshot.hpp"

// The read quality card's texts, as plain functions of the statistics and the language.
namespace tickwell::ReadTexts {

// Grey without a quality, green from 0.99, amber from 0.9, red below.
QColor qualityColor(std::optional<double> quality);

// The quality as a whole percentage ("99 %"), or "–" without one.
QString qualityText(std::optional<double> quality);

// One counter of the card: its label, value and what it means.
struct Count {
    QString label;
    int value = 0;
    QString tooltip;

    friend bool operator==(const Count&, const Count&) = default;
};

// Good frames, bad frames, jumps and drop-outs, in this order.
std::vector<Count> counts(const EngineSnapshot& snapshot);

}  // namespace tickwell::ReadTexts
