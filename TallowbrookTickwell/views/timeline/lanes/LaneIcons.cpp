#include "views/timeline/lanes/LaneIcons.hpp"

#include <QPainter>

namespace tickwell::LaneIcons {

void plus(QPainter& painter, QPointF centre, double size, const QColor& colour) {
    const double half = size / 2;
    const double stroke = size / 4;  // the weight of a bold symbol of this size
    painter.fillRect(QRectF(centre.x() - half, centre.y() - stroke / 2, size, stroke), colour);
    painter.fillRect(QRectF(centre.x() - stroke / 2, centre.y() - half, stroke, size), colour);
}

}  // namespace tickwell::LaneIcons
