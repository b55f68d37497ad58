/*
 * Asks the file manager over the session bus to show a file, without waiting for the answer. A
 * missing bus and an error reply end in the same fallback, opening the parent folder.
 */
#include "platform/FileViewer.hpp"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace tickwell::FileViewer {

namespace {

QString filePath(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

// The folder is passed as an argument of its own, with no shell between, so spaces in it need no
// quoting.
void openFolder(const QString& folder) { QProcess::startDetached(QStringLiteral("xdg-open"), {folder}); }

}  // namespace

void reveal(const std::filesystem::path& file) {
    const QString folder = filePath(file.parent_path());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return openFolder(folder);

    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // The items as file URIs, and no start-up notification id.
    call << QStringList{QUrl::fromLocalFile(filePath(file)).toString(QUrl::FullyEncoded)} << QString();
    // The watcher outlives this call: it deletes itself once answered, and holds the folder by
    // value for the fallback.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [folder](QDBusPendingCallWatcher* answered) {
        if (answered->isError()) openFolder(folder);
        answered->deleteLater();
    });
}

}  // namespace tickwell::FileViewer
