#include "views/common/RoundedBox.hpp"

#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPixmapCache>
#include <algorithm>
#include <array>
#include <cmath>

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

namespace {

void draw(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& outline) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path(rect, radius), fill);
    // A 1-point line centred half a point inside the edge covers exactly the outermost pixels.
    painter.strokePath(path(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5), QPen(outline, 1));
    painter.restore();
}

bool whole(qreal value) { return value == std::round(value); }

// Fields and buttons are cached; cards and panels are few, large and resized with the window.
constexpr QSizeF largestCached{1024, 64};

// The box drawn at the origin once per size, radius, colours and pixel ratio. Antialiasing is
// the same at every whole-pixel offset, so the copy matches a box drawn in place.
QPixmap cached(const QSize& size, qreal radius, const QColor& fill, const QColor& outline, qreal ratio) {
    const QString key = QStringLiteral("tickwell-box-%1x%2-%3-%4-%5-%6")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(radius)
                            .arg(fill.rgba())
                            .arg(outline.rgba())
                            .arg(ratio);
    QPixmap box;
    if (QPixmapCache::find(key, &box)) return box;
    box = QPixmap(size * ratio);
    box.setDevicePixelRatio(ratio);
    box.fill(Qt::transparent);
    QPainter painter(&box);
    draw(painter, QRectF(QPointF(0, 0), size), radius, fill, outline);
    painter.end();
    QPixmapCache::insert(key, box);
    return box;
}

}  // namespace

void paint(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill) { paint(painter, rect, radius, fill, Palette::line); }

void paint(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& outline) {
    const QTransform& transform = painter.transform();
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 0;
    const bool onPixels = transform.type() <= QTransform::TxTranslate && whole(transform.dx()) && whole(transform.dy()) &&
                          whole(rect.x()) && whole(rect.y()) && whole(rect.width()) && whole(rect.height()) && ratio > 0 &&
                          whole(ratio);
    // Fill and outline blend one by one onto what is there, as a picture blends only when opaque.
    const bool plain = painter.opacity() == 1 && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    const bool small = rect.width() <= largestCached.width() && rect.height() <= largestCached.height();
    if (!onPixels || !plain || !small || rect.isEmpty()) {
        draw(painter, rect, radius, fill, outline);
        return;
    }
    painter.drawPixmap(rect.topLeft(), cached(rect.size().toSize(), radius, fill, outline, ratio));
}

}  // namespace tickwell::RoundedBox
