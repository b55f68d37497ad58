/*
 * Measures a fixed template whenever the font size changes and keeps the result in template_,
 * which the size hints, fittedSize and the painting all read. A new text or colour only repaints;
 * a new size measures again and then has the layout ask for the hints anew.
 */
#include "views/common/FastClockText.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"

namespace tickwell {

namespace {

const QString clockTemplate = QStringLiteral("00:00:00:00");

}  // namespace

FastClockText::FastClockText(int size, qreal minScale, QWidget* parent)
    : QWidget(parent), minScale_(minScale), color_(Palette::text) {
    measure(size);
    // The template's size at most; a user that wants it wider says so.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

void FastClockText::setSize(int size) {
    if (size == font_.pixelSize()) return;
    measure(size);
    updateGeometry();
    update();
}

void FastClockText::measure(int size) {
    font_ = Fonts::mono(size);
    const QFontMetricsF metrics(font_);
    template_ = QSizeF(metrics.horizontalAdvance(clockTemplate), std::ceil(metrics.height()));
}

void FastClockText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text);
    update();
}

void FastClockText::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

qreal FastClockText::fittedSize() const {
    // The floor of 1.0 under both divisors avoids a division by zero. A template of 200 by 40 in a
    // widget of 100 by 40 gives the smallest of 1, 0.5 and 1, so half the font size.
    const qreal scale = std::min({1.0, width() / std::max(template_.width(), 1.0), height() / std::max(template_.height(), 1.0)});
    return font_.pixelSize() * scale;
}

QSize FastClockText::sizeHint() const { return template_.toSize(); }

QSize FastClockText::minimumSizeHint() const { return (template_ * minScale_).toSize(); }

void FastClockText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font_);
    painter.setPen(color_);
    const qreal scale = fittedSize() / font_.pixelSize();
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale, scale);
    // The box is in scaled units, where the widget is width() / scale wide. Taking the larger
    // width lets a text wider than the template use all of a wide widget.
    const QSizeF box(std::max(template_.width(), width() / scale), template_.height());
    painter.drawText(QRectF(QPointF(-box.width() / 2, -box.height() / 2), box), Qt::AlignCenter, text_);
}

}  // namespace tickwell
