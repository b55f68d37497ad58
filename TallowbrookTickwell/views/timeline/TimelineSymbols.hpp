#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The small symbols of the timeline's frame, painted to fill a square of `size` points centred
// in `box`, so that they look the same whatever fonts are installed.
namespace tickwell::TimelineSymbols {

void flag(QPainter& painter, const QRectF& box, double size, const QColor& color);
void upDownArrow(QPainter& painter, const QRectF& box, double size, const QColor& color);
void eyeSlash(QPainter& painter, const QRectF& box, double size, const QColor& color);
void plus(QPainter& painter, const QRectF& box, double size, const QColor& color);

}  // namespace tickwell::TimelineSymbols
