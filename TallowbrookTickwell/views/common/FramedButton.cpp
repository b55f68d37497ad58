/*
 * Sizes and paints a button from its title, its padding and the colours that a subclass returns
 * from face(). Those colours are asked for at each paint, so a subclass whose state changes them
 * needs only a repaint.
 */
#include "views/common/FramedButton.hpp"

#include <QPainter>

#include "views/common/Fonts.hpp"
#include "views/common/RoundedBox.hpp"

namespace tickwell {

namespace {

constexpr int verticalPadding = 5;
constexpr qreal radius = 6;

}  // namespace

FramedButton::FramedButton(const QString& title, int horizontalPadding, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), horizontalPadding_(horizontalPadding) {
    setText(title);
    setFont(Fonts::text(13));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The lambda drops the checked flag that clicked carries; an empty function is never
    // connected, since calling it would throw.
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

QSize FramedButton::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // A title 40 wide with a padding of 12 asks for 40 + 24 = 64.
    return {metrics.horizontalAdvance(text()) + 2 * horizontalPadding_, metrics.height() + 2 * verticalPadding};
}

QSize FramedButton::minimumSizeHint() const { return sizeHint(); }

void FramedButton::paintEvent(QPaintEvent*) {
    const Face colours = face();
    QPainter painter(this);
    RoundedBox::paint(painter, rect(), radius, colours.fill);
    painter.setPen(colours.ink);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

}  // namespace tickwell
