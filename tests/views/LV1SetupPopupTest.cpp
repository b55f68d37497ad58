/*
 * Checks where the LV1 setup popup lands on a screen: first the placement arithmetic alone, on
 * plain rectangles, then the real popup in a window on an offscreen screen. The windowed tests
 * share one path: start the controller, put a ContentView in a host window, click the setup
 * button, find the help inside the popup, act on it, and compare the popup's geometry with the
 * screen's. Each pass of their language loops takes down the popup, the window and the controller,
 * in that order, before the next pass builds them again. Each pass also saves a picture of the
 * window with the popup over it.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <filesystem>
#include <fstream>
#include <memory>

#include "PatchbayTesting.hpp"
#include "ScopedEnv.hpp"
#include "TempDir.hpp"
#include "WindowTesting.hpp"
#include "views/common/PatchbayButton.hpp"
#include "views/common/TabButton.hpp"
#include "views/scenes/LV1SetupButton.hpp"
#include "views/scenes/LV1SetupHelp.hpp"
#include "views/scenes/LV1SetupPopover.hpp"
#include "views/window/ContentView.hpp"

namespace tickwell {
namespace {

// One row of the placement table: the size the popup asks for, the button's rectangle it opens
// from, and the rectangle it must get. The text names the row when it fails.
struct PlacementCase {
    const char* what;
    QSize size;
    QRect anchor;
    QRect expected;
};

// Traced down the table: a button at y 300 and 24 high ends at 324, and 324 + 400 = 724 fits in
// 900. From y 600, 624 + 500 is too low, so the popup goes above, at 600 − 500 = 100. With 700
// high from y 400 neither side fits, so the top is 900 − 700 = 200.
TEST(LV1SetupPopoverPlacement, StaysInsideTheScreenBelowAboveOrAsLowAsItFits) {
    // Sideways the popup keeps the button's left edge unless it would pass the right one: 1400 −
    // 800 = 600 instead of 1200. On the second monitor that edge is 1400 + 1280 = 2680, which
    // gives 1880.
    const QRect space(0, 0, 1400, 900);
    const PlacementCase cases[] = {
        {"room below: under the anchor from its left edge", {560, 400}, {100, 300, 80, 24}, {100, 324, 560, 400}},
        {"near the right edge: moved left", {800, 400}, {1200, 300, 80, 24}, {600, 324, 800, 400}},
        {"no room below but above: over the anchor", {560, 500}, {100, 600, 80, 24}, {100, 100, 560, 500}},
        {"room on neither side: as low as it fits", {800, 700}, {1200, 400, 80, 24}, {600, 200, 800, 700}},
        {"taller than the screen: as tall as the screen", {800, 1200}, {1200, 400, 80, 24}, {600, 0, 800, 900}},
        {"wider than the screen: as wide as the screen", {1600, 300}, {100, 100, 80, 24}, {0, 124, 1400, 300}},
    };
    for (const PlacementCase& c : cases) {
        EXPECT_EQ(LV1SetupPopover::placement(c.size, c.anchor, space), c.expected) << c.what;
    }
    // A screen that does not start at the origin, as a second monitor.
    EXPECT_EQ(LV1SetupPopover::placement({800, 400}, {2500, 300, 80, 24}, {1400, 0, 1280, 1024}), QRect(1880, 324, 800, 400));
}

// A laptop's screen of 1400 × 900. The offscreen platform reads its screens from a file when the
// test's application starts, so this comes first.
struct LaptopScreen {
    // Declared before the variable because members are built in this order: the folder must exist
    // when the constructor writes the screens file into it.
    testkit::TempDir folder;
    testkit::ScopedEnv platform;

    LaptopScreen() : platform("QT_QPA_PLATFORM", "offscreen:configfile=" + written(folder / "screens.json")) {}

    // The stream is a temporary that ends with its statement, so the file is flushed and closed
    // before its path is handed on.
    static std::string written(const std::filesystem::path& path) {
        std::ofstream(path) << R"({"screens": [{"name": "Laptop", "x": 0, "y": 0, "width": 1400, "height": 900}]})";
        return path.string();
    }
};

// Bases are built from left to right and destroyed the other way round, so the platform variable
// is set before WindowTest is constructed and outlives it. Swapping the two would break that.
struct SetupPopupOnALaptop : LaptopScreen, testkit::WindowTest {};

// The window fills the screen and the popup opens under the "LV1 setup" button; the engineer
// clicks the older consoles' page, which is wider and, in Estonian, taller: the popup moves and
// scrolls to stay whole on the screen. The pictures show the popup where it stands on the screen.
TEST_F(SetupPopupOnALaptop, StaysOnTheScreenWithEitherPageInEitherLanguage) {
    for (bool estonian : {false, true}) {
        const QString language = estonian ? QStringLiteral("et") : QStringLiteral("en");
        SCOPED_TRACE(language.toStdString());
        testkit::ScopedEnv tab("TB_TAB", "scenes");
        started(false);
        controller->setEstonian(estonian);
        // Sets the remembered page before the view is built, so that the click on the tab further
        // down is what makes midiPage() true.
        controller->viewSettings().set(LV1SetupHelp::midiPageKey, false);
        auto* content = new ContentView(*controller, updates, {});
        auto host = std::make_unique<testkit::Host>(content);
        host->move(0, 0);
        ASSERT_TRUE(host->open({1400, 900}));
        const QRect screen = host->screen()->availableGeometry();
        // The checks below compare with this rectangle, so the test stops here if the screens file
        // was not taken up.
        ASSERT_EQ(screen, QRect(0, 0, 1400, 900));
        auto* button = content->page().findChild<LV1SetupButton*>();
        ASSERT_NE(button, nullptr);

        // The last language's popup closed a moment ago: a click that soon would be the closing one.
        ASSERT_TRUE(testkit::spinUntil(
            [] { return LV1SetupPopover::mayToggle(LV1SetupPopover::Clock::now(), LV1SetupPopover::lastClosed()); }));
        QTest::mouseClick(button, Qt::LeftButton);
        testkit::drainEvents();
        QFrame* popup = button->popover().popup();
        ASSERT_NE(popup, nullptr);
        auto* help = popup->findChild<LV1SetupHelp*>();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(screen.contains(popup->geometry()));

        QTest::mouseClick(&help->midiTab(), Qt::LeftButton);
        testkit::drainEvents();
        ASSERT_TRUE(help->midiPage());
        // Changing the page must resize the open popup, not replace it; the pointers found above
        // are used again below.
        ASSERT_EQ(button->popover().popup(), popup);
        EXPECT_TRUE(screen.contains(popup->geometry())) << popup->geometry().x() << "," << popup->geometry().y() << " "
                                                        << popup->width() << "×" << popup->height();
        // Whole, or scrolled where the screen is shorter than the page: never cut at its side.
        auto* scroller = popup->findChild<QScrollArea*>();
        ASSERT_NE(scroller, nullptr);
        EXPECT_GE(scroller->viewport()->width(), help->width());
        // The bar shows exactly when the viewport is lower than the help, so a missing bar fails
        // and so does a needless one.
        EXPECT_EQ(scroller->verticalScrollBar()->isVisible(), scroller->viewport()->height() < help->height());

        QImage picture(screen.size(), QImage::Format_ARGB32);
        picture.fill(Qt::black);
        {
            // The popup is drawn second so that it covers the window, as on the screen. The block
            // ends the painter before the image is saved.
            QPainter painter(&picture);
            painter.drawImage(host->geometry().topLeft(), testkit::grabbed(*host));
            painter.drawImage(popup->geometry().topLeft(), testkit::grabbed(*popup));
        }
        ASSERT_TRUE(picture.save(QStringLiteral(TICKWELL_PICTURE_DIR "/popover-setup-laptop-midi-%1.png").arg(language)));

        // The popup is hidden and its events handled while its button still exists. The host goes
        // before the controller because the view inside it was given a reference to the
        // controller.
        button->popover().setShown(false);
        testkit::drainEvents();
        host.reset();
        controller.reset();
    }
}

// Without QjackCtl on the PATH the guide's QjackCtl button says so and how to connect the ports
// instead; the popup grows to hold the note and stays on the screen.
TEST_F(SetupPopupOnALaptop, TheQjackCtlButtonSaysWhenQjackCtlIsNotInstalled) {
    // Stands outside the loop so that it covers both languages.
    const testkit::PatchbayOnPath path(testkit::PatchbayOnPath::Kind::none);
    for (bool estonian : {false, true}) {
        const QString language = estonian ? QStringLiteral("et") : QStringLiteral("en");
        SCOPED_TRACE(language.toStdString());
        testkit::ScopedEnv tab("TB_TAB", "scenes");
        started(false);
        controller->setEstonian(estonian);
        // The remembered page is the consoles' one this time, so the help opens on it without a
        // click on the tab.
        controller->viewSettings().set(LV1SetupHelp::midiPageKey, true);
        auto* content = new ContentView(*controller, updates, {});
        auto host = std::make_unique<testkit::Host>(content);
        host->move(0, 0);
        ASSERT_TRUE(host->open({1400, 900}));
        const QRect screen = host->screen()->availableGeometry();
        auto* button = content->page().findChild<LV1SetupButton*>();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(testkit::spinUntil(
            [] { return LV1SetupPopover::mayToggle(LV1SetupPopover::Clock::now(), LV1SetupPopover::lastClosed()); }));
        QTest::mouseClick(button, Qt::LeftButton);
        testkit::drainEvents();
        QFrame* popup = button->popover().popup();
        ASSERT_NE(popup, nullptr);
        auto* help = popup->findChild<LV1SetupHelp*>();
        ASSERT_NE(help, nullptr);
        auto* patchbay = help->findChild<PatchbayButton*>();
        ASSERT_NE(patchbay, nullptr);
        // Taken before the click, as the measure for the growth checked below.
        const int before = help->height();

        QTest::mouseClick(&patchbay->button(), Qt::LeftButton);
        testkit::drainEvents();
        ASSERT_EQ(button->popover().popup(), popup) << "the popup stays";
        QLabel& note = patchbay->note();
        ASSERT_TRUE(note.isVisible());
        EXPECT_EQ(note.text(), PatchbayButton::noteText(Patchbay::Outcome::missing));
        // A wrapped label lower than the height its width calls for would cut off its last lines.
        EXPECT_GE(note.height(), note.heightForWidth(note.width()));
        EXPECT_GT(help->height(), before) << "the guide grew by the note";
        // The help keeps the full height it asks for; where the screen has no room for that, the
        // scroll area takes up the difference.
        EXPECT_GE(help->height(), help->sizeHint().height());
        EXPECT_TRUE(screen.contains(popup->geometry()));
        auto* scroller = popup->findChild<QScrollArea*>();
        ASSERT_NE(scroller, nullptr);
        EXPECT_EQ(scroller->verticalScrollBar()->isVisible(), scroller->viewport()->height() < help->height());

        QImage picture(screen.size(), QImage::Format_ARGB32);
        picture.fill(Qt::black);
        {
            QPainter painter(&picture);
            painter.drawImage(host->geometry().topLeft(), testkit::grabbed(*host));
            painter.drawImage(popup->geometry().topLeft(), testkit::grabbed(*popup));
        }
        ASSERT_TRUE(picture.save(QStringLiteral(TICKWELL_PICTURE_DIR "/popover-setup-no-qjackctl-%1.png").arg(language)));

        button->popover().setShown(false);
        testkit::drainEvents();
        host.reset();
        controller.reset();
    }
}

}  // namespace
}  // namespace tickwell
