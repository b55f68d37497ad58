#include "views/scenes/ScenesLayout.hpp"

#include <algorithm>
#include <cmath>

namespace tickwell::ScenesLayout {

namespace {

constexpr qreal clockCharacters = 6.7;  // the template's width in font sizes
constexpr qreal minClock = 40;
constexpr qreal maxClock = 120;
constexpr qreal baseTableWidth = 800;
// Both flexible columns are at their limits here, and the note only grows beyond.
constexpr int widestFlexibleTable = 1100;
// Between a column line and the cells on either side of it.
constexpr int lineGap = 5;

qreal extraWidth(qreal tableWidth) { return std::max<qreal>(0, tableWidth - baseTableWidth); }

}  // namespace

qreal clockSize(qreal tabWidth) {
    const qreal free = tabWidth - 2 * padding - spacing - outputCardWidth - 2 * clockPanelPadding;
    return std::clamp(free / clockCharacters, minClock, maxClock);
}

int lv1ColumnWidth(qreal tableWidth) {
    return std::min(static_cast<int>(std::round(0.4 * extraWidth(tableWidth))) + 150, 260);
}

int nameColumnWidth(qreal tableWidth) {
    return std::min(static_cast<int>(std::round(0.3 * extraWidth(tableWidth))) + 130, 220);
}

std::array<qreal, 6> columnLineXs(qreal tableWidth) {
    const qreal lv1 = lv1ColumnWidth(tableWidth);
    const qreal name = nameColumnWidth(tableWidth);
    // The trailing columns: 128 for the times' buttons, 24 and 5 of margin.
    return {215, 279, 349, 359 + lv1, 369 + lv1 + name, tableWidth - 24 - 128 - 5};
}

int noteColumnWidth(qreal tableWidth) {
    const std::array<qreal, 6> xs = columnLineXs(tableWidth);
    return static_cast<int>(xs[5] - xs[4]) - 2 * lineGap;
}

int narrowestTableWidth() {
    // The flexible columns grow by about 0.7 points for each point of table, so the note grows
    // too, though rounding lets it step back by one now and then: the search comes from above.
    int width = widestFlexibleTable;
    while (noteColumnWidth(width - 1) >= 0) --width;
    return width;
}

}  // namespace tickwell::ScenesLayout
