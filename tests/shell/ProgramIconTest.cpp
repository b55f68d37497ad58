#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>

#include "InstalledIconTheme.hpp"
#include "TestApplication.hpp"
#include "shell/ProgramIcon.hpp"

namespace tickwell {
namespace {

struct ProgramIconOffscreen : ::testing::Test {
    testkit::TestApplication<QApplication> app;
};

TEST_F(ProgramIconOffscreen, ComesFromTheInstalledIconTheme) {
    const testkit::InstalledIconTheme theme(QColor(255, 0, 0));
    const QIcon icon = ProgramIcon::icon();
    EXPECT_EQ(icon.name().toStdString(), ProgramIcon::themeName);
    EXPECT_EQ(testkit::middleColour(icon), QColor(255, 0, 0));
}

// The pictures rendered from the icon's drawing, at every size a taskbar or title bar asks for;
// they are what the window shows where the theme lacks the icon or no theme is found.
TEST_F(ProgramIconOffscreen, IsTheBuiltInOneWhereTheThemeLacksIt) {
    const testkit::InstalledIconTheme theme(std::nullopt);
    const QIcon icon = ProgramIcon::icon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.name(), QString());
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    }
    EXPECT_EQ(icon.pixmap(48, 48).toImage(), ProgramIcon::builtIn().pixmap(48, 48).toImage());
    EXPECT_EQ(testkit::middleColour(icon).alpha(), 255);
}

}  // namespace
}  // namespace tickwell
