/*
 * Builds the window icon from the desktop theme, with the compiled-in PNG resources as fallback.
 */
#include "shell/ProgramIcon.hpp"

#include <QDirIterator>

namespace tickwell::ProgramIcon {

QIcon icon() { return QIcon::fromTheme(QString::fromLatin1(themeName), builtIn()); }

QIcon builtIn() {
    QIcon icon;
    // Without a match the icon stays null.
    QDirIterator pictures(QStringLiteral(":/program-icon"), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (pictures.hasNext()) icon.addFile(pictures.next());
    return icon;
}

}  // namespace tickwell::ProgramIcon
