#pragma once

#include <QApplication>
#include <cstdlib>

namespace tickwell {

// The one Qt application object of the benchmarks, made by the first benchmark that needs one:
// widgets draw offscreen unless a platform is chosen.
inline QApplication& benchApplication() {
    static int argc = 1;
    static char name[] = "tickwell_bench";
    static char* argv[] = {name};
    static QApplication* app = [] {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

}  // namespace tickwell
