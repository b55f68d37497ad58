/*
 * Builds the scene table's wording in English and Estonian and reads back what is typed into its
 * delay and scene fields. The functions keep no state: each result follows from the arguments and,
 * for translated text, from the language in force at the call, so a caller has to ask again after
 * a language change. Where several messages could apply, the order of the tests is the precedence
 * and the first match returns. The parsers share wholeNumber and answer with an empty optional
 * when they refuse the input.
 */
#include "views/scenes/SceneTableTexts.hpp"

#include <charconv>
#include <set>

#include "platform/LanguageFlag.hpp"
#include "views/common/Palette.hpp"

namespace tickwell::SceneTableTexts {

namespace {

// Both literals go through fromUtf8 because the Estonian ones, and some English ones, hold
// characters outside ASCII. Sentences with a value inside them call localized directly, since the
// value may stand at a different place in each language.
QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

QString q(const std::string& text) { return QString::fromStdString(text); }

QString timeOf(const SceneCue& cue) { return q(cue.tc.text(false)); }

// Upper bound for parseScene. The last footer text and the header's comment spell out the same
// limit and have to change with it.
constexpr std::int64_t highestScene = 128;

}  // namespace

// Counts the rows (n) and those among them deleted by hand (h), then picks the wording: all by
// hand, mixed, or all removed because their scene was deleted in LV1. With n = 5 and h = 2 the
// mixed text says 5 rows removed, 2 by hand.
QString deletionMessage(std::span<const SceneTableState::DeletedRow> deleted, const std::unordered_set<UUID>& handDeleted) {
    const auto n = static_cast<qsizetype>(deleted.size());
    qsizetype h = 0;
    for (const auto& row : deleted) h += handDeleted.contains(row.cue.id) ? 1 : 0;
    // Has to come before the test h == n, which is also true for 0 and 0 and would go on to report
    // zero deleted rows.
    if (n == 0) return {};
    if (h == n) {
        if (n == 1) {
            const SceneCue& cue = deleted.front().cue;
            const QString label = q(sceneNumberLabel(cue));
            // A row without a time leaves the bracket out altogether, so the sentence ends right
            // after "deleted".
            const QString time = cue.hasTime() ? QStringLiteral(" (") + timeOf(cue) + QStringLiteral(")") : QString();
            return localized(QStringLiteral("Row ") + label + QStringLiteral(" deleted") + time + QStringLiteral("."),
                             QStringLiteral("Rida ") + label + QStringLiteral(" kustutati") + time + QStringLiteral("."));
        }
        return QString::number(h) + text(" rows deleted. Undo brings them all back.", " rida kustutati. Võta tagasi toob kõik tagasi.");
    }
    if (h > 0) {
        // The first arg fills %1 with n, the second fills %2 with h. Both are numbers, so the
        // first replacement cannot bring in a new place marker for the second.
        return localized(QStringLiteral("%1 rows removed (%2 by hand, the rest because the scene was deleted in LV1).").arg(n).arg(h),
                         QString::fromUtf8("%1 rida eemaldati (%2 käsitsi, ülejäänud seetõttu, et stseen kustutati LV1-s).").arg(n).arg(h));
    }
    // From here on h is 0: no row in the list was deleted by hand.
    if (n == 1) {
        const SceneCue& cue = deleted.front().cue;
        const QString name = q(cue.sceneName.value_or(""));
        // The name is joined with + and not filled in with arg, so a "%1" inside a scene name
        // stays as it is.
        return localized(QStringLiteral("Scene ") + name + QStringLiteral(" deleted in LV1, row removed (") + timeOf(cue) + QStringLiteral(")."),
                         QStringLiteral("Stseen ") + name + QStringLiteral(" kustutati LV1-s, rida eemaldati (") + timeOf(cue) +
                             QStringLiteral(")."));
    }
    QStringList names;
    // Lets each name into the list once, in the order of the rows; the set only remembers what was
    // seen. Rows named Intro, Solo, Intro are listed as "Intro, Solo", and a row without a scene
    // name adds nothing.
    std::set<std::string> seen;
    for (const auto& row : deleted) {
        if (row.cue.sceneName && seen.insert(*row.cue.sceneName).second) names << q(*row.cue.sceneName);
    }
    return QString::number(n) +
           text(" scenes deleted in LV1, rows removed: ", " stseeni kustutati LV1-s, read eemaldati: ") +
           names.join(QStringLiteral(", ")) + QStringLiteral(".");
}

// Counts every firing and collects the distinct time keys; fewer keys than firings means that at
// least two firings share one. A row whose main and extra time are equal gives 2 firings and 1
// key, so one row alone can make this true.
bool hasSameTimeRows(std::span<const SceneCue> cues) {
    std::unordered_set<std::int64_t> times;
    std::size_t firings = 0;
    for (const SceneCue& cue : cues) {
        // A row without a main time is passed over together with its extra times.
        if (!cue.hasTime()) continue;
        ++firings;
        times.insert(SceneCue::timeKey(cue.tc));
        for (const CueTime& extra : cue.extraTimes()) {
            if (!extra.hasTime()) continue;
            ++firings;
            times.insert(SceneCue::timeKey(extra.tc));
        }
    }
    return times.size() < firings;
}

// Returns the first line that applies, so moving a test changes what the user sees when several
// facts hold at once. Red marks the session error and repeated names, amber the undo banner, hints
// and warnings, and dim the standing advice at the end.
FooterLine footerLine(const FooterFacts& facts) {
    if (facts.sessionError) return {.undo = false, .text = q(*facts.sessionError), .color = Palette::red};
    // The text stays empty because `undo` tells the caller to show the banner in place of a text.
    if (facts.hasDeletedRows) return {.undo = true, .text = {}, .color = Palette::amber};
    if (facts.nameProblems >= 1) {
        return {.undo = false,
                .text = QString::number(facts.nameProblems) +
                        text(" row(s) have a scene name that is used more than once in LV1. Choose the scene again to enable Armed.",
                             " real on stseeninimi, mis on LV1-s mitu korda. Vali stseen uuesti, enne ei lähe valvesse."),
                .color = Palette::red};
    }
    if (facts.unchangedConsoleHint) return {.undo = false, .text = *facts.unchangedConsoleHint, .color = Palette::amber};
    if (facts.sessionNotice) return {.undo = false, .text = q(*facts.sessionNotice), .color = Palette::amber};
    if (facts.plannedRows >= 1) {
        return {.undo = false,
                .text = QString::number(facts.plannedRows) + text(" planned row(s) are not in LV1 and will be skipped.",
                                                                  " planeeritud rida pole LV1-s ja jäetakse vahele."),
                .color = Palette::amber};
    }
    // Comes after the planned rows: while any row is planned, this warning is not shown.
    if (facts.sameTimeRows) {
        return {.undo = false,
                .text = text("Two rows have the same time: only the last is sent.", "Kahel real on sama aeg: saadetakse ainult viimane."),
                .color = Palette::amber};
    }
    if (facts.byName) {
        return {.undo = false,
                .text = text("Scenes are sent by name. Nothing is sent on a jump, in reverse or when code is lost. Leave at least 1 s of "
                             "code before the first row.",
                             "Stseenid saadetakse nime järgi. Hüppel, tagurpidi jooksul ja koodi katkemisel ei saadeta midagi. Jäta "
                             "esimese rea ette vähemalt 1 s koodi."),
                .color = Palette::dim};
    }
    // The fallback for when no fact above holds, so the footer line always has a text or the undo
    // banner. It differs from the by-name text only in its first sentence.
    return {.undo = false,
            .text = text("Scenes 1–128. Nothing is sent on a jump, in reverse or when code is lost. Leave at least 1 s of code before "
                         "the first row.",
                         "Stseenid 1–128. Hüppel, tagurpidi jooksul ja koodi katkemisel ei saadeta midagi. Jäta esimese rea ette "
                         "vähemalt 1 s koodi."),
            .color = Palette::dim};
}

QString undoTitle() { return text("Undo", "Võta tagasi"); }

QString undoHelp() {
    return text("Brings the rows back to their places with the same time, scene and note (Ctrl+Z). Rows of scenes deleted in LV1 come "
                "back as planned rows.",
                "Toob read tagasi samale kohale sama aja, stseeni ja märkusega (Ctrl+Z). LV1-s kustutatud stseenide read tulevad "
                "planeeritud ridadena.");
}

QString hideHelp() { return text("Hide this message", "Peida see teade"); }

QString title() { return text("SCENE TABLE", "STSEENIDE TABEL"); }

QString sessionLine(const std::string& session, std::size_t sceneCount) {
    // The middle dot is not ASCII, hence fromUtf8 for that piece alone.
    return QStringLiteral("LV1 Scenes: ") + q(session) + QString::fromUtf8(" · ") + QString::number(sceneCount);
}

QString clearMarksTitle(int count) {
    return localized(QStringLiteral("Clear marks (%1)").arg(count), QString::fromUtf8("Kustuta märgid (%1)").arg(count));
}

QString clearMarksHelp() {
    return text("Removes the orange marks of rows that changed in LV1.", "Eemaldab LV1-s muutunud ridade oranžid märgid.");
}

QString followTitle() { return text("Follow LV1 order", "Järgi LV1 järjekorda"); }

QString followHelp() {
    return text("On: rows always follow the console's scene order and cannot be moved by hand. Times and scenes do not change.",
                "Sees: read on alati puldi stseenide järjekorras ja käsitsi neid tõsta ei saa. Ajad ja stseenid ei muutu.");
}

QString lockHelp() { return text("Order is locked to LV1.", "Järjekord on LV1 järgi lukus."); }

QString setupTitle() { return QStringLiteral("LV1 setup"); }

// `consoleList` chooses between two sources: the scene list of the connected console, or a session
// file. importHelp and emptyTable make the same choice and should be changed together with this.
QString importTitle(bool consoleList) {
    return consoleList ? text("Import from LV1", "Impordi LV1-st") : text("Import LV1 Scenes", "Impordi LV1 stseenid");
}

QString importHelp(bool consoleList) {
    return consoleList ? text("Takes the scenes from the connected console now and offers rows for missing ones.",
                              "Võtab stseenid kohe ühendatud puldist ja pakub puuduvatele read.")
                       : text("Reads scene names once from an LV1 session file (.emo)",
                              "Loeb stseenide nimed ühe korra LV1 sessioonifailist (.emo)");
}

QString fillTitle() { return text("Fill times…", "Täida ajad…"); }

QString fillHelp() {
    return text("Gives times to rows without one: first time, then every step (e.g. 15:00).",
                "Annab ajata ridadele aja: esimene aeg, siis iga sammu järel (nt 15:00).");
}

QString addCurrentTitle() { return text("Add current time", "Lisa praegune aeg"); }

// Names the reason why the button is off. Armed comes first, so with Armed on and no time code the
// user is told about Armed; the toolbar enables the button in just the case of the middle text.
QString addCurrentHelp(bool armed, bool hasTC) {
    if (armed) return text("Turn off Armed to add rows.", "Ridade lisamiseks lülita valves välja.");
    if (hasTC) return text("Adds a row at the current time.", "Lisab rea praeguse ajaga.");
    return text("Needs running time code.", "Selleks peab timecode jooksma.");
}

QString addRowTitle() { return text("Add row", "Lisa rida"); }

QString followHint() {
    return text("Turn off Follow LV1 order to change the order yourself.", "Lülita Järgi LV1 järjekorda välja, et järjekorda ise muuta.");
}

QString emptyTable(bool consoleList) {
    return consoleList ? text("Press Import from LV1 or Add row.", "Vajuta Impordi LV1-st või Lisa rida.")
                       : text("Choose LV1 console above to take the scenes straight from the console, or press Import LV1 Scenes (.emo "
                              "file) or Add row.",
                              "Vali üleval LV1 pult, et stseenid tuleksid otse puldist, või vajuta Impordi LV1 stseenid (.emo fail) "
                              "või Lisa rida.");
}

QString timeTitle() { return text("Time", "Aeg"); }
QString delayTitle() { return text("Delay s", "Viide s"); }

QString delayTitleHelp() {
    return text("Seconds after the time before the scene is called, by the clock (also when the code has ended).",
                "Mitu sekundit pärast aega stseen kutsutakse, kella järgi (ka siis, kui kood on lõppenud).");
}

QString sceneTitle() { return text("Scene", "Stseen"); }
QString lv1Title() { return text("LV1 scene", "LV1 stseen"); }
QString nameTitle() { return text("Own name", "Oma nimi"); }
QString noteTitle() { return text("Note", "Märkus"); }
QString sortArrow(bool ascending) { return ascending ? QString::fromUtf8("▲") : QString::fromUtf8("▼"); }

QString dragHelp() { return text("Drag to move the row", "Lohista, et rida tõsta"); }

QString sameTimeHelp() {
    return text("Another row has the same time. Only one scene is sent: the row lower in the table.",
                "Teisel real on sama aeg. Saadetakse ainult üks stseen: tabelis allpool olev rida.");
}

QString addTimeHelp() {
    return text("Add another time for this scene (e.g. another song with the same preset)",
                "Lisa sellele stseenile veel üks aeg (nt teine lugu sama presetiga)");
}

QString removeTimeHelp() { return text("Remove this time", "Kustuta see aeg"); }

QString disclosureHelp(bool collapsed) {
    return collapsed ? text("Show all times", "Näita kõiki aegu") : text("Hide the other times", "Peida teised ajad");
}

QString moreTimesHelp(std::size_t count) {
    // The count leads the English sentence but follows "Veel" in the Estonian one, so each is put
    // together separately.
    return localized(QString::number(count) + QStringLiteral(" more time(s). Click to show."),
                     QStringLiteral("Veel ") + QString::number(count) + QString::fromUtf8(" aega. Klõps näitab."));
}

QString delayFieldHelp() {
    return text("Delay in seconds (0–60): the scene is called this long after the time, by the clock, even if the timecode has stopped.",
                "Viide sekundites (0–60): stseen kutsutakse nii palju pärast aega, kella järgi, ka siis, kui timecode on seisma jäänud.");
}

QString planBadge() { return text("PLAN", "PLAAN"); }
QString newMark() { return text("new", "uus"); }

// A row can carry several marks, but only one help is given: planned wins over new, and new over
// renumbered. A row with none of them gets an empty text.
QString sceneHelp(bool planned, bool markNew, std::optional<std::int64_t> markScene) {
    if (planned) {
        return text("Planned: this scene is not in LV1. Not sent until LV1 has a scene with this name.",
                    "Planeeritud: seda stseeni pole LV1-s. Ei saadeta, kuni LV1-s on selle nimega stseen.");
    }
    if (markNew) return text("Scene added in LV1. Fill in the time.", "Stseen lisati LV1-s. Kirjuta aeg.");
    if (markScene) {
        const QString old = QString::number(*markScene);
        return localized(QStringLiteral("Was scene ") + old + QStringLiteral(" before the change in LV1"),
                         QStringLiteral("Enne LV1 muudatust oli stseen ") + old);
    }
    return {};
}

QString lv1Help(int duplicates, const std::optional<std::string>& oldName, const std::optional<std::string>& lv1Name) {
    // A count of 0 or 1 is no conflict and falls through to the texts below.
    if (duplicates >= 2) {
        const QString count = QString::number(duplicates);
        return localized(QStringLiteral("LV1 has ") + count +
                             QStringLiteral(" scenes with this name. Tickwell recalls by name, so LV1 picks one of them. Rename them in LV1 "
                                            "so each name is unique."),
                         QStringLiteral("LV1-s on ") + count +
                             QString::fromUtf8(" selle nimega stseeni. Tickwell kutsub nime järgi, seega valib pult neist ühe. Nimeta "
                                               "need LV1-s nii, et iga nimi oleks erinev."));
    }
    // The row's former scene name is shown ahead of the plain prompt, in the quotation marks of
    // each language.
    if (oldName) {
        return localized(QString::fromUtf8("Was “") + q(*oldName) + QString::fromUtf8("” in LV1. Choose the LV1 scene for this row."),
                         QString::fromUtf8("LV1-s oli „") + q(*oldName) + QString::fromUtf8("“. Vali selle rea LV1 stseen."));
    }
    // With a known LV1 name the help has two lines, the name and then the prompt; without one,
    // just the prompt.
    const QString lead = lv1Name ? q(*lv1Name) + QLatin1Char('\n') : QString();
    return lead + text("Choose the LV1 scene for this row", "Vali selle rea LV1 stseen");
}

QString nameFieldHelp() {
    return text("Your own name for this row, only shown in Tickwell. Empty = LV1 name.",
                "Sinu oma nimi sellele reale, näha ainult Tickwell'is. Tühi = LV1 nimi.");
}

QString sendTitle() { return text("Send now", "Saada kohe"); }

QString delayText(const std::optional<std::int64_t>& seconds) {
    // No delay, zero and negative values all show as an empty field, which parseDelay reads back
    // as 0; 5 shows as "+5" and reads back as 5.
    if (!seconds || *seconds < 1) return {};
    return QStringLiteral("+") + QString::number(*seconds);
}

namespace {

// An optional sign, then one or more ASCII digits and nothing else.
std::optional<std::int64_t> wholeNumber(const QString& text) {
    const std::string typed = text.toStdString();
    std::size_t start = 0;
    bool negative = false;
    // The sign is taken off by hand because std::from_chars does not accept a leading plus.
    if (!typed.empty() && (typed[0] == '+' || typed[0] == '-')) {
        negative = typed[0] == '-';
        start = 1;
    }
    // Refuses an empty text and a sign with nothing after it; it also makes sure that `first`
    // points at a character below.
    if (start == typed.size()) return std::nullopt;
    std::int64_t value = 0;
    const char* first = typed.data() + start;
    const char* last = typed.data() + typed.size();
    // std::from_chars takes a minus of its own, so without this test "+-5" would pass as -5. It
    // also refuses leading blanks and digits of other scripts, whose UTF-8 bytes lie outside '0'
    // to '9'.
    if (*first < '0' || *first > '9') return std::nullopt;
    const auto [end, error] = std::from_chars(first, last, value);
    // An error here means a number too large for 64 bits; an `end` short of `last` means other
    // characters after the digits, as in "12a".
    if (error != std::errc() || end != last) return std::nullopt;
    // The digits gave a value from 0 up, so negating it cannot overflow.
    return negative ? -value : value;
}

}  // namespace

std::optional<int> parseDelay(const QString& text) {
    QString typed = text.trimmed();
    typed.remove(QLatin1Char('+'));
    typed.remove(QLatin1Char('s'));
    // Trimmed a second time because taking the "s" out of "5 s" leaves "5 " and wholeNumber
    // refuses the blank.
    typed = typed.trimmed();
    // An emptied field means no delay and is accepted as 0, not refused.
    if (typed.isEmpty()) return 0;
    const std::optional<std::int64_t> seconds = wholeNumber(typed);
    // A minus is not stripped above, so "-5" arrives here as -5 and is refused rather than read as
    // 5.
    if (!seconds || *seconds < 0 || *seconds > SceneCue::maxDelay) return std::nullopt;
    return static_cast<int>(*seconds);
}

// Does no trimming, unlike parseDelay: " 12" is refused while "+12" gives 12. Of the whole
// numbers, 0 and 129 are the first ones refused on either side of the range.
std::optional<std::int64_t> parseScene(const QString& text) {
    const std::optional<std::int64_t> scene = wholeNumber(text);
    if (!scene || *scene < 1 || *scene > highestScene) return std::nullopt;
    return scene;
}

}  // namespace tickwell::SceneTableTexts
