#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector>
#include <vector>

class QPainter;

namespace tickwell {

// A polyline stroked in a layer of its own: the segments are drawn opaque, the parts outside the
// kept columns are cleared, and the layer is laid over the picture at one opacity. So a
// translucent line shows no darker beads where its segments meet, and a long line costs one
// simple stroke per segment rather than the filling of one self-crossing outline.
class LineLayer {
public:
    // Columns [from, to) of the picture, in points.
    struct Columns {
        double from = 0;
        double to = 0;
    };

    LineLayer(QPainter& painter, QSizeF size);

    // Strokes the segments of `line` that reach into `keep` (all of them when `keep` is empty and
    // `inside` is false), `width` wide, with a dash pattern (on, off lengths) when `dash` is set.
    // `inside`: keep only the columns of `keep`; otherwise keep everything but them.
    void stroke(const std::vector<QPointF>& line, const std::vector<Columns>& keep, bool inside, const QColor& colour,
                double width, const std::vector<double>& dash = {});

private:
    // A transparent layer over `area` (whole pixels of the picture).
    void begin(const QRectF& area);
    void clearOutside(QPainter& layer, const std::vector<Columns>& keep, bool inside) const;

    QPainter& painter_;
    QSizeF size_;
    double ratio_ = 1;
    QImage image_;  // reused by the strokes of one painting; may be larger than the area in use
    QPointF origin_;
};

}  // namespace tickwell
