/*
 * Checks an overlay that draws vertical lines where a callback puts them for the current width.
 * Tests grab the host as an image and look for columns in the line colour, or send a click through
 * the window to see that the overlay does not take it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ViewTesting.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/ColumnLines.hpp"

namespace tickwell {
namespace {

using testkit::grabbed;

using ColumnLinesLook = testkit::ViewTest;

// The columns of the top row that are drawn in `Palette::line`.
std::vector<int> lineColumns(const QImage& image, int y) {
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        // The match is exact, so a line blurred over two columns would not be found.
        if (image.pixelColor(x, y) == Palette::line) columns.push_back(x);
    }
    return columns;
}

TEST_F(ColumnLinesLook, DrawsOnePointLinesTheFullHeightAtTheGivenPositions) {
    testkit::Host host(new ColumnLines([](qreal width) { return std::vector<qreal>{0, 40, width - 1}; }));
    ASSERT_TRUE(host.open({200, 50}));
    const QImage image = grabbed(host);
    for (int y : {0, 25, 49}) EXPECT_EQ(lineColumns(image, y), (std::vector<int>{0, 40, 199})) << "row " << y;
}

TEST_F(ColumnLinesLook, DrawsNothingForNoPositions) {
    testkit::Host host(new ColumnLines([](qreal) { return std::vector<qreal>{}; }));
    ASSERT_TRUE(host.open({200, 50}));
    EXPECT_FALSE(testkit::drawsIn(grabbed(host), QRect(0, 0, 200, 50), Palette::bg));
}

TEST_F(ColumnLinesLook, MovesTheLinesWhenTheWidthChanges) {
    // Declared before the host, so it outlives the widget whose callback writes to it.
    std::vector<qreal> widthsAsked;
    testkit::Host host(new ColumnLines([&](qreal width) {
        widthsAsked.push_back(width);
        return std::vector<qreal>{width / 2};
    }));
    ASSERT_TRUE(host.open({200, 50}));
    EXPECT_EQ(lineColumns(grabbed(host), 10), std::vector<int>{100});

    host.resize(300, 50);
    // The resize has to be processed before the grab. The line then moves from 200 / 2 = 100 to
    // 300 / 2 = 150.
    testkit::drainEvents();
    EXPECT_EQ(lineColumns(grabbed(host), 10), std::vector<int>{150});
    EXPECT_EQ(widthsAsked.back(), 300);
}

TEST_F(ColumnLinesLook, LetsClicksThroughToTheControlsBelow) {
    int clicks = 0;
    auto* table = new QWidget;
    auto* button = new BoxButton(QStringLiteral("Undo"), [&] { ++clicks; }, table);
    button->move(0, 0);
    auto* lines = new ColumnLines([](qreal) { return std::vector<qreal>{5}; }, table);
    lines->setGeometry(0, 0, 200, 50);
    // The overlay has to lie on top, with its line at column 5 under the click, or the test would
    // prove nothing.
    lines->raise();
    testkit::Host host(table);
    ASSERT_TRUE(host.open({200, 50}));

    // Through the window, which finds the widget under the pointer as a real click does.
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace tickwell
