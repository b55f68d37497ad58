#pragma once

#include <QColor>
#include <array>

#include "views/common/Palette.hpp"

namespace tickwell {

// The fader timeline's own colours, beside the program's palette. Compile-time constants.
inline constexpr QColor timelineBlue = hexColor(0x5AA9F0);   // accent of the ruler and the lanes
inline constexpr QColor timelineDark = hexColor(0x16171A);   // the ruler's header row
inline constexpr QColor timelineMid = hexColor(0x1C1D21);    // the scene row
inline constexpr QColor timelineLight = hexColor(0x24262B);  // the markers lane

// The six marker colours, indexed by a marker's `color`.
inline constexpr std::array<QColor, 6> markerPalette{hexColor(0xF2B84B), hexColor(0x3CCF6E), hexColor(0x5AA9F0),
                                                     hexColor(0xB58CF0), hexColor(0xF07AA8), hexColor(0x4FD1D9)};

// A marker's colour: indexes outside the palette take its nearest end.
inline QColor markerColor(long long index) {
    return markerPalette[static_cast<std::size_t>(index < 0 ? 0 : index > 5 ? 5 : index)];
}

}  // namespace tickwell
