/*
 * Draws one symbol per call around the centre of the box, with coordinates given as fractions of
 * half the requested size so that the shape grows with it. The painter is saved first and restored
 * last, which leaves the caller's pen, brush and render hints as they were.
 */
#include "views/scenes/SceneSymbols.hpp"

#include <QPainter>
#include <QPainterPath>

namespace tickwell {

void paintSceneSymbol(QPainter& painter, const QRectF& box, SceneSymbol symbol, qreal size, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = box.center();
    const qreal h = size / 2;
    // The stroke is a seventh of the size but at least 1.2: size 14 gives 2, while size 7 would
    // give 1 and is raised to 1.2.
    QPen pen(color, std::max<qreal>(1.2, size / 7), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (symbol) {
        case SceneSymbol::chevronRight:
            painter.drawPolyline(QPolygonF{{c.x() - h / 2, c.y() - h}, {c.x() + h / 2, c.y()}, {c.x() - h / 2, c.y() + h}});
            break;
        case SceneSymbol::chevronDown:
            painter.drawPolyline(QPolygonF{{c.x() - h, c.y() - h / 2}, {c.x(), c.y() + h / 2}, {c.x() + h, c.y() - h / 2}});
            break;
        case SceneSymbol::chevronUpDown:
            painter.drawPolyline(QPolygonF{{c.x() - h / 2, c.y() - h / 4}, {c.x(), c.y() - h}, {c.x() + h / 2, c.y() - h / 4}});
            painter.drawPolyline(QPolygonF{{c.x() - h / 2, c.y() + h / 4}, {c.x(), c.y() + h}, {c.x() + h / 2, c.y() + h / 4}});
            break;
        case SceneSymbol::threeLines:
            for (int i = -1; i <= 1; ++i) {
                // At size 10 the lines lie 3 above the centre, on it and 3 below.
                const qreal y = c.y() + i * h * 0.6;
                painter.drawLine(QPointF(c.x() - h, y), QPointF(c.x() + h, y));
            }
            break;
        case SceneSymbol::lock: {
            const QRectF body(c.x() - h * 0.8, c.y() - h * 0.1, h * 1.6, h * 1.1);
            // Qt counts arc angles in sixteenths of a degree, so this draws the upper half of the
            // ellipse as the shackle.
            painter.drawArc(QRectF(c.x() - h * 0.5, c.y() - h, h, h * 1.4), 0, 180 * 16);
            // The body is filled without an outline, so the pen's width does not enlarge it.
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawRoundedRect(body, 1.5, 1.5);
            break;
        }
    }
    painter.restore();
}

}  // namespace tickwell
