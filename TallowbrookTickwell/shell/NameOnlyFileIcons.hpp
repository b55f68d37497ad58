#pragma once

#include <QAbstractFileIconProvider>
#include <QMimeDatabase>

namespace tickwell {

// The icons and type names of a file panel, guessed from the files' names alone. Qt's own guess
// opens a file whose name says too little to read its first bytes: a file that another program
// holds with a write lease (as Samba and NFS servers do) then holds the panel for the lease's
// break time, 45 s, and a named pipe for good. Folders are told by their status, which opens
// nothing. Any thread, as the panel's file list asks from a thread of its own.
class NameOnlyFileIcons : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QAbstractFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeType guess(const QFileInfo& info) const;

    QMimeDatabase types_;
};

}  // namespace tickwell
