#pragma once

#include <QRectF>
#include <QSizeF>
#include <cstdint>
#include <span>
#include <vector>

class QPainter;

namespace tickwell {

class PeakPyramid;
struct AudioWave;

// The waveform of an audio file's row: one mirrored bar per 2-point column of the visible width,
// all filled by one call, and a mark at the file's start and end. The bars never overlap, so the
// one call fills exactly what one path of them would; Qt's path filling takes some 80 ms for the
// thousand bars of a wide row, its rectangle filling about 1 ms. The x mapping is the
// lanes area's (`viewStart`, `span`, `width`), not the canvas's size, so the row lines up with
// the lanes below. Main thread (the pyramid locks its own cache).
namespace WaveformDrawing {

struct Window {
    double viewStart = 0;  // show seconds at x = 0
    double span = 30;      // seconds across `width`
    double width = 600;    // points of the lanes area
    friend bool operator==(const Window&, const Window&) = default;
};

inline constexpr double columnWidth = 2;
// Between the bars and the row's top and bottom edges.
inline constexpr double margin = 3;

// Columns of a canvas `width` points wide: one per 2 points, and one more for the part column.
int columnCount(double width);

// Half the height of the bar of a level byte in a row `height` points high at `gain`: at least
// 1 point, at most the row's half less the margin. Byte 0 draws nothing (0).
double barHalfHeight(std::uint8_t byte, double height, double gain);

// The bars of `bytes`, column i at x = 2i, mirrored about the row's middle; none for silence.
std::vector<QRectF> bars(std::span<const std::uint8_t> bytes, double height, double gain);

// Paints `wave` into a canvas of `size`.
void paint(QPainter& painter, QSizeF size, const AudioWave& wave, const Window& window, double gain,
           PeakPyramid& pyramid);

}  // namespace WaveformDrawing

}  // namespace tickwell
