/*
 * Strokes a polyline so that it shows only within, or only outside, given column ranges, with an
 * even tint where segments overlap. stroke() first drops the segments that cannot show, then takes
 * one of two ways: opaque lines kept inside columns go straight to the painter through clips,
 * everything else is drawn opaque into a scratch image, trimmed by clearOutside() and blended once
 * with the colour's alpha. The scratch image is reused between strokes; begin() clears it and sets
 * the origin that both drawing and copying use.
 */
#include "views/timeline/lanes/LineLayer.hpp"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tickwell {

namespace {

// Coarse test by x only; the clip or clearOutside() trims the rest. For a column 10 to 20, a
// segment from 5 to 12 passes both ways, one from 12 to 18 only inside.
bool reaches(double a, double b, const std::vector<LineLayer::Columns>& keep, bool inside) {
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    const bool meets = std::any_of(keep.begin(), keep.end(), [&](const auto& c) { return hi >= c.from && lo <= c.to; });
    if (inside) return meets;
    // Outside: every segment that is not wholly within one kept-out column.
    return std::none_of(keep.begin(), keep.end(), [&](const auto& c) { return lo >= c.from && hi <= c.to; });
}

// The "on" pieces of a dash pattern along the polyline, the pattern starting at its first point.
QVector<QLineF> dashes(const std::vector<QPointF>& line, const std::vector<double>& dash) {
    // The rest of a dash carries over corners. Along a straight 10 with the pattern 4, 2 the
    // pieces are 0 to 4 and 6 to 10. The pattern needs at least one positive length, or the walk
    // would not advance.
    QVector<QLineF> pieces;
    std::size_t index = 0;
    double left = dash[0];
    bool on = true;
    for (std::size_t i = 1; i < line.size(); ++i) {
        QPointF a = line[i - 1];
        const QPointF b = line[i];
        double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        while (length > 0) {
            const double step = std::min(left, length);
            const QPointF c = a + (b - a) * (step / length);
            if (on) pieces.push_back(QLineF(a, c));
            a = c;
            length -= step;
            left -= step;
            if (left <= 0) {
                index = (index + 1) % dash.size();
                left = dash[index];
                on = !on;
            }
        }
    }
    return pieces;
}

}  // namespace

LineLayer::LineLayer(QPainter& painter, QSizeF size) : painter_(painter), size_(size) {
    if (const QPaintDevice* device = painter.device()) ratio_ = device->devicePixelRatioF();
}

void LineLayer::begin(const QRectF& area) {
    origin_ = area.topLeft();
    const QSize pixels(static_cast<int>(std::ceil(area.width() * ratio_)), static_cast<int>(std::ceil(area.height() * ratio_)));
    // Replaced only when too small, so the image may be larger than the area and stroke() must
    // copy just the used part.
    if (image_.width() < pixels.width() || image_.height() < pixels.height()) {
        image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(ratio_);
    }
    image_.fill(Qt::transparent);
}

void LineLayer::clearOutside(QPainter& layer, const std::vector<Columns>& keep, bool inside) const {
    layer.setCompositionMode(QPainter::CompositionMode_Clear);
    if (!inside) {
        for (const Columns& c : keep) layer.fillRect(QRectF(c.from, 0, c.to - c.from, size_.height()), Qt::transparent);
        return;
    }
    std::vector<Columns> sorted = keep;
    std::sort(sorted.begin(), sorted.end(), [](const Columns& a, const Columns& b) { return a.from < b.from; });
    // Sweeps the gaps between columns, from 20 before the left edge to 20 past the right: with 10
    // to 30 and 20 to 50 on a width of 100, it clears -20 to 10 and 50 to 120. The max keeps a
    // column nested in an earlier one from moving x back.
    double x = -20;
    for (const Columns& c : sorted) {
        if (c.from > x) layer.fillRect(QRectF(x, 0, c.from - x, size_.height()), Qt::transparent);
        x = std::max(x, c.to);
    }
    layer.fillRect(QRectF(x, 0, size_.width() + 20 - x, size_.height()), Qt::transparent);
}

void LineLayer::stroke(const std::vector<QPointF>& line, const std::vector<Columns>& keep, bool inside,
                       const QColor& colour, double width, const std::vector<double>& dash) {
    if (line.size() < 2 || (inside && keep.empty())) return;
    QVector<QLineF> segments;
    if (dash.empty()) {
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (reaches(line[i - 1].x(), line[i].x(), keep, inside)) segments.push_back(QLineF(line[i - 1], line[i]));
        }
    } else {
        for (const QLineF& piece : dashes(line, dash)) {
            if (reaches(piece.x1(), piece.x2(), keep, inside)) segments.push_back(piece);
        }
    }
    if (segments.isEmpty()) return;
    QPen pen(colour, width, Qt::SolidLine, dash.empty() ? Qt::SquareCap : Qt::FlatCap, Qt::MiterJoin);
    if (colour.alpha() == 255 && inside) {
        // Opaque: where segments overlap nothing shows, so each kept column is stroked straight
        // onto the picture through a rectangular clip.
        painter_.save();
        painter_.setRenderHint(QPainter::Antialiasing, true);
        painter_.setPen(pen);
        for (const Columns& c : keep) {
            QVector<QLineF> part;
            for (const QLineF& segment : segments) {
                if (reaches(segment.x1(), segment.x2(), {c}, true)) part.push_back(segment);
            }
            // A clip of whole pixels stays a plain rectangle for the rasteriser.
            const int left = static_cast<int>(std::lround(c.from));
            const int right = static_cast<int>(std::lround(c.to));
            painter_.setClipRect(QRect(left, 0, right - left, static_cast<int>(std::ceil(size_.height()))));
            painter_.drawLines(part);
        }
        painter_.restore();
        return;
    }
    QRectF bounds;
    for (const QLineF& segment : segments) bounds |= QRectF(segment.p1(), segment.p2()).normalized();
    // The margin holds the pen's width and its soft edge, and gives a level line a height, without
    // which the isEmpty() test would drop it.
    const double margin = width + 1;
    bounds = bounds.adjusted(-margin, -margin, margin, margin).intersected(QRectF(QPointF(0, 0), size_));
    if (bounds.isEmpty()) return;
    // Whole pixels, so the layer lands on the picture's own grid.
    bounds = QRectF(QPointF(std::floor(bounds.left()), std::floor(bounds.top())),
                    QPointF(std::ceil(bounds.right()), std::ceil(bounds.bottom())));
    begin(bounds);
    {
        // The inner block ends this painter before the image is drawn from.
        QPainter layer(&image_);
        layer.translate(-origin_);
        layer.setRenderHint(QPainter::Antialiasing, true);
        QColor opaque = colour;
        opaque.setAlphaF(1);
        pen.setColor(opaque);
        // Square ends close the joints of the solid segments; dashes keep their butt ends.
        layer.setPen(pen);
        layer.drawLines(segments);
        clearOutside(layer, keep, inside);
    }
    painter_.save();
    // The alpha is applied once to the finished layer: at 0.5 a crossing stays 0.5 instead of
    // adding up to 0.75.
    painter_.setOpacity(painter_.opacity() * colour.alphaF());
    const QSizeF used(bounds.width(), bounds.height());
    painter_.drawImage(QRectF(origin_, used), image_, QRectF(QPointF(0, 0), used * ratio_));
    painter_.restore();
}

}  // namespace tickwell
