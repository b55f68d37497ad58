/*
 * Paints the circle without a pen, so the fill alone spans the full fixed size, and repaints only
 * when `setColor()` brings a different colour.
 */
#include "views/common/StatusDot.hpp"

#include <QPainter>

namespace tickwell {

namespace {

constexpr int diameter = 9;

}  // namespace

StatusDot::StatusDot(const QColor& color, QWidget* parent) : QWidget(parent), color_(color) {
    setFixedSize(diameter, diameter);
}

void StatusDot::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void StatusDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    painter.drawEllipse(QRectF(0, 0, diameter, diameter));
}

}  // namespace tickwell
