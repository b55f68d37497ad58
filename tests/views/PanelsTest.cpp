/*
 * Checks the layout and painting of the card, the field row and the status dot. The tests put a
 * widget in a host window of a known size, then either compare widget geometry with exact numbers
 * or grab the window as an image and read single pixels. The host must be open before geometry or
 * pixels are read, and a change made afterwards needs its events drained or a new grab before it
 * is checked.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "ViewTesting.hpp"
#include "views/common/Card.hpp"
#include "views/common/FieldRow.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/StatusDot.hpp"

namespace tickwell {
namespace {

using testkit::grabbed;
using testkit::ink;

// The size is fixed so that a layout can move the block but not stretch it, which makes its
// geometry show exactly where the card or row placed it. It has no parent when returned.
QWidget* fixedBlock(int width, int height) {
    auto* block = new QWidget;
    block->setFixedSize(width, height);
    return block;
}

using CardLook = testkit::ViewTest;

TEST_F(CardLook, IsAPanelWithAOnePointLineBorderAndRoundedCorners) {
    testkit::Host host(new Card(QStringLiteral("Input"), fixedBlock(100, 30)));
    ASSERT_TRUE(host.open({300, 160}));
    const QImage image = grabbed(host);

    // The card fills the 300 by 160 window, so its last column is 299 and its last row 159. One
    // point near the middle of each side must have the border colour.
    for (QPoint edge : {QPoint(150, 0), QPoint(0, 80), QPoint(299, 80), QPoint(150, 159)}) {
        EXPECT_EQ(image.pixelColor(edge), Palette::line) << edge.x() << "," << edge.y();
    }
    // The first four points lie one pixel in from those edges and must already be panel, which
    // proves the border is a single pixel wide. The fifth is plain card area away from the
    // content.
    for (QPoint inside : {QPoint(150, 1), QPoint(1, 80), QPoint(298, 80), QPoint(150, 158), QPoint(250, 130)}) {
        EXPECT_EQ(image.pixelColor(inside), Palette::panel) << inside.x() << "," << inside.y();
    }
    // The corners are cut: the window shows through.
    for (QPoint corner : {QPoint(0, 0), QPoint(299, 0), QPoint(0, 159), QPoint(299, 159), QPoint(1, 1)}) {
        EXPECT_EQ(image.pixelColor(corner), Palette::bg) << corner.x() << "," << corner.y();
    }
}

TEST_F(CardLook, ShowsItsTitleUpperCasedInSmallDimSemiboldTextWithLetterSpacing) {
    auto* card = new Card(QStringLiteral("Read Quality"), fixedBlock(100, 30));
    testkit::Host host(card);
    ASSERT_TRUE(host.open({300, 160}));

    auto* title = card->findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("READ QUALITY"));
    // Only the label is upper-cased. The card keeps the title as it was given, so the original
    // case can still be read back.
    EXPECT_EQ(card->title(), QStringLiteral("Read Quality"));
    EXPECT_EQ(title->font().pixelSize(), 11);
    EXPECT_EQ(title->font().weight(), QFont::DemiBold);
    EXPECT_EQ(title->font().letterSpacingType(), QFont::AbsoluteSpacing);
    // 0.7 is 44.8 sixty-fourths, so the stored value is a neighbour such as 45/64, about 0.703. A
    // tolerance of one sixty-fourth accepts it.
    EXPECT_NEAR(title->font().letterSpacing(), 0.7, 1.0 / 64) << "Qt keeps spacing in 64ths of a pixel";
    EXPECT_EQ(title->pos(), QPoint(14, 14));
    EXPECT_LE(testkit::distance(ink(grabbed(host), title->geometry(), Palette::panel), Palette::dim), 6);

    card->setTitle(QStringLiteral("Sisend"));
    EXPECT_EQ(title->text(), QStringLiteral("SISEND"));
}

TEST_F(CardLook, KeepsItsContentTenPointsBelowTheTitleAtTheTopLeadingCorner) {
    QWidget* block = fixedBlock(100, 30);
    auto* card = new Card(QStringLiteral("Input"), block);
    testkit::Host host(card);
    ASSERT_TRUE(host.open({300, 160}));
    const int titleBottom = card->findChild<QLabel*>()->geometry().bottom();
    // QRect::bottom() is the last row inside the label, hence the extra 1 before the gap of 10. A
    // title at y 14 and 13 high has its bottom at 26, which puts the block at 37.
    EXPECT_EQ(block->geometry(), QRect(14, titleBottom + 1 + 10, 100, 30));

    host.resize(400, 300);
    testkit::drainEvents();
    EXPECT_EQ(card->size(), QSize(400, 300));
    // The card grew but the block did not move: spare space goes to its right and below it.
    EXPECT_EQ(block->geometry(), QRect(14, titleBottom + 1 + 10, 100, 30));
}

TEST_F(CardLook, WidensContentThatCanWidenToItsPaddedWidth) {
    auto* field = new QLineEdit;
    testkit::Host host(new Card(QStringLiteral("Output"), field));
    ASSERT_TRUE(host.open({300, 160}));
    EXPECT_EQ(field->x(), 14);
    EXPECT_EQ(field->width(), 300 - 2 * 14);
}

using FieldRowLook = testkit::ViewTest;

TEST_F(FieldRowLook, PutsTheContentTenPointsAfterAnEightyFourPointLabelColumn) {
    auto* field = new QLineEdit(QStringLiteral("192.168.1.50"));
    auto* row = new FieldRow(QStringLiteral("IP"), field);
    testkit::Host host(row);
    ASSERT_TRUE(host.open({400, 40}));

    auto* label = row->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x(), 0);
    EXPECT_EQ(label->width(), 84);
    EXPECT_EQ(label->font().pixelSize(), 13);
    EXPECT_EQ(field->x(), 94);
    // The content starts at 84 + 10 = 94 and takes the rest of the row, 306 of the 400 pixels.
    EXPECT_EQ(field->width(), 400 - 94);
    EXPECT_LE(testkit::distance(ink(grabbed(host), label->geometry(), Palette::bg), Palette::dim), 6);
}

TEST_F(FieldRowLook, WrapsALongLabelInsteadOfWideningItsColumn) {
    auto* field = new QLineEdit;
    auto* row = new FieldRow(QStringLiteral("A label far longer than its column"), field);
    testkit::Host host(row);
    ASSERT_TRUE(host.open({400, 80}));

    auto* label = row->findChild<QLabel*>();
    EXPECT_EQ(label->width(), 84);
    // Asks for at least two full lines. With a line height of 16 the limit is 31, so 32 passes and
    // a single line fails.
    EXPECT_GT(label->heightForWidth(84), label->fontMetrics().height() * 2 - 1);
    EXPECT_EQ(field->x(), 94);
}

TEST_F(FieldRowLook, KeepsFixedContentAtTheLeadingEdgeCentredVertically) {
    QWidget* block = fixedBlock(60, 20);
    testkit::Host host(new FieldRow(QStringLiteral("Level"), block));
    ASSERT_TRUE(host.open({400, 40}));
    // The 20 high block in a 40 high row has 10 pixels above and 10 below.
    EXPECT_EQ(block->geometry(), QRect(94, 10, 60, 20));
}

using StatusDotLook = testkit::ViewTest;

TEST_F(StatusDotLook, IsANinePointCircleOfItsColour) {
    auto* dot = new StatusDot(Palette::green);
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // Aligned to the top left, the dot keeps its own size instead of being stretched over the box,
    // and its pixels can be addressed from (0, 0).
    layout->addWidget(dot, 0, Qt::AlignLeft | Qt::AlignTop);
    testkit::Host host(box);
    ASSERT_TRUE(host.open({20, 20}));

    EXPECT_EQ(dot->size(), QSize(9, 9));
    QImage image = grabbed(host);
    EXPECT_EQ(image.pixelColor(4, 4), Palette::green);
    EXPECT_EQ(image.pixelColor(4, 1), Palette::green);
    // The dot covers 0 to 8 both ways. Its bounding corners must show the window, or it would be a
    // square, and column 9 is the first one past it.
    EXPECT_EQ(image.pixelColor(0, 0), Palette::bg);
    EXPECT_EQ(image.pixelColor(8, 8), Palette::bg);
    EXPECT_EQ(image.pixelColor(9, 4), Palette::bg);

    dot->setColor(Palette::red);
    // The earlier image still holds the green dot, so the new colour needs a new grab.
    image = grabbed(host);
    EXPECT_EQ(image.pixelColor(4, 4), Palette::red);
}

}  // namespace
}  // namespace tickwell
