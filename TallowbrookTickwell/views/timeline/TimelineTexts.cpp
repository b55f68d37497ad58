/*
 * Supplies the wording of the timeline's frame, each entry holding its English and Estonian form
 * side by side. Every function goes through text(), which leaves the choice of language to
 * localized() at the time of the call; nothing is kept here, so a widget that stored a string has
 * to ask again to get it in another language. Where the wording depends on a mode, a selection or
 * a count, the caller passes it in and the function picks the sentence.
 */
#include "views/timeline/TimelineTexts.hpp"

#include "platform/LanguageFlag.hpp"

namespace tickwell::TimelineTexts {
namespace {

// The literals can hold characters outside ASCII, such as õ and −, so they are decoded as UTF-8
// explicitly. English comes first; swapped arguments would compile unnoticed.
QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

}  // namespace

QString emptyHint(bool drawMode) {
    return drawMode ? text("Press Add fader to choose a fader to draw on.", "Vajuta Lisa fader, et valida fader, millele joonistada.")
                    : text("Record moves, or press Add fader and draw with the pencil.",
                           "Salvesta liigutusi või vajuta Lisa fader ja joonista pliiatsiga.");
}

QString scenes() { return text("Scenes", "Stseenid"); }
QString markers() { return text("Markers", "Markerid"); }
QString height() { return text("Height", "Kõrgus"); }
QString addFader() { return text("Add fader", "Lisa fader"); }
QString addFaderHelp() { return text("Adds a row for a fader.", "Lisab faderile rea."); }

QString heightHelp(bool lanesSelected) {
    return lanesSelected ? text("Height of the selected rows: + taller, − lower.", "Valitud ridade kõrgus: + suuremaks, − väiksemaks.")
                         : text("Row height: + taller, − lower. Select rows on the left to change only those.",
                                "Ridade kõrgus: + suuremaks, − väiksemaks. Kui ridu on valitud, muutub ainult nende kõrgus.");
}

QString markersLaneHelp() {
    return text("Markers: double-click to add (or press M). Drag to move, double-click a marker to rename, right-click for colour or delete.",
                "Markerid: topeltklõps lisab (või klahv M). Lohista nihutamiseks, topeltklõps markeril = nimi, paremklõps = värv või kustuta.");
}

// Describes what TimelineRuler does with the mouse: a release without a drag places the cursor, a
// drag pans. A change to either belongs here too, in both languages.
QString rulerHelp() {
    return text("Click = place the edit cursor (blue). Drag = move in time.", "Klõps = muutmiskursor (sinine). Lohista = liigu ajas.");
}

QString namesHelp() {
    return text("Click or drag over names to select rows (Ctrl adds). Drag a row's bottom edge to change its height. Double-click = large / normal.",
                "Klõpsa või lohista nimedel, et ridu valida (Ctrl lisab). Lohista rea alumist serva, et kõrgust muuta. Topeltklõps = suur / tavaline.");
}

QString widthHandleHelp() {
    return text("Drag to change the name column width. Double-click = normal.", "Lohista, et nimede tulba laiust muuta. Topeltklõps = tavaline.");
}

QString addMarkerHelp() {
    return text("Add a marker at the play position (M). Or double-click the marker row.",
                "Lisa marker mängukohta (M). Või topeltklõps markerite real.");
}

QString readAllHelp() { return text("R on all rows: all rows play.", "R kõigil ridadel: kõik read mängivad."); }

QString writeAllHelp() {
    return text("W on all rows: every fader you move on LV1 is written, also faders not on the timeline yet.",
                "W kõigil ridadel: iga fader, mida LV1-l liigutad, kirjutatakse, ka need, mida ajajoonel veel pole.");
}

QString hiddenChannels(std::size_t count) {
    if (count == 1) return text("1 hidden channel · Show", "1 peidetud kanal · Näita");
    // The number is put in front, so both plural forms begin with their own space; every count but
    // 1, also 0, takes this form.
    return QString::number(count) + text(" hidden channels · Show", " peidetud kanalit · Näita");
}

QString hiddenChannelsNote() {
    return text("Hidden channels do not play. Their automation is kept.", "Peidetud kanalid ei mängi. Automaatika on alles.");
}

QString showAll() { return text("Show all", "Näita kõik"); }
QString show() { return text("Show", "Näita"); }

QString points(std::size_t count) {
    if (count == 1) return text("1 point", "1 punkt");
    // Estonian keeps one form after every number but 1, so two cases serve both languages: 12
    // gives "12 points" or "12 punkti".
    return QString::number(count) + text(" points", " punkti");
}

}  // namespace tickwell::TimelineTexts
