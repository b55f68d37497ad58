#pragma once

#include <QtGlobal>
#include <array>

// The Scenes tab's geometry as plain functions of its widths.
namespace tickwell::ScenesLayout {

// The tab's padding on every side and the spacing between its sections and header panels.
inline constexpr int padding = 16;
inline constexpr int spacing = 12;
// The "Scene output" card's fixed width.
inline constexpr int outputCardWidth = 380;
// The clock panel's padding on every side.
inline constexpr int clockPanelPadding = 14;

// The header clock's font size for a tab `tabWidth` wide: what is left beside the output card,
// divided among the template's characters, held within 40 and 120 points (not rounded).
qreal clockSize(qreal tabWidth);

// Widths of the table's console-scene and name columns: they grow with the table beyond
// 800 points, up to 260 and 220.
int lv1ColumnWidth(qreal tableWidth);
int nameColumnWidth(qreal tableWidth);
// The x positions of the table's six column lines, left to right.
std::array<qreal, 6> columnLineXs(qreal tableWidth);
// The width left to the note column, between its two lines; negative where the other columns
// do not fit.
int noteColumnWidth(qreal tableWidth);
// The narrowest table from which on every column but the note keeps its width (the note then
// has none); a narrower view shows the table this wide and scrolls it sideways.
int narrowestTableWidth();

}  // namespace tickwell::ScenesLayout
