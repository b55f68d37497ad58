/*
 * Hangs a widget in a small frame window below or beside an anchor, one at a time. The frame is
 * made anew at each open, belongs to the anchor and is deleted once closed, so the tracked pointer
 * turns null by itself and serves as the open state. An end by a click outside or by close() is
 * reported through the frame's destroyed signal; the destructor cuts that signal off before it
 * deletes the frame.
 */
#include "views/timeline/TimelinePopover.hpp"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "views/common/Palette.hpp"
#include "views/common/PopoverCloser.hpp"

namespace tickwell {

void TimelinePopover::open(QWidget* anchor, QWidget* content, Edge edge, std::function<void()> closed, Kind kind) {
    close();
    auto* frame = new QFrame(anchor, kind == Kind::popup ? Qt::Popup : Qt::Tool | Qt::FramelessWindowHint);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    if (kind == Kind::asking) {
        // The window keeps the keyboard, as under a popup, until a click into the popover.
        frame->setAttribute(Qt::WA_ShowWithoutActivating);
        new PopoverCloser(*frame);
    }
    frame->setObjectName(QStringLiteral("timelinePopover"));
    frame->setStyleSheet(QStringLiteral("#timelinePopover { background: %1; border: 1px solid %2; }")
                             .arg(Palette::panel.name(), Palette::line.name()));
    auto* layout = new QVBoxLayout(frame);
    // One pixel on each side keeps the content off the outline drawn by the style sheet.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(content);
    // The anchor as the receiver: a popover that goes with its anchor calls no one back.
    QObject::connect(frame, &QObject::destroyed, anchor, [closed = std::move(closed)] { closed(); });
    frame->adjustSize();
    QPoint at = edge == Edge::bottom ? anchor->mapToGlobal(QPoint(0, anchor->height() + 4))
                                     : anchor->mapToGlobal(QPoint(anchor->width() + 4, 0));
    if (const QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // std::clamp needs a lower bound no higher than the upper one, so a frame wider than the
        // screen falls back to the left edge; y is treated alike.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - frame->width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - frame->height())));
    }
    frame->move(at);
    frame->show();
    frame_ = frame;
}

TimelinePopover::~TimelinePopover() {
    if (!frame_) return;
    frame_->disconnect();
    delete frame_.data();
}

void TimelinePopover::close() {
    if (frame_) frame_->close();
}

}  // namespace tickwell
