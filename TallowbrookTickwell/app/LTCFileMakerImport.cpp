/*
 * Fills the song list from the scene table. The import commits pending edits, asks for the
 * pre-roll and the last length in one alert, lets SceneCue::ltcSongs turn the cues into songs, and
 * formats those as rows. The list changes only at the very end, through setRows(), so cancelling
 * or finding no songs leaves it alone. Both answers are stored for the next import as soon as the
 * alert is confirmed.
 */
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "app/LTCFileMaker.hpp"
#include "app/controller/Prompts.hpp"
#include "app/controller/RowCommits.hpp"
#include "app/controller/ScenesAndConsole.hpp"
#include "platform/LanguageFlag.hpp"
#include "scenes/SceneCue.hpp"

namespace tickwell {

namespace {

constexpr const char* prerollKey = "ltcImportPreroll";
constexpr const char* lastKey = "ltcImportLast";
constexpr int defaultPreroll = 2;
constexpr int defaultLastSeconds = 300;

// Whole seconds of pre-roll as typed: 2 when unreadable, never below 0.
int preroll(std::string_view text) {
    const std::string digits(text.starts_with('+') ? text.substr(1) : text);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be a number: "2.5", "2 s", an empty field or a value too large for an
    // int all give 2. A negative number is readable, so "-3" gives 0 instead.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return defaultPreroll;
    return value < 1 ? 0 : value;
}

// m:ss below an hour, else h:mm:ss.
std::string lengthText(int seconds) {
    // Writes a form that lengthSeconds() reads back to the same number, up to its 24-hour limit:
    // 75 gives "1:15" and 3723 gives "1:02:03".
    char text[32];
    if (seconds < 3600) {
        std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
    return text;
}

Prompts::Field importField(std::string label, std::string text) {
    return Prompts::Field{.label = std::move(label), .text = std::move(text), .placeholder = {}, .monospaced = false, .width = 80};
}

}  // namespace

void LTCFileMaker::importFromScenes(const ScenesAndConsole& scenes, RowCommits& rowCommits, tickwell::Prompts& prompts) {
    // Edits still being typed into the scene table count.
    rowCommits.commitAll();
    // Decides which buttons are offered, and so what button 1 means below.
    const bool hadRows = !rows_.empty();

    // Qualified because, inside this class, plain Prompts names the nested struct
    // LTCFileMaker::Prompts.
    tickwell::Prompts::Alert alert;
    alert.message = localized<std::string>("Import from Scenes", "Impordi stseenidest");
    alert.information = localized<std::string>(
        "One row for each Scenes row, rows with a time first in time order. Rows with the same name in a row become one file. "
        "Start = scene time minus pre-roll, length = until the next row. Rows without a time get an empty start (use Fill times "
        "on the Scenes tab, or type it). Planned rows are skipped.",
        "Iga stseenirea kohta üks rida, ajaga read ees aja järjekorras. Järjestikused sama nimega read tulevad üheks failiks. "
        "Algus = stseeni aeg miinus eelaeg, pikkus = kuni järgmise reani. Ajata read saavad tühja alguse (kasuta Stseenide "
        "vahelehel Täida ajad või kirjuta ise). Planeeritud read jäetakse vahele.");
    // The order matters: the answers are read back by position, pre-roll first and last length
    // second.
    alert.fields = {importField(localized<std::string>("Pre-roll (s)", "Eelaeg (s)"), d_.text(prerollKey).value_or("2")),
                    importField(localized<std::string>("Last row length", "Viimase rea pikkus"), d_.text(lastKey).value_or("5:00"))};
    const std::string cancel = localized<std::string>("Cancel", "Katkesta");
    alert.buttons = hadRows ? std::vector<std::string>{localized<std::string>("Replace rows", "Asenda read"),
                                                       localized<std::string>("Add to end", "Lisa lõppu"), cancel}
                            : std::vector<std::string>{localized<std::string>("Import", "Impordi"), cancel};
    const tickwell::Prompts::Answer answer = prompts.alert(alert);
    // With rows in the list the buttons are replace 0, add 1, cancel 2; with an empty list they
    // are import 0, cancel 1. Button 1 therefore appends only when there were rows, and otherwise
    // leaves.
    const bool append = hadRows && answer.button == 1;
    if ((answer.button != 0 && !append) || answer.fields.size() != 2) return;

    const int prerollSeconds = preroll(trimmed(answer.fields[0]));
    // The cast loses nothing, as lengthSeconds() yields whole seconds of at most 86400. An
    // unreadable or zero length becomes 300.
    const int lastSeconds = static_cast<int>(lengthSeconds(trimmed(answer.fields[1])).value_or(defaultLastSeconds));
    // The pre-roll is stored as it was understood, the length as it was typed, so the next alert
    // shows that text again even when 300 was used for it.
    store(prerollKey, std::to_string(prerollSeconds));
    store(lastKey, answer.fields[1]);

    const SceneTableState& table = scenes.sceneTableState();
    const std::vector<SceneCue::LTCSong> songs = SceneCue::ltcSongs(table.cues, table.sceneNames, prerollSeconds, lastSeconds);
    if (songs.empty()) {
        tickwell::Prompts::Alert none;
        none.message = localized<std::string>("The Scenes table has no rows.", "Stseenide tabelis pole ridu.");
        none.information = localized<std::string>("Add the scenes on the Scenes tab first, then import again.",
                                                  "Lisa kõigepealt vahelehel Stseenid stseenid, siis impordi uuesti.");
        none.buttons = {"OK"};
        prompts.alert(none);
        return;
    }

    std::vector<LTCFileRow> imported;
    for (const SceneCue::LTCSong& song : songs) {
        // A song without a time gets an empty start. spans() leaves such a row out, and
        // canCreate() refuses the list until a start is filled in.
        imported.push_back({UUID::random(), song.name, song.start ? song.start->text(false) : std::string(), lengthText(song.seconds)});
    }
    // Comes before rows_ is copied, so that a cell edit committed by it is part of the list that
    // "Add to end" extends.
    endEditing();
    std::vector<LTCFileRow> rows = append ? rows_ : std::vector<LTCFileRow>{};
    rows.insert(rows.end(), imported.begin(), imported.end());
    // Outcomes of the last run are dropped with the old list. They belong to another group than
    // the rows, so they need their own mark; setRows() marks only the rows.
    results_.clear();
    changes_.mark(static_cast<unsigned>(Group::run));
    setRows(std::move(rows));
}

}  // namespace tickwell
