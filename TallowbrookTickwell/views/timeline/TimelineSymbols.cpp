/*
 * Draws four small icons as vector shapes whose coordinates are fractions of the asked size. Each
 * function first centres a square in the box and draws relative to it, so a larger box only adds
 * margin around the symbol. Those that change the painter's pen, brush or hints save and restore
 * it, so the caller's settings survive.
 */
#include "views/timeline/TimelineSymbols.hpp"

#include <QPainter>
#include <QPainterPath>

namespace tickwell::TimelineSymbols {
namespace {

QRectF square(const QRectF& box, double size) {
    return QRectF(box.center().x() - size / 2, box.center().y() - size / 2, size, size);
}

// Flat caps end a line exactly at its end points, and mitred joins keep the arrow tips pointed.
QPen stroke(const QColor& color, double width) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

}  // namespace

void flag(QPainter& painter, const QRectF& box, double size, const QColor& color) {
    const QRectF s = square(box, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(s.left() + s.width() * 0.1, s.top(), s.width() * 0.12, s.height()), color);
    QPainterPath cloth;
    cloth.moveTo(s.left() + s.width() * 0.22, s.top());
    cloth.lineTo(s.right(), s.top() + s.height() * 0.08);
    cloth.lineTo(s.right() - s.width() * 0.12, s.top() + s.height() * 0.32);
    cloth.lineTo(s.right(), s.top() + s.height() * 0.58);
    cloth.lineTo(s.left() + s.width() * 0.22, s.top() + s.height() * 0.62);
    cloth.closeSubpath();
    painter.fillPath(cloth, color);
    painter.restore();
}

void upDownArrow(QPainter& painter, const QRectF& box, double size, const QColor& color) {
    const QRectF s = square(box, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(stroke(color, size * 0.14));
    const double x = s.center().x();
    painter.drawLine(QPointF(x, s.top() + size * 0.1), QPointF(x, s.bottom() - size * 0.1));
    // With a size of 10 the wings reach 3 to each side: the upper tip lies 0.5 below the square's
    // top and its wings end 3.5 below it, the lower arrow mirroring this.
    const double wing = size * 0.3;
    painter.drawPolyline(QPolygonF{{x - wing, s.top() + wing + size * 0.05}, {x, s.top() + size * 0.05}, {x + wing, s.top() + wing + size * 0.05}});
    painter.drawPolyline(QPolygonF{{x - wing, s.bottom() - wing - size * 0.05}, {x, s.bottom() - size * 0.05}, {x + wing, s.bottom() - wing - size * 0.05}});
    painter.restore();
}

void eyeSlash(QPainter& painter, const QRectF& box, double size, const QColor& color) {
    const QRectF s = square(box, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(stroke(color, size * 0.1));
    // A quadratic curve gets halfway to its control point: at size 20 the upper control point lies
    // 11 above the centre, so the lid rises 5.5.
    QPainterPath eye;
    eye.moveTo(s.left(), s.center().y());
    eye.quadTo(s.center().x(), s.top() - size * 0.05, s.right(), s.center().y());
    eye.quadTo(s.center().x(), s.bottom() + size * 0.05, s.left(), s.center().y());
    painter.drawPath(eye);
    // Set after the outline is drawn, so that this colour fills the pupil and not the whole eye.
    painter.setBrush(color);
    painter.drawEllipse(s.center(), size * 0.14, size * 0.14);
    painter.drawLine(QPointF(s.left() + size * 0.1, s.bottom()), QPointF(s.right() - size * 0.1, s.top()));
    painter.restore();
}

void plus(QPainter& painter, const QRectF& box, double size, const QColor& color) {
    const QRectF s = square(box, size);
    // fillRect takes its colour directly and leaves the painter's state alone, so no save is
    // needed here. At size 10 the bars are 2 thick.
    const double bar = size * 0.2;
    painter.fillRect(QRectF(s.left(), s.center().y() - bar / 2, s.width(), bar), color);
    painter.fillRect(QRectF(s.center().x() - bar / 2, s.top(), bar, s.height()), color);
}

}  // namespace tickwell::TimelineSymbols
