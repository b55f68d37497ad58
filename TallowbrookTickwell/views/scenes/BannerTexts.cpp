/*
 * Builds the wording of the scene banners in English or Estonian. Fixed texts hand both literals
 * to one helper, while texts that name a scene are put together around the label in each language.
 * Nothing is kept between calls, so a caller has to ask again to get a text in a newly chosen
 * language.
 */
#include "views/scenes/BannerTexts.hpp"

#include <algorithm>
#include <cmath>

#include "platform/LanguageFlag.hpp"

namespace tickwell::BannerTexts {

namespace {

QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

}  // namespace

int countdownSeconds(double due, double now) { return std::max(0, static_cast<int>(std::ceil(due - now))); }

QString countdownText(int seconds) {
    // Minutes do not roll over into hours: 3725 s gives "62:05".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString sessionMessage() {
    return text("LV1 has a different session open than this show. The table is not changed while Armed; rows whose scene is "
                "not in LV1 are not sent.",
                "LV1-s on avatud teine sessioon kui sellel show'l. Valves olles tabelit ei muudeta; read, mille stseeni LV1-s "
                "pole, jäetakse vahele.");
}

QString keepSessionTitle() { return text("This is the right session", "See on õige sessioon"); }

QString keepSessionHelp() {
    return text("Links this show to the session now open in LV1.", "Seob selle show LV1-s praegu avatud sessiooniga.");
}

QString delayLead(const QString& sceneLabel) {
    return isEstonian() ? QStringLiteral("Stseen ") + sceneLabel : QStringLiteral("Scene ") + sceneLabel + QStringLiteral(" in");
}

std::optional<QString> delayTrail() {
    // The English lead already ends in "in", so nothing follows the time.
    if (!isEstonian()) return std::nullopt;
    return QStringLiteral("pärast");
}

QString dontCallTitle() { return text("✕ Don't call", "✕ Ära kutsu"); }

QString dontCallHelp() {
    return text("This scene is not called. The next time in the table works as usual.",
                "Seda stseeni ei kutsuta. Tabeli järgmine aeg töötab tavaliselt.");
}

QString catchUpMessage(const QString& sceneLabel) {
    return localized(QStringLiteral("Time jumped or code was lost. The current scene should be ") + sceneLabel + QStringLiteral("."),
                     QStringLiteral("Aeg hüppas või kood katkes. Praegu peaks olema stseen ") + sceneLabel + QStringLiteral("."));
}

QString sendSceneTitle(const QString& sceneLabel) {
    return localized(QStringLiteral("Send scene ") + sceneLabel, QStringLiteral("Saada stseen ") + sceneLabel);
}

}  // namespace tickwell::BannerTexts
