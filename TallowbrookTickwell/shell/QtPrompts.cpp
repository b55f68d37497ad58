/*
 * Turns the Controller's prompt requests into modal Qt dialogs and hands back plain
 * standard-library values. The file prompts share one path: helpers derive the caption, filter and
 * starting place from the panel, the dialog runs, and an accepted choice updates the remembered
 * folder. A cancelled dialog gives an empty result and leaves that folder as it was.
 */
#include "shell/QtPrompts.hpp"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include "shell/AlertDialog.hpp"
#include "shell/FilePanelDialog.hpp"
#include "shell/SaveFileDialog.hpp"

namespace tickwell {

namespace {

// "Files (*.tbtickwell *.json)"; empty for any file.
QString filter(const Prompts::FilePanel& panel) {
    if (panel.extensions.empty()) return {};
    QStringList patterns;
    for (const std::string& extension : panel.extensions) patterns << QStringLiteral("*.") + QString::fromStdString(extension);
    return patterns.join(QLatin1Char(' '));
}


// The panel's title, or its message when it has none.
QString caption(const Prompts::FilePanel& panel) {
    return QString::fromStdString(panel.title.empty() ? panel.message : panel.title);
}

// The message of a panel that has a title as well, as a line under the file list.
void addMessage(QFileDialog& dialog, const QString& message) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    // Without a grid layout there is no row to add, and the message is left out.
    if (grid == nullptr) return;
    auto* label = new QLabel(message, &dialog);
    label->setObjectName(QStringLiteral("panelMessage"));
    label->setWordWrap(true);
    // rowCount() is the first row past the existing ones; the label spans all columns.
    grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

QString QtPrompts::start(const FilePanel& panel) const {
    std::filesystem::path place = panel.directory.value_or(lastFolder_.value_or(QDir::homePath().toStdString()));
    // With "/home/a" and "Gala" the dialog starts at "/home/a/Gala". An absolute proposed name
    // would replace the folder, as path's operator/ does.
    if (!panel.proposedName.empty()) place /= panel.proposedName;
    return QString::fromStdString(place.string());
}

Prompts::Answer QtPrompts::alert(const Alert& alert) {
    AlertDialog dialog(alert, window_);
    dialog.exec();
    return dialog.answer();
}

std::vector<std::filesystem::path> QtPrompts::openFiles(const FilePanel& panel) {
    FilePanelDialog dialog(window_, caption(panel), start(panel), filter(panel));
    dialog.setFileMode(panel.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // Without a title the message is already the caption, so it is added only when both are given.
    if (!panel.title.empty() && !panel.message.empty()) addMessage(dialog, QString::fromStdString(panel.message));
    if (dialog.exec() != QDialog::Accepted) return {};
    std::vector<std::filesystem::path> paths;
    for (const QString& path : dialog.selectedFiles()) paths.emplace_back(path.toStdString());
    // With several files chosen, the first one's folder is remembered.
    if (!paths.empty()) lastFolder_ = paths.front().parent_path();
    return paths;
}

std::optional<std::filesystem::path> QtPrompts::saveFile(const FilePanel& panel) {
    SaveFileDialog dialog(window_, caption(panel), start(panel), filter(panel), panel.extensions);
    // An accepted dialog can still have no chosen file: SaveFileDialog passes a folder or an empty
    // selection to Qt without setting one.
    if (dialog.exec() != QDialog::Accepted || !dialog.chosen()) return std::nullopt;
    lastFolder_ = dialog.chosen()->parent_path();
    return dialog.chosen();
}

std::optional<std::filesystem::path> QtPrompts::chooseFolder(const FilePanel& panel) {
    FilePanelDialog dialog(window_, caption(panel), start(panel));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!panel.prompt.empty()) dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(panel.prompt));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    std::filesystem::path chosen(dialog.selectedFiles().front().toStdString());
    // The chosen folder itself is remembered, not its parent as for files.
    lastFolder_ = chosen;
    return chosen;
}

void QtPrompts::beep() { QApplication::beep(); }

void QtPrompts::endEditing() {
    QWidget* window = window_ != nullptr ? window_ : QApplication::activeWindow();
    if (window == nullptr) return;
    // Taking the focus away lets a field that commits on focus loss finish its edit.
    if (QWidget* focused = window->focusWidget()) focused->clearFocus();
}

}  // namespace tickwell
