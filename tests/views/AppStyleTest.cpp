/*
 * Checks the application's look by what Qt reports and by what is really painted. Font and palette
 * tests ask Qt directly; the widget tests put a real widget in a host window, grab the window as
 * an image, crop it to the widget and compare single pixels with the palette. Flat areas must
 * match exactly, while text is compared within a small distance because its edges are blended.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>
#include <algorithm>

#include "ViewTesting.hpp"
#include "views/common/AppStyle.hpp"
#include "views/common/Fonts.hpp"

namespace tickwell {
namespace {

using testkit::grabbed;

using AppStyleLook = testkit::ViewTest;

TEST_F(AppStyleLook, FontsComeFromTheInstalledPackagesAtPixelSizes) {
    const QFontInfo text(Fonts::text(13));
    EXPECT_EQ(text.family(), QStringLiteral("Inter"));
    EXPECT_EQ(text.pixelSize(), 13);
    const QFontInfo semibold(Fonts::text(11, QFont::DemiBold));
    EXPECT_EQ(semibold.family(), QStringLiteral("Inter"));
    EXPECT_EQ(semibold.weight(), QFont::DemiBold);

    const QFontInfo mono(Fonts::mono(13));
    EXPECT_EQ(mono.family(), QStringLiteral("JetBrains Mono"));
    EXPECT_EQ(mono.pixelSize(), 13);
    EXPECT_TRUE(mono.fixedPitch());
    // A running time would jitter sideways if one digit, or the colon, were wider than another.
    const QFontMetricsF metrics(Fonts::mono(13));
    for (QChar digit : QStringLiteral("0123456789:")) {
        EXPECT_EQ(metrics.horizontalAdvance(digit), metrics.horizontalAdvance(QChar('0'))) << digit.toLatin1();
    }
}

TEST_F(AppStyleLook, InstallsFusionUnderTheDarkPaletteWithThirteenPointText) {
    // Under an application style sheet, the style in use wraps the installed style, which is
    // among its children.
    const auto styles = QApplication::style()->findChildren<QStyle*>();
    // Compared in lower case, so the spelling of the style's name does not matter.
    EXPECT_TRUE(std::any_of(styles.begin(), styles.end(), [](const QStyle* style) {
        return style->name().toLower() == QStringLiteral("fusion");
    }));
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(palette.color(QPalette::Window), Palette::bg);
    EXPECT_EQ(palette.color(QPalette::WindowText), Palette::text);
    EXPECT_EQ(palette.color(QPalette::Base), Palette::control);
    EXPECT_EQ(palette.color(QPalette::Text), Palette::text);
    EXPECT_EQ(palette.color(QPalette::ToolTipBase), Palette::panel);
    EXPECT_EQ(palette.color(QPalette::ToolTipText), Palette::text);
    EXPECT_EQ(palette.color(QPalette::Highlight), Palette::grey);
    EXPECT_EQ(palette.color(QPalette::HighlightedText), Palette::text);
    // Disabled text has its own colour group, which the lookups above, made in the palette's
    // current group, do not reach.
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text), Palette::grey);
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("Inter"));
    EXPECT_EQ(QApplication::font().pixelSize(), 13);
}

TEST_F(AppStyleLook, TextFieldsAreBoxedAndPaddedSevenByFour) {
    auto* field = new QLineEdit(QStringLiteral("53000"));
    // The wrapper has no layout, so the field keeps the height its style gives it instead of being
    // stretched to the window.
    auto* box = new QWidget;
    field->setParent(box);
    field->setFixedWidth(120);
    testkit::Host host(box);
    ASSERT_TRUE(host.open({140, 40}));

    // The 8 extra pixels are what lies above and below the line of text, 4 on either side, border
    // included.
    EXPECT_EQ(field->height(), field->fontMetrics().height() + 8);
    // Cropped to the field, so the points below count from the field's own top left corner.
    const QImage image = grabbed(host).copy(field->geometry());
    const int middle = image.height() / 2;
    EXPECT_EQ(image.pixelColor(60, 0), Palette::line);
    EXPECT_EQ(image.pixelColor(0, middle), Palette::line);
    EXPECT_EQ(image.pixelColor(100, middle), Palette::control);
    EXPECT_EQ(image.pixelColor(0, 0), Palette::bg) << "rounded corner";

    // The text begins 7 points in (a digit's side bearing aside) and is drawn in `Palette::text`.
    // Searched in the rows clear of the rounded corners.
    int firstInk = -1;
    // Column 0 is the border, so the search starts at 1 and stops at the first column with
    // something drawn in it. If nothing is found, firstInk stays -1 and the lower bound below
    // fails.
    for (int x = 1; x < 40 && firstInk < 0; ++x) {
        if (testkit::drawsIn(image, QRect(x, 8, 1, image.height() - 16), Palette::control)) firstInk = x;
    }
    EXPECT_GE(firstInk, 7);
    EXPECT_LE(firstInk, 8);
    EXPECT_LE(testkit::distance(testkit::ink(image, QRect(7, 2, 40, image.height() - 4), Palette::control), Palette::text), 6);
}

TEST_F(AppStyleLook, ABadFieldIsOutlinedInRedUntilItIsGoodAgain) {
    auto* field = new QLineEdit(QStringLiteral("70000"));
    testkit::Host host(field);
    ASSERT_TRUE(host.open({140, 30}));

    // Column 60 is well clear of the rounded corners, and the row is the field's top border in
    // window coordinates.
    const QPoint topEdge(60, field->y());
    AppStyle::markBad(*field, true);
    EXPECT_EQ(grabbed(host).pixelColor(topEdge), Palette::red);
    // The mark has to be taken back as well as set: the border must return to its usual colour,
    // not just lose the red.
    AppStyle::markBad(*field, false);
    EXPECT_EQ(grabbed(host).pixelColor(topEdge), Palette::line);
}

TEST_F(AppStyleLook, PickersAreBoxedLikeTextFields) {
    auto* picker = new QComboBox;
    picker->addItems({QStringLiteral("25"), QStringLiteral("30")});
    auto* box = new QWidget;
    picker->setParent(box);
    picker->setFixedWidth(120);
    testkit::Host host(box);
    ASSERT_TRUE(host.open({140, 40}));

    // Column 60 is halfway along the picker, past its short number. The ink is searched in columns
    // 6 to 35 only, which leaves out the border and the picker's right half.
    const QImage image = grabbed(host).copy(picker->geometry());
    EXPECT_EQ(image.pixelColor(60, 0), Palette::line);
    EXPECT_EQ(image.pixelColor(60, image.height() / 2), Palette::control);
    EXPECT_LE(testkit::distance(testkit::ink(image, QRect(6, 2, 30, image.height() - 4), Palette::control), Palette::text), 6);
}

TEST_F(AppStyleLook, CheckBoxesAreOutlinedBoxesThatTurnLightWithADarkTickWhenChecked) {
    auto* box = new QCheckBox(QStringLiteral("Send MTC"));
    testkit::Host host(box);
    ASSERT_TRUE(host.open({140, 30}));
    QStyleOptionButton option;
    option.initFrom(box);
    // The style decides where the indicator sits inside the check box; the option carries the
    // widget's state and size that it needs for this. The result is in the widget's coordinates,
    // hence the shift by its position before cropping the window's image.
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    auto look = [&] { return grabbed(host).copy(indicator.translated(box->pos())); };
    // The fixed offsets below need room: in a 9-pixel square the centre is 4, so the point 3 rows
    // above it falls on row 1, just inside the border.
    ASSERT_GE(indicator.width(), 9);

    QImage image = look();
    const QPoint centre(image.width() / 2, image.height() / 2);
    EXPECT_EQ(image.pixelColor(centre.x(), 0), Palette::line);
    EXPECT_EQ(image.pixelColor(centre), Palette::control);

    box->setChecked(true);
    image = look();
    EXPECT_EQ(image.pixelColor(centre.x(), 0), Palette::line);
    // The centre may now be covered by the tick, so the light face is read near the left edge
    // instead.
    EXPECT_EQ(image.pixelColor(2, centre.y() - 3), Palette::text);
    // The face is now light, so the ink is what differs from Palette::text; the inset of 2 keeps
    // the border from counting as ink.
    EXPECT_LE(testkit::distance(testkit::ink(image, image.rect().adjusted(2, 2, -2, -2), Palette::text), Palette::bg), 6);
}

TEST_F(AppStyleLook, TooltipsAndMenusArePanelsWithALineBorder) {
    auto* anchor = new QWidget;
    testkit::Host host(anchor);
    ASSERT_TRUE(host.open({200, 100}));

    QToolTip::showText(anchor->mapToGlobal(QPoint(10, 10)), QStringLiteral("Hide this message"), anchor);
    QWidget* tip = nullptr;
    // Qt shows tooltips in a private top-level widget that can only be recognised by its class
    // name. A hidden one may linger, hence the check for visibility.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits("QTipLabel") && window->isVisible()) tip = window;
    }
    ASSERT_NE(tip, nullptr);
    QImage image = grabbed(*tip);
    EXPECT_EQ(image.pixelColor(image.width() / 2, 0), Palette::line);
    EXPECT_EQ(image.pixelColor(2, image.height() / 2), Palette::panel);

    QMenu menu;
    menu.addAction(QStringLiteral("English"));
    menu.addAction(QStringLiteral("Eesti"));
    // Unlike exec(), popup() returns at once, so the test can go on; draining the events lets the
    // menu be shown and painted before it is grabbed.
    menu.popup(anchor->mapToGlobal(QPoint(10, 10)));
    testkit::drainEvents();
    image = grabbed(menu);
    EXPECT_EQ(image.pixelColor(image.width() / 2, 0), Palette::line);
    EXPECT_EQ(image.pixelColor(image.width() - 3, image.height() / 2), Palette::panel);
    menu.close();
}

}  // namespace
}  // namespace tickwell
