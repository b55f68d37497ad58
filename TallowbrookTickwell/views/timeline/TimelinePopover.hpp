#pragma once

#include <QPointer>
#include <functional>

class QWidget;

namespace tickwell {

// A popover of the timeline's frame: a window of `content` hung under (or beside) `anchor`,
// closed by a click outside or by its owner; `closed` runs once it has gone, however it went.
class TimelinePopover {
public:
    enum class Edge { bottom, trailing };
    // A Qt popup takes the keyboard, and closes when a dialog opens. A popover that asks
    // questions is a window of its own that closes as a popup does but stays while its question
    // is answered.
    enum class Kind { popup, asking };

    TimelinePopover() = default;
    // The owner goes: an open popover goes with it at once and calls no one back, as what it
    // would call back is going too.
    ~TimelinePopover();
    TimelinePopover(const TimelinePopover&) = delete;
    TimelinePopover& operator=(const TimelinePopover&) = delete;

    // Opens a new popover, closing one still open.
    void open(QWidget* anchor, QWidget* content, Edge edge, std::function<void()> closed, Kind kind = Kind::popup);
    void close();
    QWidget* frame() const { return frame_; }
    bool isOpen() const { return frame_ != nullptr; }

private:
    // A widget pointer: `closed` runs while the frame's QWidget part is being destroyed, when it
    // is no longer a QFrame.
    QPointer<QWidget> frame_;
};

}  // namespace tickwell
