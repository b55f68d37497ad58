/*
 * Checks how the two kinds of button look, size themselves and respond to the mouse. A shared
 * fixture lays the buttons out in a row inside a host window; tests add their buttons first, then
 * open the window, then read fill, border and text colour from a grabbed image. After a pointer
 * move or a change of state the events are drained before the next image is taken, since
 * repainting and layout happen in the event loop.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QToolTip>

#include "ViewTesting.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/TabButton.hpp"

namespace tickwell {
namespace {

using testkit::distance;
using testkit::grabbed;
using testkit::ink;

// Buttons at their own size in a row, with room to move the pointer away from them.
struct ButtonRow : testkit::ViewTest {
    // Must stay above host, which is built from it: members are initialised in the order they are
    // declared.
    QWidget* row = new QWidget;
    QWidget* away = new QWidget;
    testkit::Host host{row};

    // The layout makes the row the button's parent. The button comes back with its own type, so a
    // test can create, add and keep it in one statement.
    template <class Button>
    Button* add(Button* button) {
        row->layout()->addWidget(button);
        return button;
    }

    ButtonRow() {
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(10, 10, 10, 10);
        layout->setSpacing(10);
        away->setFixedSize(40, 20);
        layout->addWidget(away);
    }

    bool open() { return host.open({400, 60}); }

    // The button as drawn in the window.
    QImage look(QWidget* button) { return grabbed(host).copy(button->geometry()); }

    // The face's fill in the left padding, away from the text.
    static QColor fill(const QImage& look) { return look.pixelColor(3, look.height() / 2); }
    // Halfway along the top edge, clear of the rounded corners.
    static QColor border(const QImage& look) { return look.pixelColor(look.width() / 2, 0); }
    // Leaves out 8 pixels at the sides and 4 at top and bottom, so that the border is not taken
    // for text. The caller passes the fill it expects, because the ink is what stands out from it.
    static QColor textColour(const QImage& look, const QColor& fill) {
        return ink(look, QRect(8, 4, look.width() - 16, look.height() - 8), fill);
    }
};

using BoxButtonLook = ButtonRow;

TEST_F(BoxButtonLook, IsItsTitleAtThirteenPointsPaddedEightByFive) {
    auto* button = add(new BoxButton(QStringLiteral("Reset counts"), {}));
    ASSERT_TRUE(open());
    const QFontMetrics metrics(Fonts::text(13));
    EXPECT_EQ(button->font().pixelSize(), 13);
    // 16 is 8 on the left and right, 10 is 5 above and below; the border lies within these.
    EXPECT_EQ(button->size(),
              QSize(metrics.horizontalAdvance(QStringLiteral("Reset counts")) + 16, metrics.height() + 10));
}

TEST_F(BoxButtonLook, IsLightTextOnAControlFaceWithALineBorder) {
    auto* button = add(new BoxButton(QStringLiteral("Reset counts"), {}));
    ASSERT_TRUE(open());
    const QImage image = look(button);
    EXPECT_EQ(fill(image), Palette::control);
    EXPECT_EQ(border(image), Palette::line);
    EXPECT_EQ(image.pixelColor(0, image.height() / 2), Palette::line);
    // The corner pixel shows the window behind the button, which proves the corners are rounded.
    EXPECT_EQ(image.pixelColor(0, 0), Palette::bg);
    EXPECT_LE(distance(textColour(image, Palette::control), Palette::text), 6);
}

TEST_F(BoxButtonLook, LightsUpWhileThePointerIsOverIt) {
    auto* button = add(new BoxButton(QStringLiteral("Open show"), {}));
    ASSERT_TRUE(open());

    QTest::mouseMove(button, button->rect().center());
    testkit::drainEvents();
    QImage image = look(button);
    // Lit up, the face takes the border's own colour, so fill and border are the same here.
    EXPECT_EQ(fill(image), Palette::line);
    EXPECT_EQ(border(image), Palette::line);
    EXPECT_LE(distance(textColour(image, Palette::line), Palette::text), 6);

    // The pointer has to land on another widget for the button to see it leave.
    QTest::mouseMove(away, away->rect().center());
    testkit::drainEvents();
    EXPECT_EQ(fill(look(button)), Palette::control);
}

TEST_F(BoxButtonLook, DisabledShowsGreyTextDoesNotLightUpAndKeepsItsTooltip) {
    auto* button = add(new BoxButton(QStringLiteral("Audio MIDI Setup"), {}));
    button->setToolTip(QStringLiteral("Choose an interface first."));
    button->setEnabled(false);
    ASSERT_TRUE(open());

    QTest::mouseMove(button, button->rect().center());
    testkit::drainEvents();
    const QImage image = look(button);
    EXPECT_EQ(fill(image), Palette::control);
    EXPECT_EQ(border(image), Palette::line);
    EXPECT_LE(distance(textColour(image, Palette::control), Palette::grey), 6);

    // Sent directly, the help event does not depend on the delay before a tooltip appears. It
    // takes the position twice, in the button's and in screen coordinates.
    QHelpEvent help(QEvent::ToolTip, button->rect().center(), button->mapToGlobal(button->rect().center()));
    QApplication::sendEvent(button, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Choose an interface first."));

    // The pointer does not move again, so the button must light up from being enabled alone.
    button->setEnabled(true);
    testkit::drainEvents();
    EXPECT_EQ(fill(look(button)), Palette::line) << "the pointer is still over it";
}

TEST_F(BoxButtonLook, RunsItsActionOncePerClickAndNotWhileDisabled) {
    int runs = 0;
    auto* button = add(new BoxButton(QStringLiteral("New show"), [&] { ++runs; }));
    ASSERT_TRUE(open());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    button->setEnabled(false);
    // The second click must leave the count at 1: a disabled button swallows it.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
}

using TabButtonLook = ButtonRow;

// Unlike a box button, a tab shows its state by swapping the colours: selected, the face is
// Palette::text and the letters Palette::bg. The weight changes too, so the expected size of each
// tab is measured with its own font.
TEST_F(TabButtonLook, TheSelectedTabIsLightWithDarkSemiboldTextTheOthersDarkWithLightText) {
    auto* on = add(new TabButton(QStringLiteral("Clock"), true, {}));
    auto* off = add(new TabButton(QStringLiteral("Scenes"), false, {}));
    ASSERT_TRUE(open());

    const QImage onLook = look(on);
    EXPECT_EQ(fill(onLook), Palette::text);
    EXPECT_EQ(border(onLook), Palette::line);
    EXPECT_LE(distance(textColour(onLook, Palette::text), Palette::bg), 6);
    EXPECT_EQ(on->font().weight(), QFont::DemiBold);
    const QFontMetrics semibold(Fonts::text(13, QFont::DemiBold));
    // 18 is 9 on the left and right, one pixel more per side than a box button; the height is
    // padded by the same 10.
    EXPECT_EQ(on->size(), QSize(semibold.horizontalAdvance(QStringLiteral("Clock")) + 18, semibold.height() + 10));

    const QImage offLook = look(off);
    EXPECT_EQ(fill(offLook), Palette::control);
    EXPECT_EQ(border(offLook), Palette::line);
    EXPECT_LE(distance(textColour(offLook, Palette::control), Palette::text), 6);
    EXPECT_EQ(off->font().weight(), QFont::Normal);
    const QFontMetrics regular(Fonts::text(13));
    EXPECT_EQ(off->size(), QSize(regular.horizontalAdvance(QStringLiteral("Scenes")) + 18, regular.height() + 10));
}

TEST_F(TabButtonLook, SwitchingOnAndOffChangesTheLookAndTheWidth) {
    auto* tab = add(new TabButton(QStringLiteral("Outputs"), false, {}));
    ASSERT_TRUE(open());
    const int offWidth = tab->width();

    tab->setOn(true);
    // The new size only takes effect once the layout has handled its request in the event loop.
    testkit::drainEvents();
    EXPECT_EQ(fill(look(tab)), Palette::text);
    // Semibold letters are wider than regular ones, so the tab has to grow with its text.
    EXPECT_GT(tab->width(), offWidth);

    tab->setOn(false);
    testkit::drainEvents();
    EXPECT_EQ(fill(look(tab)), Palette::control);
    // Exactly the earlier width: switching on and off must leave nothing behind.
    EXPECT_EQ(tab->width(), offWidth);
}

TEST_F(TabButtonLook, DoesNotReactToThePointer) {
    auto* tab = add(new TabButton(QStringLiteral("Faders"), false, {}));
    ASSERT_TRUE(open());
    // The same move turns a box button's face to Palette::line; a tab must stay as it was.
    QTest::mouseMove(tab, tab->rect().center());
    testkit::drainEvents();
    EXPECT_EQ(fill(look(tab)), Palette::control);
}

TEST_F(TabButtonLook, RunsItsActionOnClick) {
    int runs = 0;
    auto* tab = add(new TabButton(QStringLiteral("LTC Files"), false, [&] { ++runs; }));
    ASSERT_TRUE(open());
    QTest::mouseClick(tab, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace tickwell
