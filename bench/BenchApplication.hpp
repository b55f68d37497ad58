#pragma once

#include <QApplication>
#include <QtGlobal>

namespace tickwell {

// The one Qt application of the benchmark process, made by the first benchmark that needs one:
// widgets draw offscreen, so no display is needed.
inline QApplication& benchApplication() {
    static int argc = 1;
    static char name[] = "tickwell_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

}  // namespace tickwell
