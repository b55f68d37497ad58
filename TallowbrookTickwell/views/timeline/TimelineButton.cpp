/*
 * Draws the timeline's small buttons wholly from a Look, so a change of state is a change of Look:
 * setLook stores it, resizes the button and repaints. A click runs the callback given at
 * construction. The R and W buttons only choose between an on and an off Look.
 */
#include "views/timeline/TimelineButton.hpp"

#include <QPainter>
#include <QPainterPath>

#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"

namespace tickwell {

TimelineButton::TimelineButton(const QString& text, Look look, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), look_(std::move(look)) {
    setText(text);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(look_.size);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void TimelineButton::setLook(Look look) {
    look_ = std::move(look);
    setFixedSize(look_.size);
    update();
}

void TimelineButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(look_.opacity);
    // The border is centred on its path, so the path runs half a point inside the widget; on the
    // edge itself, the outer half of the line would be cut off.
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(face, look_.radius, look_.radius);
    painter.fillPath(path, look_.fill);
    painter.setPen(QPen(Palette::line, 1));
    painter.drawPath(path);
    painter.setFont(look_.font);
    painter.setPen(look_.ink);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// Starts with the off look to match on_, which begins false; setOn's early return relies on the
// two agreeing.
RWButton::RWButton(const QString& letter, QColor color, std::function<void()> action, QWidget* parent)
    : TimelineButton(letter, lookFor(false, color), std::move(action), parent), color_(color) {}

void RWButton::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    setLook(lookFor(on, color_));
}

TimelineButton::Look RWButton::lookFor(bool on, QColor color) {
    return on ? Look{QSize(20, 18), Fonts::text(11, QFont::Bold), 4, color, Palette::bg, 1}
              : Look{QSize(20, 18), Fonts::text(11, QFont::Bold), 4, Palette::bg, Palette::dim, 0.5};
}

}  // namespace tickwell
