#pragma once

#include <QString>
#include <filesystem>
#include <optional>

#include "app/controller/Prompts.hpp"

class QWidget;

namespace tickwell {

// The Controller's prompts as the program shows them: modal alerts (`AlertDialog`) and Qt's file
// dialogs over the main window, and the desktop's beep. A file dialog opens in the folder the
// panel names, else in the folder of the last file or folder chosen in one, else in the user's
// home folder. Main thread.
class QtPrompts final : public Prompts {
public:
    // The window the dialogs stand over; none before it exists.
    void setWindow(QWidget* window) { window_ = window; }

    Answer alert(const Alert& alert) override;
    std::vector<std::filesystem::path> openFiles(const FilePanel& panel) override;
    std::optional<std::filesystem::path> saveFile(const FilePanel& panel) override;
    std::optional<std::filesystem::path> chooseFolder(const FilePanel& panel) override;
    void beep() override;
    void endEditing() override;

private:
    // Where a dialog opens, with the proposed name.
    QString start(const FilePanel& panel) const;

    QWidget* window_ = nullptr;
    std::optional<std::filesystem::path> lastFolder_;  // of the last file or folder chosen
};

}  // namespace tickwell
