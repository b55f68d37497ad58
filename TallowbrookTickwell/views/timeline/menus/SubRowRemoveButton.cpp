/*
 * A fixed-size button that paints its whole face itself instead of using the platform style. The
 * constructor sets the size and ties the click to the given action.
 */
#include "views/timeline/menus/SubRowRemoveButton.hpp"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"

namespace tickwell {

namespace {

constexpr qreal radius = 4;
const QString minusSign = QStringLiteral("\u2212");

}  // namespace

SubRowRemoveButton::SubRowRemoveButton(int height, const QString& help, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), height_(height) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setToolTip(help);
    // paintEvent draws the constant, not this text, so changing the text alone leaves the face as
    // it is.
    setText(minusSign);
    setFixedSize(boxWidth, height);
    connect(this, &QAbstractButton::clicked, this, [run = std::move(action)] {
        // Calling an empty std::function would throw, so a button without an action does nothing.
        if (run) run();
    });
}

int SubRowRemoveButton::stripBoxHeight(double stripHeight) {
    // The fraction is dropped at the end: a strip of 22.5 gives 16.5 and so 16, while 10 gives 14
    // and 40 gives 18.
    return static_cast<int>(std::min(std::max(stripHeight - 6, 14.0), 18.0));
}

QSize SubRowRemoveButton::sizeHint() const { return {boxWidth, height_}; }

void SubRowRemoveButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a point inwards on each side keeps the one-point outline inside the widget; on the bare
    // edge half of it would be cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = Palette::bg;
    fill.setAlphaF(0.5);
    painter.setPen(QPen(Palette::line, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, radius, radius);
    painter.setFont(Fonts::text(13, QFont::Bold));
    painter.setPen(Palette::text);
    painter.drawText(rect(), Qt::AlignCenter, minusSign);
}

}  // namespace tickwell
