#pragma once

#include <QFont>

// The program's two faces, installed from Debian packages so that text measures the same on
// every machine. Sizes are points of the layout, and one point is one logical pixel, so they are
// pixel sizes (never point sizes, which would scale with the screen's DPI).
namespace tickwell::Fonts {

// The interface face (Inter) for ordinary text, controls and fields.
QFont text(int points, QFont::Weight weight = QFont::Normal);

// The monospaced face (JetBrains Mono, equal digit widths) for time codes, addresses and ports.
QFont mono(int points, QFont::Weight weight = QFont::Normal);

}  // namespace tickwell::Fonts
