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
// closed, Quit, SIGTERM and SIGINT. Quit and the window's close first let the Controller ask
// whether to quit while what it keeps between starts cannot be written; a signal asks nothing.
// The program ends with status 1 when the quit leaves something unwritten, each such file named
// in the log. Main thread; one per process, after the application object and the shared look.
class TallowbrookTickwellApp : public QObject {
    Q_OBJECT

public:
    explicit TallowbrookTickwellApp(QApplication& app);
    ~TallowbrookTickwellApp() override;

    // Shows the window and runs the launch steps: the silent update check, and with TB_SNAPSHOT
    // the window size of TB_WINDOW after 0.5 s and a picture of the window after 3 s.
    void launch();

    MainWindow& window() { return *window_; }

    // The engineer's quit (Quit, the window's close): the Controller's question, then the end.
    void quit();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The quit steps, then the event loop ends with their status. Once.
    void end();
    void applyWindowSizeSwitch();
    // Writes a PNG of the window's content to `path` and ends the program: status 0 once the
    // picture is written, 1 when it could not be taken or written.
    void writeWindowSnapshot(const std::filesystem::path& path);
    // Returns the exit status: 1 when something kept between starts stays unwritten, else 0.
    int quitSteps();

    QtPrompts prompts_;
    QuitSignals quitSignals_;
    Controller& controller_;
    UpdateChecker& updates_;
    MainWindow* window_;
    MainMenus* menus_;
    bool ending_ = false;  // the quit steps ran or run
};

}  // namespace tickwell
