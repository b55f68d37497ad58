/*
 * Keeps the lane as a transparent pixmap at device resolution and answers paint events by copying
 * the exposed parts. setCanvas() marks the pixmap stale and the next paintEvent() renders it anew;
 * before the first canvas nothing is painted.
 */
#include "views/timeline/lanes/LaneView.hpp"

#include <QPaintEvent>
#include <QPainter>

#include "views/timeline/lanes/LanePainter.hpp"

namespace tickwell {

LaneView::LaneView(QWidget* parent) : QWidget(parent) {
    // Mouse events belong to the lanes area, which handles the lanes as one surface.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LaneView::setCanvas(LanesCanvas canvas) {
    // The first canvas passes even when it equals the default one.
    if (set_ && canvas == canvas_) return;
    canvas_ = std::move(canvas);
    set_ = true;
    stale_ = true;
    update();
}

void LaneView::paintEvent(QPaintEvent* event) {
    if (!set_) return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (stale_ || picture_.size() != pixels) {
        picture_ = QPixmap(pixels);
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(Qt::transparent);
        QPainter lane(&picture_);
        paintLane(lane, QSizeF(width(), height()), canvas_);
        stale_ = false;
        ++renders_;
    }
    QPainter painter(this);
    // The target is in widget units, the source in pixmap pixels: at ratio 2, x 10 reads from
    // pixel 20.
    for (const QRect& exposed : event->region()) painter.drawPixmap(exposed, picture_, QRectF(exposed.topLeft() * ratio, exposed.size() * ratio));
}

}  // namespace tickwell
