#include "shell/TallowbrookTickwellApp.hpp"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QTimer>
#include <chrono>
#include <cstdlib>

#include "app/UpdateChecker.hpp"
#include "app/controller/Controller.hpp"
#include "shell/MainMenus.hpp"
#include "shell/ProgramIcon.hpp"
#include "shell/WindowSwitches.hpp"
#include "views/window/ContentView.hpp"
#include "views/window/MainWindow.hpp"

namespace tickwell {

namespace {

using namespace std::chrono_literals;

// The window-size switch waits for the window to be laid out; the picture for the first polls
// and the bars they bring.
constexpr auto windowSizeDelay = 500ms;
constexpr auto snapshotDelay = 3000ms;

Controller& startedController(Prompts& prompts) {
    Controller& controller = Controller::makeShared(prompts);
    controller.start();
    return controller;
}

}  // namespace

TallowbrookTickwellApp::TallowbrookTickwellApp(QApplication& app)
    : QObject(&app),
      controller_(startedController(prompts_)),
      updates_(UpdateChecker::shared()),
      window_(new MainWindow(new ContentView(controller_, updates_,
                                             {
                                                 .open = [this](const std::filesystem::path& show) {
                                                     controller_.scenes().openOfferedShow(show);
                                                 },
                                                 .newShow = [this] { controller_.scenes().newShowFromConsole(); },
                                                 .keepShow =
                                                     [this] {
                                                         ScenesAndConsole& scenes = controller_.scenes();
                                                         scenes.setDeclinedSession(scenes.consoleSessionLabel());
                                                         scenes.keepShowForSession();
                                                     },
                                             }))),
      menus_(new MainMenus(*window_->menuBar(), controller_,
                           {
                               .checkForUpdates = [this] { updates_.checkManually(); },
                               .newShow = [this] { controller_.showFiles().newShow(); },
                               .openShow = [this] { controller_.showFiles().openShowPanel(); },
                               .saveShow = [this] { controller_.showFiles().saveShow(true); },
                               .saveShowAs = [this] { controller_.showFiles().saveShowAs(true); },
                               .quit = [this] { quit(); },
                           })) {
    prompts_.setWindow(window_);
    // Every window of the program, its dialogs too.
    QApplication::setWindowIcon(ProgramIcon::icon());
    updates_.setPrompts({.alert = [this](const std::string& message, const std::string& informative) {
        Prompts::Alert alert;
        alert.message = message;
        alert.information = informative;
        alert.buttons = {"OK"};
        prompts_.alert(alert);
    }});
    window_->setContentSize(MainWindow::defaultContentSize);
    window_->installEventFilter(this);
    connect(&quitSignals_, &QuitSignals::received, this, &TallowbrookTickwellApp::end);
    // Any other way out (the snapshot's end) runs the steps as well.
    connect(&app, &QCoreApplication::aboutToQuit, this, [this] {
        if (ending_) return;
        ending_ = true;
        quitSteps();
    });
}

TallowbrookTickwellApp::~TallowbrookTickwellApp() { delete window_; }

void TallowbrookTickwellApp::launch() {
    window_->show();
    window_->raise();
    window_->activateWindow();
    // Makes no request in demonstration mode.
    updates_.check();
    const char* snapshot = std::getenv("TB_SNAPSHOT");
    if (snapshot == nullptr) return;
    QTimer::singleShot(windowSizeDelay, this, &TallowbrookTickwellApp::applyWindowSizeSwitch);
    QTimer::singleShot(snapshotDelay, this, [this, path = std::filesystem::path(snapshot)] { writeWindowSnapshot(path); });
}

void TallowbrookTickwellApp::applyWindowSizeSwitch() {
    if (const std::optional<QSize> size = WindowSwitches::contentSize(std::getenv("TB_WINDOW"))) {
        window_->setContentSize(*size);
    }
}

void TallowbrookTickwellApp::writeWindowSnapshot(const std::filesystem::path& path) {
    const QImage picture = window_->content().grab().toImage();
    // A script must never take a missing picture for success.
    const bool written = !picture.isNull() && picture.save(QString::fromStdString(path.string()), "PNG");
    QCoreApplication::exit(written ? 0 : 1);
}

void TallowbrookTickwellApp::quit() {
    if (ending_ || !controller_.showFiles().askToQuit()) return;
    // A signal may have ended the program while the question was open.
    if (!ending_) end();
}

bool TallowbrookTickwellApp::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->type() != QEvent::Close) return QObject::eventFilter(watched, event);
    // The window stays until the program ends, which may be refused; the question comes after
    // the close event has been handled.
    event->ignore();
    QMetaObject::invokeMethod(this, &TallowbrookTickwellApp::quit, Qt::QueuedConnection);
    return true;
}

void TallowbrookTickwellApp::end() {
    if (ending_) return;
    ending_ = true;
    QCoreApplication::exit(quitSteps());
}

int TallowbrookTickwellApp::quitSteps() {
    // What is still being typed into a row belongs to the table that is kept. The recorded levels
    // and the automation owed are written now, not after their usual delays. The show itself is
    // not saved at quit: its unsaved state shows in the window only.
    const std::vector<WriteOutcomes::Failure> unwritten = controller_.finishAtQuit();
    for (const auto& [file, error] : unwritten) {
        qWarning("Quit without writing %s (%s): the changes made since its last successful write are lost.", file.c_str(),
                 error.message().c_str());
    }
    return unwritten.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace tickwell
