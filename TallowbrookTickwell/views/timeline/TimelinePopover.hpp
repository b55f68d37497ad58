#pragma once

#include <QPointer>
#include <functional>

class QFrame;
class QWidget;

namespace tickwell {

// A popover of the timeline's frame: a window of `content` hung under (or beside) `anchor`,
// closed by a click outside or by its owner; `closed` runs once it has gone, however it went.
class TimelinePopover {
public:
    enum class Edge { bottom, trailing };

    // Opens a new popover, closing one still open.
    void open(QWidget* anchor, QWidget* content, Edge edge, std::function<void()> closed);
    void close();
    QFrame* frame() const { return frame_; }
    bool isOpen() const { return frame_ != nullptr; }

private:
    QPointer<QFrame> frame_;
};

}  // namespace tickwell
