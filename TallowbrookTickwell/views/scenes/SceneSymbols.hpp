#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace tickwell {

// The small symbols of the scene table, painted with lines so they stay sharp at any size.
enum class SceneSymbol {
    chevronRight,   // extra times folded
    chevronDown,    // extra times shown
    chevronUpDown,  // a menu opens here
    threeLines,     // drag handle
    lock,           // order locked to the console
};

// Paints `symbol` centred in `box`, `size` points tall, in `color`.
void paintSceneSymbol(QPainter& painter, const QRectF& box, SceneSymbol symbol, qreal size, const QColor& color);

}  // namespace tickwell
