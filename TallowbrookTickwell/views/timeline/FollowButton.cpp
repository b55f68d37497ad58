/*
 * Draws a two-state toolbar button whose look depends only on `following_`. A click runs the
 * action and leaves that flag alone; the look changes when the owner calls setFollowing().
 */
#include "views/timeline/FollowButton.hpp"

#include <QPainter>

#include "views/common/Palette.hpp"
#include "views/common/RoundedBox.hpp"
#include "views/faders/FaderIcon.hpp"

namespace tickwell {

namespace {

constexpr qreal radius = 6;
constexpr qreal barWidth = 2;
constexpr qreal barHeight = 14;
constexpr qreal triangleSize = 9;
constexpr qreal spacing = 2;

}  // namespace

FollowButton::FollowButton(std::function<void()> action, QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
    // An empty action leaves the button unconnected, so a click does nothing.
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void FollowButton::setFollowing(bool following) {
    if (following == following_) return;
    following_ = following;
    update();
}

void FollowButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // Inset by half a unit so that the 1-wide outline lies fully inside the box: 30 wide runs from
    // 0.5 to 29.5.
    const QPainterPath outline = RoundedBox::path(box.adjusted(0.5, 0.5, -0.5, -0.5), radius);
    painter.setClipPath(RoundedBox::path(box, radius));
    painter.fillPath(outline, following_ ? Palette::amber : Palette::control);
    painter.setPen(QPen(following_ ? Palette::amber : Palette::line, 1));
    painter.drawPath(outline);

    const QColor ink = following_ ? Palette::bg : Palette::dim;
    const qreal rowWidth = barWidth + spacing + triangleSize;
    // Centres bar, gap and triangle as one group: 2 + 2 + 9 = 13, so in a box 30 wide the bar
    // starts at 8.5 and the triangle at 12.5.
    const qreal left = box.center().x() - rowWidth / 2;
    painter.fillRect(QRectF(left, box.center().y() - barHeight / 2, barWidth, barHeight), ink);
    paintFaderSymbol(painter, QRectF(left + barWidth + spacing, box.top(), triangleSize, box.height()),
                     FaderSymbol::playTriangle, triangleSize, ink);
}

}  // namespace tickwell
