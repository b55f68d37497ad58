#pragma once

#include <QtGlobal>
#include <vector>

// The columns of the LTC Files table: Name takes what the others leave.
namespace tickwell::LTCFileTableLayout {

inline constexpr int startWidth = 130;
inline constexpr int lengthWidth = 80;
inline constexpr int statusWidth = 120;
inline constexpr int removeWidth = 30;
inline constexpr int gap = 10;
inline constexpr int leading = 12;
inline constexpr int trailing = 24;

// The guide lines between the columns for a table `width` wide: the centres of the gaps between
// Name and Start, Start and Length, Length and Status, Status and Remove.
std::vector<qreal> guideLines(qreal width);

}  // namespace tickwell::LTCFileTableLayout
