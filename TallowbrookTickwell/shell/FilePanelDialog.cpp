#include "shell/FilePanelDialog.hpp"

namespace tickwell {

FilePanelDialog::FilePanelDialog(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
    : QFileDialog(parent, caption, start, filter) {
    setOption(QFileDialog::DontUseNativeDialog);
    setIconProvider(&icons_);
}

FilePanelDialog::~FilePanelDialog() {
    // The file list's own thread asks the icons until it is told otherwise, and they go first.
    setIconProvider(nullptr);
}

}  // namespace tickwell
