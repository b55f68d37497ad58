#pragma once

#include <QObject>
#include <filesystem>

#include "shell/QtPrompts.hpp"
#include "shell/QuitSignals.hpp"

class QApplication;

namespace tickwell {

class Controller;
class MainMenus;
class MainWindow;
class UpdateChecker;

// The program's frame: the one Controller, started before anything is shown, the one window with
// its menus, the launch steps and the quit steps. The quit steps run on every way out: the window
// closed, Quit, SIGTERM and SIGINT. Main thread; one per process, after the application object
// and the shared look.
class TallowbrookTickwellApp : public QObject {
    Q_OBJECT

public:
    explicit TallowbrookTickwellApp(QApplication& app);
    ~TallowbrookTickwellApp() override;

    // Shows the window and runs the launch steps: the silent update check, and with TB_SNAPSHOT
    // the window size of TB_WINDOW after 0.5 s and a picture of the window after 3 s.
    void launch();

    MainWindow& window() { return *window_; }

private:
    void applyWindowSizeSwitch();
    // Writes a PNG of the window's content to `path` and ends the program: status 0 once the
    // picture is written, 1 when it could not be taken or written.
    void writeWindowSnapshot(const std::filesystem::path& path);
    void quitSteps();

    QtPrompts prompts_;
    QuitSignals quitSignals_;
    Controller& controller_;
    UpdateChecker& updates_;
    MainWindow* window_;
    MainMenus* menus_;
};

}  // namespace tickwell
