#include "shell/QtPrompts.hpp"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStringList>
#include <QWidget>

#include "shell/AlertDialog.hpp"

namespace tickwell {

namespace {

// "Files (*.tbtickwell *.json)"; empty for any file.
QString filter(const Prompts::FilePanel& panel) {
    if (panel.extensions.empty()) return {};
    QStringList patterns;
    for (const std::string& extension : panel.extensions) patterns << QStringLiteral("*.") + QString::fromStdString(extension);
    return patterns.join(QLatin1Char(' '));
}


// The panel's title, or its message when it has none: Qt's dialogs have no place for both.
QString caption(const Prompts::FilePanel& panel) {
    return QString::fromStdString(panel.title.empty() ? panel.message : panel.title);
}

}  // namespace

QString QtPrompts::start(const FilePanel& panel) const {
    std::filesystem::path place = panel.directory.value_or(lastFolder_.value_or(QDir::homePath().toStdString()));
    if (!panel.proposedName.empty()) place /= panel.proposedName;
    return QString::fromStdString(place.string());
}

Prompts::Answer QtPrompts::alert(const Alert& alert) {
    AlertDialog dialog(alert, window_);
    dialog.exec();
    return dialog.answer();
}

std::vector<std::filesystem::path> QtPrompts::openFiles(const FilePanel& panel) {
    QStringList chosen;
    if (panel.multiple) {
        chosen = QFileDialog::getOpenFileNames(window_, caption(panel), start(panel), filter(panel));
    } else if (const QString one = QFileDialog::getOpenFileName(window_, caption(panel), start(panel), filter(panel)); !one.isEmpty()) {
        chosen << one;
    }
    std::vector<std::filesystem::path> paths;
    for (const QString& path : chosen) paths.emplace_back(path.toStdString());
    if (!paths.empty()) lastFolder_ = paths.front().parent_path();
    return paths;
}

std::optional<std::filesystem::path> QtPrompts::saveFile(const FilePanel& panel) {
    QFileDialog dialog(window_, caption(panel), start(panel), filter(panel));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds the file type to a name typed without one before it asks whether to
    // replace a file of that name, so "Gala" over "Gala.tbtickwell" is asked about.
    if (!panel.extensions.empty()) dialog.setDefaultSuffix(QString::fromStdString(panel.extensions.front()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    QString path = dialog.selectedFiles().front();
    // A name with some other ending still gets the file type, as the panel only makes files of
    // that type.
    if (!panel.extensions.empty()) {
        const QString extension = QStringLiteral(".") + QString::fromStdString(panel.extensions.front());
        bool typed = false;
        for (const std::string& allowed : panel.extensions) {
            typed = typed || path.endsWith(QStringLiteral(".") + QString::fromStdString(allowed));
        }
        if (!typed) path += extension;
    }
    std::filesystem::path chosen(path.toStdString());
    lastFolder_ = chosen.parent_path();
    return chosen;
}

std::optional<std::filesystem::path> QtPrompts::chooseFolder(const FilePanel& panel) {
    QFileDialog dialog(window_, caption(panel), start(panel));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!panel.prompt.empty()) dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(panel.prompt));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    std::filesystem::path chosen(dialog.selectedFiles().front().toStdString());
    lastFolder_ = chosen;
    return chosen;
}

void QtPrompts::beep() { QApplication::beep(); }

void QtPrompts::endEditing() {
    QWidget* window = window_ != nullptr ? window_ : QApplication::activeWindow();
    if (window == nullptr) return;
    if (QWidget* focused = window->focusWidget()) focused->clearFocus();
}

}  // namespace tickwell
