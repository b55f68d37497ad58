#include "shell/SaveFileDialog.hpp"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "platform/LanguageFlag.hpp"
#include "shell/AlertDialog.hpp"

namespace tickwell {

SaveFileDialog::SaveFileDialog(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                               std::vector<std::string> extensions)
    : FilePanelDialog(parent, caption, start, filter), extensions_(std::move(extensions)) {
    setAcceptMode(QFileDialog::AcceptSave);
    // The dialog's own question would be about the name as typed, and its default suffix is
    // added only to names without a dot: the question is asked here instead (a desktop's native
    // dialog, which would ask before the type is added, is never used).
    setOption(QFileDialog::DontConfirmOverwrite);
}

QString SaveFileDialog::typed(const QString& name, const std::vector<std::string>& extensions) {
    for (const std::string& extension : extensions) {
        if (name.endsWith(QStringLiteral(".") + QString::fromStdString(extension))) return name;
    }
    if (extensions.empty()) return name;
    return name + QStringLiteral(".") + QString::fromStdString(extensions.front());
}

void SaveFileDialog::accept() {
    const QStringList files = selectedFiles();
    // A folder's name goes into the folder; no name stays in the dialog: both as Qt does it.
    if (files.size() != 1 || QFileInfo(files.front()).isDir()) {
        QFileDialog::accept();
        return;
    }
    const QString path = typed(files.front(), extensions_);
    std::error_code error;
    const bool taken = std::filesystem::exists(std::filesystem::symlink_status(path.toStdString(), error));
    if (taken && !replaceConfirmed(path)) return;
    chosen_ = std::filesystem::path(path.toStdString());
    QFileDialog::accept();
}

bool SaveFileDialog::replaceConfirmed(const QString& path) {
    const QFileInfo file(path);
    const std::string name = file.fileName().toStdString();
    const std::string folder = file.dir().dirName().toStdString();
    Prompts::Alert alert;
    alert.style = Prompts::Alert::Style::warning;
    alert.message = localized<std::string>("\u201c" + name + "\u201d already exists. Do you want to replace it?",
                                           "\u201e" + name + "\u201c on juba olemas. Kas asendan selle?");
    alert.information = localized<std::string>(
        "A file with this name already exists in \u201c" + folder + "\u201d. Replacing it overwrites what it holds.",
        "Kaustas \u201e" + folder + "\u201c on sama nimega fail juba olemas. Asendamine kirjutab selle sisu \u00fcle.");
    // Cancel first: the default, so that Return keeps the file.
    alert.buttons = {localized<std::string>("Cancel", "Katkesta"), localized<std::string>("Replace", "Asenda")};
    alert.dismissButton = 0;
    AlertDialog question(alert, this);
    question.exec();
    return question.answer().button == 1;
}

}  // namespace tickwell
