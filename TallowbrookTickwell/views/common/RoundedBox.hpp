#pragma once

#include <QPainterPath>
#include <QRectF>

class QColor;
class QPainter;

// The rounded box of every card, panel and button: continuous corners (the curvature eases into
// the straight edges instead of meeting them as a quarter circle does) and a 1-point
// `Palette::line` outline.
namespace tickwell::RoundedBox {

// The outline of `rect` with continuous corners of `radius`, shrunk where the rectangle is too
// small for it.
QPainterPath path(const QRectF& rect, qreal radius);

// Fills the box in `fill` and strokes its 1-point outline (`Palette::line` unless given) just
// inside the edge, antialiased. A box on whole pixels is drawn from a cached picture.
void paint(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill);
void paint(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& outline);

}  // namespace tickwell::RoundedBox
