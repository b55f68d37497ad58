#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstdlib>

#include "ViewTesting.hpp"
#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"

namespace tickwell {
namespace {

// The box as its rule says: the outline path filled, and a 1-point line half a point inside.
QImage reference(const QSize& canvas, const QRectF& box, qreal radius, const QColor& fill, const QColor& outline) {
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Palette::bg);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(RoundedBox::path(box, radius), fill);
    painter.strokePath(RoundedBox::path(box.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5), QPen(outline, 1));
    return image;
}

QImage painted(const QSize& canvas, const QRectF& box, qreal radius, const QColor& fill, const QColor& outline, QPoint translation = {}) {
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Palette::bg);
    QPainter painter(&image);
    painter.translate(translation);
    RoundedBox::paint(painter, box.translated(-translation), radius, fill, outline);
    return image;
}

// The cache holds pixmaps, which need the application.
using RoundedBoxDrawing = testkit::ViewTest;

// The largest difference of any colour channel between two pictures of the same size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            largest = std::max({largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
        }
    }
    return largest;
}

// Boxes on whole pixels come from a cached picture; each must be the box drawn in place
// wherever it lands and however often it is drawn. A picture blends its edge pixels in one step
// where the box drawn in place blends fill and outline one after the other, so rounding may
// differ by a step.
TEST_F(RoundedBoxDrawing, ABoxFromTheCacheIsTheBoxDrawnInPlace) {
    const QSize canvas(220, 60);
    struct Case {
        QRectF box;
        qreal radius;
        QColor fill;
        QColor outline;
        QPoint translation;
    };
    const Case cases[] = {
        {{10, 10, 120, 26}, 5, Palette::control, Palette::line, {}},
        {{37, 21, 120, 26}, 5, Palette::control, Palette::line, {}},             // the same box elsewhere
        {{37, 21, 120, 26}, 5, Palette::control, Palette::red, {15, 4}},         // another outline, translated
        {{3, 3, 60, 22}, 6, QColor(255, 255, 255, 40), Palette::line, {}},      // a see-through fill
        {{4.5, 10, 60, 22}, 6, Palette::control, Palette::amber, {}},           // off the pixels: drawn in place
    };
    for (const Case& c : cases) {
        const QImage expected = reference(canvas, c.box, c.radius, c.fill, c.outline);
        for (int time = 0; time < 2; ++time) {
            EXPECT_LE(largestDifference(painted(canvas, c.box, c.radius, c.fill, c.outline, c.translation), expected), 2)
                << "box at " << c.box.x() << "," << c.box.y() << ", drawing " << time + 1;
        }
    }
}

}  // namespace
}  // namespace tickwell
