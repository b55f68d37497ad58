#pragma once

#include <QColor>
#include <cstdint>

#include "time/ClockLook.hpp"

namespace tickwell {

// A colour from 0xRRGGBB (sRGB, opaque); bits above the 24 colour bits are ignored.
constexpr QColor hexColor(std::uint32_t hex) {
    return QColor(static_cast<int>((hex >> 16) & 0xFFu), static_cast<int>((hex >> 8) & 0xFFu),
                  static_cast<int>(hex & 0xFFu));
}

// The program's ten colours. Every view draws with these (and the clock backgrounds) only.
// Compile-time constants, so there is nothing to initialise and nothing to race on.
namespace Palette {

inline constexpr QColor bg = hexColor(0x050506);       // window; dark text on light fills
inline constexpr QColor panel = hexColor(0x0D0E10);    // cards, header, warning bars, clock panels
inline constexpr QColor control = hexColor(0x18191B);  // buttons, tab buttons, text fields
inline constexpr QColor line = hexColor(0x2C2E33);     // borders, rules, column lines, hovered button
inline constexpr QColor text = hexColor(0xECEEF1);     // main text; the selected tab button
inline constexpr QColor dim = hexColor(0x9CA1AA);      // card titles, row labels, hints
inline constexpr QColor green = hexColor(0x3CCF6E);    // good, running
inline constexpr QColor amber = hexColor(0xF2B84B);    // warning, attention
inline constexpr QColor red = hexColor(0xF0655A);      // error, armed, a refused field
inline constexpr QColor grey = hexColor(0x6B6E75);     // inactive, no signal

}  // namespace Palette

// The background of a clock panel: dark red when code was lost while armed, dark amber while
// flywheeling, else the plain panel colour.
constexpr QColor clockBackground(ClockLook look) {
    switch (look) {
        case ClockLook::lost: return hexColor(0x2E0F0D);
        case ClockLook::flywheel: return hexColor(0x2A2208);
        case ClockLook::running:
        case ClockLook::idle: break;
    }
    return Palette::panel;
}

}  // namespace tickwell
