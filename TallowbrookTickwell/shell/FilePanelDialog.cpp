/*
 * Turns off the platform's native dialog, which would not consult the icon provider set here.
 */
#include "shell/FilePanelDialog.hpp"

namespace tickwell {

FilePanelDialog::FilePanelDialog(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
    : QFileDialog(parent, caption, start, filter) {
    setOption(QFileDialog::DontUseNativeDialog);
    setIconProvider(&icons);
}

}  // namespace tickwell
