/*
 * Looks the program up first, then starts it detached, so that it keeps running after this one
 * quits.
 */
#include "platform/Patchbay.hpp"

#include <QProcess>
#include <QStandardPaths>

namespace tickwell::Patchbay {

Outcome open() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("qjackctl"));
    if (program.isEmpty()) return Outcome::missing;
    return QProcess::startDetached(program, {}) ? Outcome::started : Outcome::failed;
}

}  // namespace tickwell::Patchbay
