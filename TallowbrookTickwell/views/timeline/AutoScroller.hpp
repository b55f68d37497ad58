#pragma once

#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

#include "views/timeline/TimelineTypes.hpp"

class QScrollArea;

namespace tickwell {

class TimelineModel;

// The timer of the timeline's auto-scroll: 30 steps a second on the main thread from the first
// move of a selecting or painting drag until that drag ends or becomes another kind. A step
// without a drag position, without the lanes' scroller or while it is in no window does nothing
// and keeps the timer. The pointer is read from the screen unless a test gives it. Main thread.
class AutoScroller {
public:
    using Pointer = std::function<QPoint()>;  // global coordinates

    explicit AutoScroller(TimelineModel& model);

    void setScrollView(QScrollArea* scroll) { scrollView_ = scroll; }
    QScrollArea* scrollView() const { return scrollView_; }
    void setPointer(Pointer pointer) { pointer_ = std::move(pointer); }

    void start(std::vector<LaneBand> lay);
    void stop();
    bool isRunning() const { return timer_.isActive(); }
    // One step, as the timer runs it.
    void tick();

private:
    TimelineModel& model_;
    QPointer<QScrollArea> scrollView_;
    Pointer pointer_;
    QTimer timer_;
    std::vector<LaneBand> lay_;
};

}  // namespace tickwell
