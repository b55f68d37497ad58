/*
 * Draws one marker as a coloured flag and turns mouse events on it into signals, without changing
 * the marker itself. Press, move and release share pressAt_ and dragging_: the press notes the
 * start, the move decides when a drag begins, and the release ends it. The owner answers the
 * signals and passes the changed marker back through setMarker.
 */
#include "views/timeline/MarkerFlag.hpp"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/timeline/TimelineColors.hpp"

namespace tickwell {

namespace {

constexpr int stripe = 2;
constexpr int padding = 6;
constexpr double dragDistance = 3;
constexpr float labelOpacity = 0.85f;

QFont nameFont() { return Fonts::text(12, QFont::DemiBold); }

}  // namespace

MarkerFlag::MarkerFlag(const TimeMarker& marker, QWidget* parent) : QWidget(parent), marker_(marker) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
}

void MarkerFlag::setMarker(const TimeMarker& marker) {
    // An unchanged marker costs no resize or repaint, which matters because the lane calls this at
    // each refresh.
    if (marker == marker_) return;
    marker_ = marker;
    setFixedSize(sizeHint());
    update();
}

QColor MarkerFlag::colour() const { return markerColor(marker_.color); }

QString MarkerFlag::name() const {
    return marker_.name.empty() ? QStringLiteral(" ") : QString::fromStdString(marker_.name);
}

QString MarkerFlag::shownName() const {
    // The same 128 points that sizeHint leaves for text at the largest label, so a name is elided
    // only when the label has reached maxWidth.
    return QFontMetrics(nameFont()).elidedText(name(), Qt::ElideRight, maxWidth - 2 * padding);
}

QSize MarkerFlag::sizeHint() const {
    // A name 50 wide gives 2 + 62 = 64 in total; one 200 wide is held to 2 + 140.
    const int label = std::min(QFontMetrics(nameFont()).horizontalAdvance(name()) + 2 * padding, maxWidth);
    return {stripe + label, height};
}

void MarkerFlag::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor c = colour();
    painter.fillRect(QRect(0, 0, stripe, height), c);
    QColor label = c;
    label.setAlphaF(labelOpacity);
    const QRect labelBox(stripe, 0, width() - stripe, height);
    painter.fillRect(labelBox, label);
    painter.setFont(nameFont());
    painter.setPen(Palette::bg);
    painter.drawText(labelBox.adjusted(padding, 0, -padding, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     shownName());
}

void MarkerFlag::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressAt_ = mapToParent(event->position());
    dragging_ = false;
}

void MarkerFlag::mouseMoveEvent(QMouseEvent* event) {
    if (!pressAt_) return;
    const QPointF now = mapToParent(event->position());
    const double dx = now.x() - pressAt_->x();
    // The distance counts in both directions, though only dx is reported. Once dragging, this test
    // is skipped, so the marker can be brought back to its start.
    if (!dragging_ && std::hypot(dx, now.y() - pressAt_->y()) < dragDistance) return;
    dragging_ = true;
    // dx is the whole way since the press, not since the last event; a receiver must add it to the
    // original position.
    Q_EMIT dragged(dx);
}

void MarkerFlag::mouseReleaseEvent(QMouseEvent*) {
    pressAt_.reset();
    // A click that never became a drag ends without a signal.
    if (!dragging_) return;
    dragging_ = false;
    Q_EMIT dragEnded();
}

void MarkerFlag::mouseDoubleClickEvent(QMouseEvent* event) {
    // The event stays accepted, so it does not reach the lane below, where a double click would
    // add a marker.
    if (event->button() == Qt::LeftButton) Q_EMIT renameAsked();
}

void MarkerFlag::contextMenuEvent(QContextMenuEvent* event) { Q_EMIT menuAsked(event->globalPos()); }

}  // namespace tickwell
