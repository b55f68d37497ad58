#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/controller/SceneTableState.hpp"
#include "scenes/SceneCue.hpp"

// What the scene table says, as plain functions of the model and the language flag.
namespace tickwell::SceneTableTexts {

// --- Deleted rows and the table's one-line banner ---

// What the undo banner says about the rows that left: deleted by hand, removed with their
// console scene, or both.
QString deletionMessage(std::span<const SceneTableState::DeletedRow> deleted, const std::unordered_set<UUID>& handDeleted);
// Two firings of the table (of one row or of two) share a time.
bool hasSameTimeRows(std::span<const SceneCue> cues);

// What decides the line under the rows, in its order of precedence.
struct FooterFacts {
    std::optional<std::string> sessionError;
    bool hasDeletedRows = false;
    int nameProblems = 0;
    std::optional<QString> unchangedConsoleHint;
    std::optional<std::string> sessionNotice;
    int plannedRows = 0;
    bool sameTimeRows = false;
    bool byName = false;  // scenes go to the console by name
};
struct FooterLine {
    bool undo = false;  // the undo banner rather than a text
    QString text;
    QColor color;
    friend bool operator==(const FooterLine&, const FooterLine&) = default;
};
FooterLine footerLine(const FooterFacts& facts);

QString undoTitle();
QString undoHelp();
QString hideHelp();

// --- Toolbar ---

QString title();
// "LV1 Scenes: <session> · <count>", the same in both languages.
QString sessionLine(const std::string& session, std::size_t sceneCount);
QString clearMarksTitle(int count);
QString clearMarksHelp();
QString followTitle();
QString followHelp();
QString lockHelp();
QString setupTitle();
QString importTitle(bool consoleList);
QString importHelp(bool consoleList);
QString fillTitle();
QString fillHelp();
QString addCurrentTitle();
QString addCurrentHelp(bool armed, bool hasTC);
QString addRowTitle();
QString followHint();
QString emptyTable(bool consoleList);

// --- Column header ---

QString timeTitle();
QString delayTitle();
QString delayTitleHelp();
QString sceneTitle();
QString lv1Title();
QString nameTitle();
QString noteTitle();
// "▲" or "▼".
QString sortArrow(bool ascending);

// --- Rows ---

QString dragHelp();
QString sameTimeHelp();
QString addTimeHelp();
QString removeTimeHelp();
QString disclosureHelp(bool collapsed);
QString moreTimesHelp(std::size_t count);
QString delayFieldHelp();
QString planBadge();
QString newMark();
// The scene-number cell's help: planned, added on the console, renumbered, or nothing.
QString sceneHelp(bool planned, bool markNew, std::optional<std::int64_t> markScene);
// The console-scene cell's help.
QString lv1Help(int duplicates, const std::optional<std::string>& oldName, const std::optional<std::string>& lv1Name);
QString nameFieldHelp();
QString sendTitle();

// A delay as its field shows it: "+5", or empty for none.
QString delayText(const std::optional<std::int64_t>& seconds);
// A typed delay in whole seconds (0 to 60; "+5", "5s", "5 s" and "" for 0), none when refused.
std::optional<int> parseDelay(const QString& text);
// A typed scene number: an optional sign, then digits only, from 1 to 128; none otherwise.
std::optional<std::int64_t> parseScene(const QString& text);

}  // namespace tickwell::SceneTableTexts
