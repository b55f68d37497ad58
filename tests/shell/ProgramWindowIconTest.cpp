#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <csignal>

#include "InstalledIconTheme.hpp"
#include "PrivateNetwork.hpp"
#include "TestApplication.hpp"
#include "shell/TallowbrookTickwellApp.hpp"
#include "views/common/AppStyle.hpp"
#include "views/window/MainWindow.hpp"

namespace tickwell {
namespace {

// The whole program in this process, as it starts on a desktop whose icon theme has the
// program's icon installed (as the package installs it): its window shows that icon, which
// taskbars that do not match windows to desktop entries take from the window itself.
TEST(TallowbrookTickwellApp, ItsWindowShowsTheIconOfTheInstalledTheme) {
    testkit::enterPrivateNetwork();
    testkit::TestApplication<QApplication> app;
    const testkit::InstalledIconTheme theme(QColor(0, 0, 255));
    AppStyle::install(app.get());
    TallowbrookTickwellApp program(app.get());
    program.launch();
    QIcon shown;
    QTimer::singleShot(0, [&] {
        shown = program.window().windowIcon();
        std::raise(SIGTERM);
    });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(shown.name().toStdString(), ProgramIcon::themeName);
    EXPECT_EQ(testkit::middleColour(shown), QColor(0, 0, 255));
}

}  // namespace
}  // namespace tickwell
