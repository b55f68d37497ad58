/*
 * Answers a file panel's icon and type-name requests through one MIME lookup, with folders and
 * other non-files handled apart.
 */
#include "shell/NameOnlyFileIcons.hpp"

namespace tickwell {

QMimeType NameOnlyFileIcons::guess(const QFileInfo& info) const {
    // The bare name and MatchExtension together keep Qt from reading the file's contents.
    return types_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

QIcon NameOnlyFileIcons::icon(const QFileInfo& info) const {
    if (info.isDir()) return icon(Folder);
    const QMimeType type = guess(info);
    // Falls from the type's own icon to its generic one, then to the plain file icon.
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), icon(File)));
}

QString NameOnlyFileIcons::type(const QFileInfo& info) const {
    if (!info.isFile()) return QAbstractFileIconProvider::type(info);
    const QMimeType type = guess(info);
    return type.comment().isEmpty() ? type.name() : type.comment();
}

}  // namespace tickwell
