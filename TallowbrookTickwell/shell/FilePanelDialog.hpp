#pragma once

#include <QFileDialog>

#include "shell/NameOnlyFileIcons.hpp"

namespace tickwell {

namespace detail {
// Made before the dialog and destroyed after it: its file list asks the icons from a thread of
// its own until the dialog has stopped it.
struct FilePanelIcons {
    NameOnlyFileIcons icons;
};
}  // namespace detail

// Every file panel of the program: Qt's own dialog, whose files' icons and types are guessed from
// their names alone, so that listing a folder never opens a file in it (the desktop's native
// dialogs read each file's first bytes). Main thread.
class FilePanelDialog : private detail::FilePanelIcons, public QFileDialog {
public:
    FilePanelDialog(QWidget* parent, const QString& caption, const QString& start, const QString& filter = {});
};

}  // namespace tickwell
