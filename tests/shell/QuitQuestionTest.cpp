#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <nlohmann/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PrivateNetwork.hpp"
#include "SmallFileSystem.hpp"
#include "TempDir.hpp"
#include "TestApplication.hpp"
#include "app/controller/Controller.hpp"
#include "platform/UserDefaults.hpp"
#include "shell/AlertDialog.hpp"
#include "shell/ProcessEnd.hpp"
#include "shell/TallowbrookTickwellApp.hpp"
#include "views/common/AppStyle.hpp"
#include "views/window/MainWindow.hpp"

namespace tickwell {
namespace {

// One step of what the engineer does while the program runs: true once done. A step must not
// block: whatever opens a modal dialog is posted, so that the next step runs in its loop.
using Step = std::function<bool()>;

// Inside the program's process: a failed check ends it with a status no quit gives.
void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "check failed: %s\n", what);
    std::_Exit(3);
}

// The whole program in a process of its own (the death test's fork: the test itself has started
// no thread yet), its settings in `config`, its other files in `files`, on a network of its own
// where allowed. The steps run in turn on its event loop; the process ends with the program's
// exit status, or is killed after a minute.
[[noreturn]] void runProgram(const std::filesystem::path& config, const std::filesystem::path& files, std::vector<Step> steps) {
    ::alarm(60);
    testkit::enterPrivateNetwork();
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (files / "data").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (files / "state").c_str(), 1);
    ::setenv("HOME", files.c_str(), 1);
    int status = 0;
    {
        testkit::TestApplication<QApplication> app;
        AppStyle::install(app.get());
        TallowbrookTickwellApp program(app.get());
        program.launch();
        std::size_t done = 0;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (done < steps.size() && steps[done]()) ++done;
        });
        driver.start(10);
        status = QApplication::exec();
        require(done == steps.size(), "every step ran before the program ended");
    }
    ProcessEnd::afterQuit(status);
}

// The program's window is up and active.
Step windowActive() {
    return [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<MainWindow*>(top) != nullptr && top->isActiveWindow()) return true;
        }
        return false;
    };
}

// A note typed into the scene table, which the program keeps between starts by itself.
Step typeNote(std::string note) {
    return [note] {
        Controller::shared().scenes().setCues({SceneCue(UUID::random(), {1, 0, 0, 0}, 1, note)});
        return true;
    };
}

// Ctrl+Q on the program's window, once it is the active window again (the keyboard's window).
Step pressCtrlQ() {
    return [] {
        MainWindow* main = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<MainWindow*>(top)) main = window;
        }
        if (main == nullptr) return false;
        if (!main->isActiveWindow()) {
            main->activateWindow();
            return false;
        }
        QTimer::singleShot(0, main, [main] { QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier); });
        return true;
    };
}

Step closeWindow() {
    return [] {
        QTimer::singleShot(0, [] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* main = qobject_cast<MainWindow*>(top)) main->close();
            }
        });
        return true;
    };
}

QString textOf(const AlertDialog& alert, int index) {
    int found = 0;
    for (const QLabel* label : alert.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        if (found++ == index) return label->text();
    }
    return {};
}

// Answers the quit question with the button titled `button` once it is up, after checking that
// it names `unwritten` and writing its picture to `picture` (when given).
Step answerQuestion(QString button, QString unwritten, QString picture = {}) {
    return [=] {
        auto* alert = qobject_cast<AlertDialog*>(QApplication::activeModalWidget());
        if (alert == nullptr || !alert->isVisible()) return false;
        require(textOf(*alert, 1).contains(unwritten), qPrintable(QStringLiteral("the question names ") + unwritten));
        if (!picture.isEmpty()) require(alert->grab().save(picture), "the picture is written");
        for (std::size_t i = 0; i < 3; ++i) {
            if (alert->button(i).text() == button) {
                QTest::mouseClick(&alert->button(i), Qt::LeftButton);
                return true;
            }
        }
        require(false, qPrintable(QStringLiteral("the question has the button ") + button));
        return true;
    };
}

// Nothing asks anything for a while: the program runs on, with no dialog.
Step stillRunning() {
    auto since = std::make_shared<std::optional<QDeadlineTimer>>();
    return [since] {
        require(QApplication::activeModalWidget() == nullptr, "no dialog is open");
        if (!*since) *since = QDeadlineTimer(300);
        return (*since)->hasExpired();
    };
}

// Types `name` into the save dialog's name field and presses Return.
Step saveAs(QString name) {
    return [name] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return false;
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        require(field != nullptr, "the save dialog has a name field");
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, name);
        QTimer::singleShot(0, field, [field] { QTest::keyClick(field, Qt::Key_Return); });
        return true;
    };
}

