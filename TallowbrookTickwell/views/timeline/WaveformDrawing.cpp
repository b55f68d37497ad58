/*
 * Turns a wave's level bytes into mirrored bars and paints them with marks at the file's two ends.
 * `paint` asks the pyramid for one byte per column, `bars` makes the rectangles using
 * `barHalfHeight`, and that reads the amplitude table. Times become x positions through the window
 * alone; the canvas size sets only the column count and the heights.
 */
#include "views/timeline/WaveformDrawing.hpp"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "views/common/Palette.hpp"
#include "waves/AudioWave.hpp"
#include "waves/LevelShape.hpp"
#include "waves/PeakPyramid.hpp"

namespace tickwell::WaveformDrawing {

namespace {

// The amplitude of each level byte, made once: a redraw needs no power function per column.
const std::array<double, 256>& amplitudes() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> a{};
        for (int b = 1; b < 256; ++b) {
            // Byte 1 stands for `floorDB` and byte 255 for `topDB`, with 254 equal steps between.
            // Byte 0 keeps amplitude 0.
            const double dB = (b - 1) / 254.0 * (LevelShape::topDB - LevelShape::floorDB) + LevelShape::floorDB;
            a[static_cast<std::size_t>(b)] = std::pow(10.0, dB / 20);
        }
        return a;
    }();
    return table;
}

void fillMark(QPainter& painter, double x, double height) {
    QColor colour = Palette::dim;
    colour.setAlphaF(0.6f);
    painter.fillRect(QRectF(x, 0, 1, height), colour);
}

}  // namespace

// 600 points give 301 columns; a negative width counts as 0 and gives 1.
int columnCount(double width) { return static_cast<int>(std::max(width, 0.0) * 0.5) + 1; }

double barHalfHeight(std::uint8_t byte, double height, double gain) {
    if (byte == 0) return 0;
    const double room = height / 2 - margin;
    const double a = amplitudes()[byte] * gain;
    // For height 60 the room is 27: amplitude 0.5 gives 13.5, amplitude 0.01 is raised from 0.27
    // to 1, and 1 or more gives the full 27. The lower limit of 1 also holds when a very low row
    // leaves no room.
    return a < 1 ? std::max(room * a, 1.0) : std::max(room, 1.0);
}

std::vector<QRectF> bars(std::span<const std::uint8_t> bytes, double height, double gain) {
    std::vector<QRectF> rects;
    rects.reserve(bytes.size());
    const double half = height / 2;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const double k = barHalfHeight(bytes[i], height, gain);
        // x comes from the column's index, so a skipped silent column leaves a gap and the later
        // bars keep their places.
        if (k > 0) rects.emplace_back(columnWidth * static_cast<double>(i), half - k, columnWidth, 2 * k);
    }
    return rects;
}

void paint(QPainter& painter, QSizeF size, const AudioWave& wave, const Window& window, double gain, PeakPyramid& pyramid) {
    const double perPoint = window.span / window.width;
    // Twice the time between x = 1 and x = 0, as the lanes measure it.
    const double step = 2 * ((window.viewStart + perPoint) - window.viewStart);
    const std::vector<std::uint8_t> bytes =
        pyramid.columns({wave.take}, AudioWave::track, window.viewStart, step, columnCount(size.width()));
    QColor ink = Palette::text;
    ink.setAlphaF(0.5f);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    const std::vector<QRectF> rects = bars(bytes, size.height(), gain);
    painter.drawRects(rects.data(), static_cast<int>(rects.size()));
    // Ends the antialiasing set for the bars before the marks are drawn.
    painter.restore();
    const double pointsPerSecond = window.width / window.span;
    // With the view starting at 10 and 20 points per second, a start at 12 gives x = 40. A mark
    // outside the view is left to the painter's clipping.
    fillMark(painter, (wave.take.start - window.viewStart) * pointsPerSecond, size.height());
    fillMark(painter, (wave.take.end() - window.viewStart) * pointsPerSecond, size.height());
}

}  // namespace tickwell::WaveformDrawing
