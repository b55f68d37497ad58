/*
 * Turns the engine's statistics into the colour, percentage and counters of the read quality card.
 * Nothing is stored, so a new call after a language change gives the new texts.
 */
#include "views/clock/ReadTexts.hpp"

#include "platform/LanguageFlag.hpp"
#include "views/common/NumberText.hpp"
#include "views/common/Palette.hpp"

namespace tickwell::ReadTexts {

namespace {

QString text(const char* english, const char* estonian) {
    // Both texts are decoded as UTF-8, which the Estonian letters need.
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

}  // namespace

QColor qualityColor(std::optional<double> quality) {
    if (!quality) return Palette::grey;
    // The limits are tested from the top down: 0.95 fails the first and passes the second, so it
    // is amber.
    if (*quality >= 0.99) return Palette::green;
    if (*quality >= 0.9) return Palette::amber;
    return Palette::red;
}

QString qualityText(std::optional<double> quality) {
    if (!quality) return QStringLiteral("\u2013");
    // Quality is a fraction, so 0.98 becomes "98 %".
    return NumberText::fixed(*quality * 100, 0) + QStringLiteral(" %");
}

std::vector<Count> counts(const EngineSnapshot& snapshot) {
    // ReadCard fills its cells by position, so the order and number of entries must match them.
    return {
        {text("Good", "Korras"), snapshot.goodFrames, text("Frames read correctly.", "Õigesti loetud kaadrid.")},
        {text("Bad", "Vigased"), snapshot.badFrames,
         text("Frames that could not be read. A few at start and stop are normal.",
              "Kaadrid, mida ei saanud lugeda. Mõni üksik alguses ja lõpus on normaalne.")},
        {text("Jumps", "Hüpped"), snapshot.jumps,
         text("The time jumped to another place, for example when moving to another song.",
              "Aeg hüppas teise kohta, näiteks teisele loole minnes.")},
        {text("Dropouts", "Katkestused"), snapshot.dropouts,
         text("Time code stopped arriving for a moment.", "Timecode jäi hetkeks tulemata.")},
    };
}

}  // namespace tickwell::ReadTexts
