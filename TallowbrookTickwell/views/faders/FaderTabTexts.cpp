/*
 * Turns fader model values into the strings and status colours the tab shows, each in the language
 * in use. The functions keep no state and take their model data as arguments, so a caller has to
 * ask again after a change of model or language. A missing optional means the line should not be
 * shown at all, which differs from an empty text. The auto-offer question builds its times through
 * the same clock formatter that callers can use directly.
 */
#include "views/faders/FaderTabTexts.hpp"

#include <cmath>

#include "platform/LanguageFlag.hpp"
#include "views/common/Palette.hpp"

namespace tickwell::FaderTabTexts {

namespace {

// Both literals go through fromUtf8 because the Estonian ones hold letters outside ASCII;
// `localized` then picks one of the two finished strings.
QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

// The loop, the test for a remainder and the subtraction in `autoOfferSentence` share this limit,
// so the names shown and the count of the rest add up to the total.
constexpr std::size_t offersNamed = 3;
constexpr int pauseGroups = 8;

}  // namespace

// `latch` has no effect while the mode is off; every mode other than off gets one of the two On
// texts.
QString modeHelp(FaderMode mode, bool latch) {
    if (mode == FaderMode::off) {
        return text("Off: Tickwell does not read or move faders. Scenes work as before.",
                    "Väljas: Tickwell ei loe ega liiguta fadereid. Stseenid töötavad nagu enne.");
    }
    if (latch) {
        return text("On: rows with R play in automation areas (elsewhere faders are manual). A row with W is free "
                    "(Tickwell does not move it); once you touch the fader on LV1 its level is written and held until "
                    "the time code stops or W is off (Latch).",
                    "Sees: R-ga read mängivad automaatika alades (mujal on faderid käsitsi). W-ga rida on vaba "
                    "(Tickwell seda ei liiguta); pärast puudutust LV1-l kirjutatakse faderi tase ja hoitakse, kuni "
                    "timecode peatub või W läheb maha (Latch).");
    }
    return text("On: rows with R play in automation areas (elsewhere faders are manual). A row with W is free "
                "(Tickwell does not move it); your moves on LV1 are written while you move (Touch), the old "
                "automation stays around them.",
                "Sees: R-ga read mängivad automaatika alades (mujal on faderid käsitsi). W-ga rida on vaba "
                "(Tickwell seda ei liiguta); sinu liigutused LV1-l kirjutatakse liigutamise ajal (Touch), vana "
                "automaatika jääb ümber alles.");
}

// The order of the tests decides the answer: a missing console hides the link's phase, since no
// phase means much before a console is chosen. Demonstration mode skips that test and reports the
// phase even without a console.
std::optional<StatusPair> status(FaderMode mode, bool consoleChosen, bool demo, FaderLink::Phase phase) {
    if (mode == FaderMode::off) return std::nullopt;
    if (!consoleChosen && !demo) {
        return StatusPair{text("Choose LV1 console on the Scenes tab", "Vali LV1 pult vahelehel Stseenid"), Palette::amber};
    }
    switch (phase) {
        case FaderLink::Phase::lost:
            return StatusPair{text("LV1 connection lost, retrying", "LV1 ühendus katkes, proovin uuesti"), Palette::red};
        case FaderLink::Phase::connected: return StatusPair{text("Automation on", "Automaatika sees"), Palette::amber};
        // These two phases leave the switch for the grey text below it, so a link that has not
        // started yet also reads as connecting while the mode is not off.
        case FaderLink::Phase::off:
        case FaderLink::Phase::connecting: break;
    }
    return StatusPair{text("Connecting to LV1", "Ühendan LV1-ga"), Palette::grey};
}

std::optional<QString> writeRowsLine(FaderMode mode, const FaderSetup& setup, std::int64_t handMoves) {
    // An empty `write` alone does not hide the line: with `writeNew` set it still shows, even at a
    // count of 0.
    if (mode != FaderMode::on || (setup.write.empty() && !setup.writeNew)) return std::nullopt;
    return text("Fader moves from LV1 on W rows: ", "Puldist tulnud faderi liigutusi W-ridadel: ") + QString::number(handMoves);
}

QString takeoverLine(const std::vector<QString>& labels) {
    QStringList list(labels.begin(), labels.end());
    return text("Taken over by hand: ", "Käsitsi üle võetud: ") + list.join(QStringLiteral(", "));
}

QString offerClock(double seconds) {
    double rounded = std::round(seconds);
    // NaN, infinity and negative values become 0 here, before the cast to an integer, which is
    // undefined for NaN and infinity. The test sees the rounded value, so 0.4 gives 0:00:00 but
    // 0.5 has already become 1 and gives 0:00:01.
    if (!std::isfinite(rounded) || rounded < 1) rounded = 0;
    const auto s = static_cast<long long>(rounded);
    // Hours are neither padded nor wrapped, minutes and seconds take two digits: 3661.5 rounds to
    // 3662, which gives 1 hour, 3662 / 60 = 61 and 61 % 60 = 1 minute, 3662 % 60 = 2 seconds, so
    // "1:01:02".
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Names the first offers in the order given, each as label, mute mark if any, and time span. An
// empty list still yields the whole question with no names in it, so the caller decides whether
// there is something to ask.
QString autoOfferSentence(const std::vector<AutoOffer>& offers, const Label& label) {
    QStringList items;
    for (std::size_t i = 0; i < std::min(offers.size(), offersNamed); ++i) {
        const AutoOffer& offer = offers[i];
        QString item = label(offer.track);
        // A mute offer on a track with `aux` set reads OFF instead of mute; both marks stay the
        // same in either language.
        if (offer.mute) item += offer.track.aux ? QStringLiteral(" OFF") : QStringLiteral(" mute");
        item += QLatin1Char(' ') + offerClock(offer.from) + QChar(0x2013) + offerClock(offer.to);
        items << item;
    }
    QString names = items.join(QStringLiteral(", "));
    // With five offers three are named and " and 2 more" follows. The test also keeps the unsigned
    // subtraction from wrapping when there are fewer than three.
    if (offers.size() > offersNamed) {
        const QString more = QString::number(offers.size() - offersNamed);
        // The number stands in the middle of the English phrase but at the end of the Estonian
        // one, so each is put together whole before one is picked.
        names += localized(QStringLiteral(" and ") + more + QStringLiteral(" more"), QStringLiteral(" ja veel ") + more);
    }
    return text("Recorded outside the automation area: ", "Salvestatud väljaspool automaatika ala: ") + names +
           text(". Make it an automation area?", ". Kas teen automaatika alaks?");
}

QString pauseLabel(int group) {
    if (group == 0) return text("Pause: off", "Paus: väljas");
    return text("Pause: Mute Group ", "Paus: Mute Group ") + QString::number(group);
}

// Entry 0 is Off, followed by groups 1 to 8 in order, so an entry's index equals its group. The
// tick is part of the text; a `group` outside 0 to 8 leaves every entry without one.
std::vector<PauseEntry> pauseEntries(int group) {
    const QString check = QStringLiteral("\u2713 ");
    std::vector<PauseEntry> entries{{(group == 0 ? check : QString()) + text("Off", "Väljas"), 0}};
    for (int g = 1; g <= pauseGroups; ++g) {
        entries.push_back({(group == g ? check : QString()) + QStringLiteral("Mute Group ") + QString::number(g), g});
    }
    return entries;
}

QString pointCount(std::size_t points) {
    // Only exactly one takes the singular; zero reads "0 points".
    if (points == 1) return text("1 point", "1 punkt");
    return QString::number(points) + text(" points", " punkti");
}

QString emptyTable() {
    return text("No fader points yet.\nTurn automation On, set W on a row, run the time code and move faders on LV1. "
                "Or press Add point.",
                "Faderipunkte pole veel.\nLülita automaatika Sees, pane reale W, lase timecode käima ja liiguta LV1-l "
                "fadereid. Või vajuta Lisa punkt.");
}

}  // namespace tickwell::FaderTabTexts
