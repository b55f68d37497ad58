/*
 * Draws the warning bar offscreen and checks its layout and colours from geometry and pixels. The
 * fixture puts the bar and its button in a stack inside a window, and the layouts hand the widgets
 * to that window. Both tests open the window at a fixed size before they measure, because the
 * layout settles widths and heights only then.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include "ViewTesting.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Fonts.hpp"
#include "views/window/WarnBar.hpp"

namespace tickwell {
namespace {

// A bar at the top of a window-wide stack, as the warning stack holds it.
struct WarnBarLook : testkit::ViewTest {
    // Declared before the bar because the bar's initialiser takes it; members are initialised in
    // declaration order. The stack stands before the window for the same reason.
    BoxButton* control = new BoxButton(QStringLiteral("Open Settings"), {});
    WarnBar* bar = new WarnBar(QStringLiteral("The audio interface is not sending audio."), Palette::red, control);
    QWidget* stack = new QWidget;
    testkit::Host host{stack};

    WarnBarLook() {
        auto* layout = new QVBoxLayout(stack);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(bar);
        layout->addStretch();
    }

    // Finds the label by the text it shows, so it still works after setText. Returns null when no
    // label carries the bar's text.
    QLabel* message() {
        for (QLabel* label : bar->findChildren<QLabel*>()) {
            if (label->text() == bar->text()) return label;
        }
        return nullptr;
    }
};

TEST_F(WarnBarLook, PadsSignMessageAndControlsOnThePanelAboveARuleInItsColour) {
    ASSERT_TRUE(host.open({820, 200}));
    const QImage look = testkit::grabbed(*bar);
    EXPECT_EQ(bar->width(), 820);
    EXPECT_EQ(bar->height(), control->height() + 16);
    EXPECT_EQ(control->mapTo(bar, QPoint(control->width(), 0)).x(), 820 - 16);
    EXPECT_EQ(look.pixelColor(400, bar->height() - 1), Palette::red);
    EXPECT_EQ(look.pixelColor(400, bar->height() - 2), Palette::panel);
    EXPECT_EQ(look.pixelColor(400, 0), Palette::panel);
    // The sign in the bar's colour from the left padding on; the message 10 points after it, in
    // the inherited text colour at 13 points.
    EXPECT_FALSE(testkit::drawsIn(look, QRect(0, 0, 16, bar->height() - 1), Palette::panel));
    // Covers columns 16 to 29. The height less one leaves out the rule at the bottom, which has
    // the same colour and would pass the check without a sign.
    EXPECT_EQ(testkit::ink(look, QRect(16, 0, 14, bar->height() - 1), Palette::panel), Palette::red);
    QLabel* text = message();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->font().pixelSize(), 13);
    EXPECT_EQ(testkit::ink(look, text->geometry(), Palette::panel), Palette::text);

    bar->setColor(Palette::amber);
    const QImage amber = testkit::grabbed(*bar);
    EXPECT_EQ(amber.pixelColor(400, bar->height() - 1), Palette::amber);
    EXPECT_EQ(testkit::ink(amber, QRect(16, 0, 14, bar->height() - 1), Palette::panel), Palette::amber);
}

TEST_F(WarnBarLook, WrapsALongMessageOntoFurtherLines) {
    bar->setText(QStringLiteral("The selected audio interface is not connected. Waiting for it to return. ").repeated(4));
    ASSERT_TRUE(host.open({500, 400}));
    testkit::drainEvents();
    // Three line heights prove that the text wrapped instead of being cut.
    EXPECT_GE(message()->height(), 3 * QFontMetrics(Fonts::text(13)).lineSpacing());
    EXPECT_EQ(bar->height(), message()->height() + 16);
    EXPECT_LE(message()->geometry().right(), control->geometry().left());
    EXPECT_EQ(control->mapTo(bar, QPoint(control->width(), 0)).x(), 500 - 16);
}

}  // namespace
}  // namespace tickwell
