/*
 * Builds the flywheel choices and the sample rate text for the input card.
 */
#include "views/clock/InputTexts.hpp"

#include <array>

#include "platform/LanguageFlag.hpp"
#include "views/common/NumberText.hpp"

namespace tickwell::InputTexts {

std::vector<ChoiceBox::Entry> flywheelEntries() {
    std::vector<ChoiceBox::Entry> entries{{localized(QStringLiteral("Off"), QString::fromUtf8("Väljas")), 0}};
    // The number serves as both label and stored value: 25 gives "25 frames" with the value 25.
    for (int frames : {10, 25, 50, 100}) {
        entries.push_back({QString::number(frames) + localized(QStringLiteral(" frames"), QStringLiteral(" kaadrit")), frames});
    }
    return entries;
}

QString sampleRate(double hz) {
    // Zero or less means no rate; 44100 becomes 44.1 kHz.
    if (hz <= 0) return QStringLiteral("\u2013");
    return NumberText::fixed(hz / 1000, 1) + QStringLiteral(" kHz");
}

}  // namespace tickwell::InputTexts
