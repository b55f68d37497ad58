#include "platform/Patchbay.hpp"

#include <QProcess>
#include <QStandardPaths>

namespace tickwell::Patchbay {

void open() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("qjackctl"));
    if (!program.isEmpty()) QProcess::startDetached(program, {});
}

}  // namespace tickwell::Patchbay
