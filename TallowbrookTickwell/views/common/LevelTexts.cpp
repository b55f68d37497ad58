/*
 * Turns a level into a verdict, a number and a place on the meter, with one silence threshold for
 * all three.
 */
#include "views/common/LevelTexts.hpp"

#include <algorithm>
#include <cmath>

#include "platform/LanguageFlag.hpp"
#include "views/common/NumberText.hpp"
#include "views/common/Palette.hpp"

namespace tickwell::LevelTexts {

namespace {

constexpr double silence = -60;

QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

}  // namespace

StatusPair levelStatus(bool hasInput, double db) {
    if (!hasInput || db <= silence) return {text("No signal", "Signaali pole"), Palette::grey};
    // The louder test must come first: -0.5 would also pass the next one. Exactly -6 and exactly
    // -30 fall through to OK.
    if (db >= -1) return {text("Clipping, reduce level", "Moondub, vähenda taset"), Palette::red};
    if (db > -6) return {text("Too hot", "Liiga kuum"), Palette::amber};
    if (db < -30) return {text("Too quiet", "Liiga vaikne"), Palette::amber};
    return {text("OK", "Korras"), Palette::green};
}

QString levelNumber(double db) {
    if (db <= silence) return QStringLiteral("\u2013\u221E");
    return NumberText::signedLevel(db);
}

// A level of -18 gives (-18 + 60) / 60 = 0.7; levels above 0 are capped at 1.
double fraction(double db) { return db >= silence ? (std::min(db, 0.0) - silence) / -silence : 0; }

QString scaleLabel(double mark) {
    if (mark == 0) return QStringLiteral("0");
    return QStringLiteral("\u2212") + QString::number(static_cast<long long>(std::trunc(-mark)));
}

}  // namespace tickwell::LevelTexts
