#include "views/common/RoundedBox.hpp"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>

#include "views/common/Palette.hpp"

namespace tickwell::RoundedBox {

namespace {

// A continuous corner, as three cubic segments, in units of the radius: p is the distance back
// from the corner along the edge that comes in, q the distance out along the edge that leaves.
// The curve starts `reach` radii before the corner and ends `reach` radii after it.
constexpr qreal reach = 1.52866483;
struct CornerPoint {
    qreal p, q;
};
constexpr std::array<CornerPoint, 9> cornerCurve{{
    {1.08849323, 0.0}, {0.86840689, 0.0}, {0.63149399, 0.07491100},
    {0.37282392, 0.16905899}, {0.16905899, 0.37282392}, {0.07491100, 0.63149399},
    {0.0, 0.86840689}, {0.0, 1.08849323}, {0.0, reach},
}};

struct Corner {
    QPointF at;
    QPointF in;   // direction of travel along the edge before the corner
    QPointF out;  // direction of travel along the edge after it
};

}  // namespace

QPainterPath path(const QRectF& rect, qreal radius) {
    QPainterPath outline;
    const qreal r = std::min(radius, std::min(rect.width(), rect.height()) / 2 / reach);
    if (r <= 0) {
        outline.addRect(rect);
        return outline;
    }
    // Clockwise on screen (y grows downwards), starting with the top-right corner.
    const std::array<Corner, 4> corners{{
        {rect.topRight(), {1, 0}, {0, 1}},
        {rect.bottomRight(), {0, 1}, {-1, 0}},
        {rect.bottomLeft(), {-1, 0}, {0, -1}},
        {rect.topLeft(), {0, -1}, {1, 0}},
    }};
    auto point = [r](const Corner& corner, qreal p, qreal q) { return corner.at - corner.in * (p * r) + corner.out * (q * r); };
    outline.moveTo(point(corners.back(), 0, reach));
    for (const Corner& corner : corners) {
        outline.lineTo(point(corner, reach, 0));
        for (std::size_t i = 0; i < cornerCurve.size(); i += 3) {
            outline.cubicTo(point(corner, cornerCurve[i].p, cornerCurve[i].q),
                            point(corner, cornerCurve[i + 1].p, cornerCurve[i + 1].q),
                            point(corner, cornerCurve[i + 2].p, cornerCurve[i + 2].q));
        }
    }
    outline.closeSubpath();
    return outline;
}

void paint(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path(rect, radius), fill);
    // A 1-point line centred half a point inside the edge covers exactly the outermost pixels.
    painter.strokePath(path(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5), QPen(Palette::line, 1));
    painter.restore();
}

}  // namespace tickwell::RoundedBox