Step setEstonian(bool estonian) {
    return [estonian] {
        Controller::shared().setEstonian(estonian);
        return true;
    };
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The notes of the scene table the settings file keeps.
std::string storedNotes(const std::filesystem::path& settings) {
    const std::optional<nlohmann::json> cues = UserDefaults(settings).json("sceneCues");
    return cues ? cues->dump() : std::string();
}

const char* const pictures = TICKWELL_PICTURE_DIR;

class QuitQuestion : public ::testing::Test {
protected:
    QuitQuestion() { GTEST_FLAG_SET(death_test_style, "fast"); }

    testkit::TempDir files;
};

// The settings folder fills up while the show runs: closing the window and Ctrl+Q ask first;
// Cancel keeps the program running, Quit Anyway ends it with status 1 and a line naming the file.
TEST_F(QuitQuestion, AFullSettingsDiskAsksBeforeQuittingAndAQuitAnywayEndsWithAFailure) {
    testkit::SmallFileSystem disk(256 * 1024);
    if (!disk.available()) GTEST_SKIP() << disk.why();
    const std::filesystem::path settings = disk / "TallowbrookTickwell" / "settings.json";
    const auto fill = [&] {
        std::ofstream(disk / "filler", std::ios::binary) << std::string(300 * 1024, 'x');
        return true;
    };
    const std::string note(100'000, 'n');
    EXPECT_EXIT(runProgram(disk.path(), files.path(),
                           {windowActive(), fill, typeNote(note), closeWindow(),
                            answerQuestion(QStringLiteral("Cancel"), QStringLiteral("settings.json: No space left on device"),
                                           QString::fromLatin1(pictures) + QStringLiteral("/quit-question-en.png")),
                            stillRunning(), setEstonian(true), pressCtrlQ(),
                            answerQuestion(QStringLiteral("Katkesta"), QStringLiteral("settings.json: No space left on device"),
                                           QString::fromLatin1(pictures) + QStringLiteral("/quit-question-et.png")),
                            stillRunning(), setEstonian(false), pressCtrlQ(),
                            answerQuestion(QStringLiteral("Quit Anyway"), QStringLiteral("settings.json"))}),
                ::testing::ExitedWithCode(1), "Quit without writing [^\n]*/settings\\.json \\(No space left on device\\)");
    EXPECT_EQ(storedNotes(settings).find(note), std::string::npos) << "the note never reached the disk";
}

// A settings folder that cannot be written at all: Save As puts the show in a file of its own (in
// the home folder, where the panel opens), then the program quits, saying that its own copy was
// not written.
TEST_F(QuitQuestion, SaveAsFromTheQuestionSavesTheShowElsewhereThenQuits) {
    testkit::SmallFileSystem disk(256 * 1024);
    if (!disk.available()) GTEST_SKIP() << disk.why();
    std::filesystem::create_directory(disk / "TallowbrookTickwell");
    ASSERT_TRUE(disk.makeReadOnly());
    const std::filesystem::path saved = files / "Gala.v2.tbtickwell";
    EXPECT_EXIT(runProgram(disk.path(), files.path(),
                           {windowActive(), typeNote("Bring the choir in"), pressCtrlQ(),
                            answerQuestion(QStringLiteral("Save As\u2026"), QStringLiteral("settings.json: Read-only file system")),
                            saveAs(QStringLiteral("Gala.v2"))}),
                ::testing::ExitedWithCode(1), "Quit without writing [^\n]*/settings\\.json \\(Read-only file system\\)");
    EXPECT_NE(contents(saved).find("Bring the choir in"), std::string::npos);
}

// With everything written, Ctrl+Q asks nothing and ends with status 0; a signal never asks, but
// its status says what was left unwritten.
TEST_F(QuitQuestion, AQuitWithEverythingWrittenAsksNothingAndASignalNeverAsks) {
    EXPECT_EXIT(runProgram(files / "config", files.path(), {windowActive(), typeNote("Pyro at the bridge"), pressCtrlQ()}),
                ::testing::ExitedWithCode(0), "");
    EXPECT_NE(storedNotes(files / "config" / "TallowbrookTickwell" / "settings.json").find("Pyro at the bridge"), std::string::npos);

    testkit::SmallFileSystem disk(256 * 1024);
    if (!disk.available()) GTEST_SKIP() << disk.why();
    std::filesystem::create_directory(disk / "TallowbrookTickwell");
    ASSERT_TRUE(disk.makeReadOnly());
    const Step terminate = [] {
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        return true;
    };
    EXPECT_EXIT(runProgram(disk.path(), files.path(), {windowActive(), typeNote("Pyro at the bridge"), terminate}),
                ::testing::ExitedWithCode(1), "Quit without writing [^\n]*/settings\\.json \\(Read-only file system\\)");
}

}  // namespace
}  // namespace tickwell
