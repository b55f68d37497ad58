/*
 * Drives AutoScroll::step from a timer and carries its result to the scroll bar and the model.
 * Each tick reads the pointer and the bar, lets the step change the view state, then sets the bar
 * and reports what changed. Stopping also clears the drag position, without which a tick does
 * nothing.
 */
#include "views/timeline/AutoScroller.hpp"

#include <QCursor>
#include <cmath>
#include <QScrollArea>
#include <QScrollBar>

#include "views/timeline/AutoScroll.hpp"
#include "views/timeline/TimelineModel.hpp"

namespace tickwell {

AutoScroller::AutoScroller(TimelineModel& model) : model_(model), pointer_([] { return QCursor::pos(); }) {
    timer_.setInterval(1000 / 30);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &model_, [this] { tick(); });
}

void AutoScroller::start(std::vector<LaneBand> lay) {
    // A start during a run is ignored, so the layout given first stays in use until the timer
    // stops.
    if (timer_.isActive()) return;
    lay_ = std::move(lay);
    timer_.start();
}

void AutoScroller::stop() {
    timer_.stop();
    model_.state().drag.lastDragLocal.reset();
}

void AutoScroller::tick() {
    TimelineViewState& state = model_.state();
    if (!state.drag.lastDragLocal || !scrollView_ || !scrollView_->window() || !scrollView_->isVisible()) return;
    QWidget* viewport = scrollView_->viewport();
    const QPoint at = viewport->mapFromGlobal(pointer_());
    QScrollBar* bar = scrollView_->verticalScrollBar();
    const AutoScroll::Scroller scroller{ViewRect{0, 0, static_cast<double>(viewport->width()), static_cast<double>(viewport->height())},
                                        static_cast<double>(bar->value()), static_cast<double>(bar->maximum())};
    // In the viewport's coordinates: the names column begins at its left edge.
    const double before = state.window.viewStart;
    const AutoScroll::Step step =
        AutoScroll::step(state, ViewPoint{static_cast<double>(at.x()), static_cast<double>(at.y())}, scroller,
                         model_.namesWidth(), lay_, model_.lanes());
    if (step.stop) {
        model_.stopAutoScroll();
        return;
    }
    bar->setValue(static_cast<int>(std::lround(step.offset)));
    TimelineViewModel::Changes what = TimelineViewModel::Change::drag;
    // Paging also switches following off, so a moved viewStart reports the tools along with the
    // window; a step that only scrolls up or down reports the drag alone.
    if (state.window.viewStart != before) what |= TimelineViewModel::Change::window | TimelineViewModel::Change::tools;
    model_.touched(what);
}

}  // namespace tickwell
