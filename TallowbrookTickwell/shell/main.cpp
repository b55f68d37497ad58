/*
 * Starts the program: it builds the Qt application, its look and its main object, runs the event
 * loop and hands the exit status on.
 */
#include <QApplication>

#include "shell/PipeWireJackStart.hpp"
#include "shell/ProcessEnd.hpp"
#include "shell/TallowbrookTickwellApp.hpp"
#include "views/common/AppStyle.hpp"

int main(int argc, char** argv) {
    tickwell::PipeWireJackStart::startAgainIfWanted(argv);
    int status = 0;
    {
        // The inner block destroys program first and app second, both before afterQuit runs.
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Tallowbrook Tickwell"));
        QApplication::setDesktopFileName(QStringLiteral("tallowbrook-tickwell"));
        tickwell::AppStyle::install(app);
        tickwell::TallowbrookTickwellApp program(app);
        program.launch();
        status = QApplication::exec();
    }
    tickwell::ProcessEnd::afterQuit(status);
}
