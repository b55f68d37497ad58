#pragma once

#include <QFileDialog>

#include "shell/NameOnlyFileIcons.hpp"

namespace tickwell {

// Every file panel of the program: Qt's own dialog, whose files' icons and types are guessed from
// their names alone, so that listing a folder never opens a file in it (the desktop's native
// dialogs read each file's first bytes). Main thread.
class FilePanelDialog : public QFileDialog {
public:
    FilePanelDialog(QWidget* parent, const QString& caption, const QString& start, const QString& filter = {});
    ~FilePanelDialog() override;

private:
    NameOnlyFileIcons icons_;
};

}  // namespace tickwell
