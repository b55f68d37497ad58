#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

// The small symbols of the lanes area, painted by hand so that they look the same on every
// desktop.
namespace tickwell::LaneIcons {

// A bold plus sign `size` points across, centred on `centre`.
void plus(QPainter& painter, QPointF centre, double size, const QColor& colour);

}  // namespace tickwell::LaneIcons
