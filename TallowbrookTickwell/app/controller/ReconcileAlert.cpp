/*
 * Turns the differences found between the table's rows and LV1's scene list into one alert, and
 * the engineer's answer back into a decision. The findings alone select a layout, which fixes the
 * buttons and check box in alert() and their meaning in choice(). Both must therefore be given the
 * same findings, or a button index would be read against the wrong layout. The position lines
 * shown in the alert are prepared beforehand by moves().
 */
#include "app/controller/ReconcileAlert.hpp"

#include <set>

#include "platform/LanguageFlag.hpp"

namespace tickwell::ReconcileAlert {

namespace {

// Lines of one list shown before the rest is only counted.
constexpr std::size_t shownLines = 15;

std::string said(const char* english, const char* estonian) { return localized<std::string>(english, estonian); }

// Takes the full length of the list, not the number of lines shown: 18 entries add "and 3 more",
// while exactly 15 add nothing.
void addMoreLine(std::vector<std::string>& lines, std::size_t count) {
    if (count <= shownLines) return;
    const std::string more = std::to_string(count - shownLines);
    lines.push_back(localized<std::string>("\u2026 and " + more + " more", "\u2026 ja veel " + more));
}

// Uncertain guesses count as renames too, so a single guess is enough to offer the choice between
// new and old names.
bool hasRenames(const Findings& findings) {
    return !findings.verdict.renames.empty() || !findings.verdict.guesses.empty();
}

// Each block ends with an empty entry, which the join at the end turns into a blank line between
// blocks. Renames and guesses are listed in full; only the deleted rows and the moves are cut at
// shownLines.
std::string body(const Findings& findings) {
    std::vector<std::string> lines;
    const bool renamed = hasRenames(findings);
    if (!findings.timedDeleted.empty()) {
        lines.push_back(said("Deleted in LV1 (these rows have a time):", "LV1-s kustutatud (nendel ridadel on aeg):"));
        for (std::size_t i = 0; i < findings.timedDeleted.size() && i < shownLines; ++i) {
            const SceneCue& row = findings.timedDeleted[i];
            lines.push_back(row.sceneName.value_or("") + "  (" + row.tc.text(false) + ")");
        }
        addMoreLine(lines, findings.timedDeleted.size());
        lines.emplace_back();
    }
    if (renamed) {
        lines.push_back(said("Renamed:", "Ümber nimetatud:"));
        for (const auto& [from, to] : findings.verdict.renames) lines.push_back(from + " \u2192 " + to);
        const std::string check = said("(moved, check)", "(liikus, kontrolli)");
        for (const auto& [from, to] : findings.verdict.guesses) lines.push_back(from + " \u2192 " + to + "  " + check);
        lines.emplace_back();
    }
    if (!findings.moves.empty()) {
        lines.push_back(said("New position (scene number):", "Uus koht (stseeni number):"));
        for (std::size_t i = 0; i < findings.moves.size() && i < shownLines; ++i) lines.push_back(findings.moves[i]);
        addMoreLine(lines, findings.moves.size());
        lines.emplace_back();
    }
    lines.push_back(said("Times and notes stay with the rows. Changed rows are marked in the table until you press Clear marks.",
                         "Ajad ja märkused jäävad ridade juurde. Muutunud read on tabelis märgitud, kuni vajutad Kustuta märgid."));
    // Tied to the same test that makes layout() offer the "Keep old names" button, so the
    // explanation appears only with that button.
    if (renamed) {
        lines.push_back(said("Keep old names: rows keep the old scene names. If LV1 no longer has that name, the row becomes "
                             "planned and is not sent.",
                             "Jäta vanad nimed: read jäävad vanade stseeninimedega. Kui LV1-s seda nime enam pole, muutub rida "
                             "planeerituks ja seda ei saadeta."));
    }
    if (!findings.timedDeleted.empty()) {
        lines.push_back(said("Planned rows stay in the table but are not sent until LV1 has a scene with that name.",
                             "Planeeritud read jäävad tabelisse, aga neid ei saadeta, kuni LV1-s on selle nimega stseen."));
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return text;
}

}  // namespace

// The order of the tests is the priority. With renames and deleted rows together the result is
// renames, and the deleted rows are then handled by that layout's check box instead of by buttons.
Layout layout(const Findings& findings) {
    if (hasRenames(findings)) return Layout::renames;
    if (!findings.timedDeleted.empty()) return Layout::removeRows;
    if (!findings.moves.empty()) return Layout::ok;
    return Layout::none;
}

// Renames are applied before rebinding so that a renamed scene is looked up under its new name.
// Rows are then compared by index, which relies on both steps keeping the rows in order. A row
// "Intro" going from scene 4 to 6 gives "Intro: 4 → 6".
std::vector<std::string> moves(std::span<const SceneCue> before, const SceneNames& list, const SceneCue::Renames& renames) {
    const std::vector<SceneCue> renamed = SceneCue::applyRenames(std::vector(before.begin(), before.end()), renames);
    const std::vector<SceneCue> rebound = SceneCue::rebind(renamed, list).cues;
    std::vector<std::string> lines;
    std::set<std::string> listed;
    for (std::size_t i = 0; i < before.size() && i < rebound.size(); ++i) {
        const SceneCue& row = rebound[i];
        if (row.scene == before[i].scene) continue;
        // A row without a name is listed under its new scene number.
        const std::string name = row.sceneName && !row.sceneName->empty() ? *row.sceneName : std::to_string(row.scene);
        // Several rows may use one scene, so a name is listed once, with the old number of the
        // first row that moved.
        if (!listed.insert(name).second) continue;
        lines.push_back(name + ": " + std::to_string(before[i].scene) + " \u2192 " + std::to_string(row.scene));
    }
    return lines;
}

Prompts::Alert alert(const Findings& findings, bool differences) {
    Prompts::Alert alert;
    alert.message = differences ? said("Differences between the table and LV1", "Erinevused tabeli ja LV1 vahel")
                                : said("Scenes changed in LV1", "LV1-s on stseene muudetud");
    alert.information = (differences ? said("LV1 differs from the table:", "LV1 erineb tabelist:")
                                     : said("Changed while Tickwell was not connected:",
                                            "Muudetud ajal, kui Tickwell polnud ühendatud:")) +
                        "\n\n" + body(findings);
    switch (layout(findings)) {
        case Layout::renames:
            alert.buttons = {said("Use new names", "Kasuta uusi nimesid"), said("Keep old names", "Jäta vanad nimed")};
            // Index 1 is the keeping button, so Escape answers like "Keep old names"; choice()
            // treats only index 0 as agreement.
            alert.dismissButton = 1;
            if (!findings.timedDeleted.empty()) {
                // The box exists only when there are deleted rows to remove, and starts ticked.
                alert.checks = {{said("Remove rows of deleted scenes", "Eemalda kustutatud stseenide read"), true}};
            }
            break;
        case Layout::removeRows:
            alert.buttons = {said("Remove rows", "Eemalda read"), said("Keep as planned", "Jäta planeerituks")};
            alert.dismissButton = 1;
            break;
        case Layout::ok:
        case Layout::none:
            // No dismiss button is needed, since closing the alert answers with the only button.
            alert.buttons = {"OK"};
            break;
    }
    return alert;
}

Choice choice(const Findings& findings, const Prompts::Answer& answer) {
    const bool first = answer.button == 0;
    switch (layout(findings)) {
        case Layout::renames:
            // The box counts whichever button was pressed. Without deleted rows there is no box,
            // so the empty test must come before front().
            return {.useNewNames = first, .remove = !answer.checks.empty() && answer.checks.front()};
        case Layout::removeRows:
            // This layout has no renames, so the button decides only about the rows.
            return {.useNewNames = true, .remove = first};
        case Layout::ok:
        case Layout::none:
            break;
    }
    return {.useNewNames = true, .remove = false};
}

}  // namespace tickwell::ReconcileAlert
