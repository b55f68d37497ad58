/*
 * Gives times to untimed rows in one go, and brings scene names into the table from the console or
 * from an LV1 session file. Both commands first ask blockIfLive and change nothing if it refuses.
 * Filling parses the two typed texts, leaves the placing to SceneCue::fillTimes and reports the
 * count as a session notice. Importing hands over to syncToConsole when the console has scenes;
 * otherwise the names read from the file go through a trial rebind, a question if rows are
 * affected, and then adoptConsoleList.
 */
#include <QString>

#include "app/LTCFileMaker.hpp"
#include "app/controller/ScenesAndConsole.hpp"
#include "app/controller/ShowFiles.hpp"
#include "app/controller/Prompts.hpp"
#include "console/EmoReader.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {

namespace {

// White space at either end, Unicode's included, as the fields may hold pasted text.
std::string trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

Prompts::Field fillField(std::string label, std::string text) {
    return Prompts::Field{.label = std::move(label), .text = std::move(text), .placeholder = {}, .monospaced = true, .width = 120};
}

// Shows a warning with a single button, so the answer carries nothing and is dropped.
void tell(Prompts& prompts, std::string message) {
    Prompts::Alert alert;
    alert.style = Prompts::Alert::Style::warning;
    alert.message = std::move(message);
    alert.buttons = {"OK"};
    prompts.alert(alert);
}

}  // namespace

void ScenesAndConsole::fillTimes() {
    assertMain();
    if (hooks_.blockIfLive()) return;
    // Committed before the count, so that the number in the question matches the table.
    hooks_.commitRows();
    env_.prompts.endEditing();
    const int untimed = untimedRowCount();
    if (untimed == 0) return;

    const std::string n = std::to_string(untimed);
    // Offers the texts of the last accepted fill again.
    const FillTimeTexts stored = fillTimeTexts();
    Prompts::Alert alert;
    alert.message = localized<std::string>("Fill times", "Täida ajad");
    alert.information = localized(
        "Gives a time to the " + n +
            " row(s) without one, in table order: first time, then every step. Existing times are not changed and "
            "their places are skipped.",
        "Annab aja " + n +
            " ajata reale tabeli järjekorras: esimene aeg, siis iga sammu järel. Olemasolevaid aegu ei muudeta ja nende "
            "kohad jäetakse vahele.");
    alert.fields = {fillField(localized<std::string>("First time", "Esimene aeg"), stored.first),
                    fillField(localized<std::string>("Step (m:ss)", "Samm (m:ss)"), stored.step)};
    alert.buttons = {localized<std::string>("Fill", "Täida"), localized<std::string>("Cancel", "Katkesta")};
    const Prompts::Answer answer = env_.prompts.alert(alert);
    // Button 0 is Fill. The size test protects the two indexed reads below, which follow the order
    // of alert.fields.
    if (answer.button != 0 || answer.fields.size() != 2) return;

    const FillTimeTexts typed{trimmed(answer.fields[0]), trimmed(answer.fields[1])};
    const std::optional<Timecode> first = Timecode::parse(typed.first);
    const std::optional<double> step = LTCFileMaker::lengthSeconds(typed.step);
    // If either text does not parse, the table and the remembered texts both stay as they were.
    if (!first || !step) {
        tell(env_.prompts, localized<std::string>("Check the first time (hh:mm:ss:ff) and the step (m:ss).",
                                                  "Kontrolli esimest aega (hh:mm:ss:ff) ja sammu (m:ss)."));
        return;
    }
    setFillTimeTexts(typed);
    // The cast drops any fraction of a second, so a step of 90.5 would count as 90.
    SceneCue::FilledTimes filled = SceneCue::fillTimes(sceneTable_.cues, *first, static_cast<int>(*step));
    setCues(std::move(filled.cues));

    const std::string f = std::to_string(filled.filled);
    // Only filled.cues was moved away above, so the count still holds. With 10 untimed rows and 7
    // filled, the notice reads "7 of 10 rows got a time" and explains the rest.
    showFiles_.setSessionNotice(filled.filled < untimed
                                    ? localized(f + " of " + n + " rows got a time; the rest did not fit before 24:00.",
                                                f + " reale " + n + "-st anti aeg, ülejäänud ei mahtunud enne 24:00.")
                                    : localized(f + " rows got a time.", f + " reale anti aeg."));
}

void ScenesAndConsole::importScenes() {
    assertMain();
    if (hooks_.blockIfLive()) return;
    // The console's own list takes precedence over a file; passing true makes the sync offer rows
    // for missing scenes, as the file import does at its end.
    if (lv1HasScenes()) {
        syncToConsole(true);
        return;
    }
    Prompts::FilePanel panel;
    panel.title = localized<std::string>("Import LV1 Scenes", "Impordi LV1 stseenid");
    panel.message = localized<std::string>(
        "Choose an LV1 session file (.emo). Only scene names are read, the file is not changed.",
        "Vali LV1 sessioonifail (.emo). Sealt loetakse ainult stseenide nimed, faili ei muudeta.");
    panel.extensions = {"emo"};
    const std::vector<std::filesystem::path> chosen = env_.prompts.openFiles(panel);
    // Nothing has been changed yet, so cancelling the panel needs no cleanup.
    if (chosen.empty()) return;
    const std::filesystem::path& file = chosen.front();

    hooks_.commitRows();
    const std::optional<SceneNames> names = readSessionScenes(file);
    // An unreadable file and one without scenes end alike: an error is shown and the table keeps
    // its names.
    if (!names || names->empty()) {
        showFiles_.setSessionError(
            localized<std::string>("Could not read scenes from this file.", "Sellest failist ei saanud stseene lugeda."));
        return;
    }
    // Removes the error a previous failed attempt may have left.
    showFiles_.setSessionError(std::nullopt);

    // A dry run first: the engineer is asked before rows change number or lose their binding.
    const SceneCue::Rebound dryRun = SceneCue::rebind(sceneTable_.cues, *names);
    // Only the two counts of the trial are used and its rows are discarded. With 0 moved and 0
    // missing the import goes on without a question.
    if (dryRun.moved > 0 || dryRun.missing > 0) {
        const std::string m = std::to_string(dryRun.moved);
        const std::string k = std::to_string(dryRun.missing);
        Prompts::Alert alert;
        alert.message = localized<std::string>("Import LV1 Scenes?", "Kas impordin LV1 stseenid?");
        alert.information = localized(m + " row(s) change scene number, " + k + " name(s) not found. Times and notes do not change.",
                                      m + " real muutub stseeninumber, " + k + " nime ei leitud. Ajad ja märkused ei muutu.");
        alert.buttons = {localized<std::string>("Import", "Impordi"), localized<std::string>("Cancel", "Katkesta")};
        if (env_.prompts.alert(alert).button != 0) return;
    }
    // The file name without its extension becomes the label: Tour.emo gives Tour.
    adoptConsoleList(*names, file.stem().string());
    offerMissingScenes();
}

}  // namespace tickwell
