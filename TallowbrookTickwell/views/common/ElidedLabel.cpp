#include "views/common/ElidedLabel.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace tickwell {

ElidedLabel::ElidedLabel(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    updateGeometry();
    update();
}

void ElidedLabel::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode) {
    if (mode == elideMode_) return;
    elideMode_ = mode;
    update();
}

QString ElidedLabel::shownText() const {
    // Given exactly its own advance, elidedText() may still cut a text by its fractional widths.
    const int width = contentsRect().width();
    if (fontMetrics().horizontalAdvance(text_) <= width) return text_;
    return fontMetrics().elidedText(text_, elideMode_, width);
}

QSize ElidedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    // Rounded up: eliding measures the text's fractional width, and a hint rounded down would
    // cut a text that was given all it asked for.
    const int advance = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text_)));
    return {advance + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right(), sizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(color_.isValid() ? color_ : palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

}  // namespace tickwell
