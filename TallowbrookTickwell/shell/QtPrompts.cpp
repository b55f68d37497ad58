#include "shell/QtPrompts.hpp"

#include <QApplication>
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

QString start(const Prompts::FilePanel& panel) {
    std::filesystem::path place = panel.directory.value_or(std::filesystem::path());
    if (!panel.proposedName.empty()) place /= panel.proposedName;
    return QString::fromStdString(place.string());
}

// The panel's title, or its message when it has none: Qt's dialogs have no place for both.
QString caption(const Prompts::FilePanel& panel) {
    return QString::fromStdString(panel.title.empty() ? panel.message : panel.title);
}

}  // namespace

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
    return paths;
}

std::optional<std::filesystem::path> QtPrompts::saveFile(const FilePanel& panel) {
    QString path = QFileDialog::getSaveFileName(window_, caption(panel), start(panel), filter(panel));
    if (path.isEmpty()) return std::nullopt;
    // A name typed without the file type gets it, as the panel only makes files of that type.
    if (!panel.extensions.empty()) {
        const QString extension = QStringLiteral(".") + QString::fromStdString(panel.extensions.front());
        bool typed = false;
        for (const std::string& allowed : panel.extensions) {
            typed = typed || path.endsWith(QStringLiteral(".") + QString::fromStdString(allowed));
        }
        if (!typed) path += extension;
    }
    return std::filesystem::path(path.toStdString());
}

std::optional<std::filesystem::path> QtPrompts::chooseFolder(const FilePanel& panel) {
    QFileDialog dialog(window_, caption(panel), start(panel));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!panel.prompt.empty()) dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(panel.prompt));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

void QtPrompts::beep() { QApplication::beep(); }

void QtPrompts::endEditing() {
    QWidget* window = window_ != nullptr ? window_ : QApplication::activeWindow();
    if (window == nullptr) return;
    if (QWidget* focused = window->focusWidget()) focused->clearFocus();
}

}  // namespace tickwell
