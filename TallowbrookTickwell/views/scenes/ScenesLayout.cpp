#include "views/scenes/ScenesLayout.hpp"

#include <algorithm>
#include <cmath>

namespace tickwell::ScenesLayout {

namespace {

constexpr qreal clockCharacters = 6.7;  // the template's width in font sizes
constexpr qreal minClock = 40;
constexpr qreal maxClock = 120;
constexpr qreal baseTableWidth = 800;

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

}  // namespace tickwell::ScenesLayout
