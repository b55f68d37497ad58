/*
 * Draws a vertical line at the clock's time and repaints only the columns it touches. A clock tick
 * goes to clockChanged, which either pages the window or marks the old and new columns. paintEvent
 * notes in drawnX_ where the line was put, so that the next change knows which column to wipe.
 */
#include "views/timeline/FaderPlayhead.hpp"

#include <QPainter>
#include <cmath>

#include "audio/LiveClock.hpp"
#include "views/common/Palette.hpp"
#include "views/timeline/PlayheadFollow.hpp"
#include "views/timeline/TimelineModel.hpp"

namespace tickwell {

FaderPlayhead::FaderPlayhead(TimelineModel& model, bool follows, QWidget* parent)
    : QWidget(parent), model_(model), follows_(follows) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(&model_.liveClock(), &LiveClock::changed, this, [this](LiveClock::Groups groups) {
        if (groups.testFlag(LiveClock::Group::clock)) clockChanged();
    });
    connect(&model_, &TimelineViewModel::changed, this, [this](TimelineViewModel::Changes what) {
        if (!what.testFlag(TimelineViewModel::Change::window)) return;
        update(column(drawnX_));
        update(column(lineX()));
    });
    time_ = PlayheadFollow::time(model_.liveClock().snapshot());
}

std::optional<double> FaderPlayhead::lineX() const {
    if (!time_) return std::nullopt;
    const TimelineViewState& state = model_.state();
    return PlayheadFollow::x(*time_, state.window.viewStart, state.window.span, state.window.width);
}

bool FaderPlayhead::following() const {
    const TimelineViewState& state = model_.state();
    return follows_ && state.tools.follow && model_.automation().faderMode == FaderMode::on && !state.drag.kind;
}

QRect FaderPlayhead::column(std::optional<double> x) const {
    if (!x) return {};
    return QRect(static_cast<int>(std::floor(*x)), 0, static_cast<int>(lineWidth) + 1, height());
}

void FaderPlayhead::clockChanged() {
    const EngineSnapshot& snapshot = model_.liveClock().snapshot();
    const std::optional<double> t = PlayheadFollow::time(snapshot);
    if (t == time_) return;
    time_ = t;
    // page stands last because it may move the window, which must not happen unless the other
    // conditions hold. After a page, the constructor's handler for window changes marks the
    // columns, using the time stored just above.
    if (t && following() && snapshot.state == LockState::running &&
        PlayheadFollow::page(model_.state().window, *t)) {
        model_.touched(TimelineViewModel::Change::window);
        return;
    }
    const std::optional<double> x = lineX();
    if (x == drawnX_) return;
    update(column(drawnX_));
    update(column(x));
}

void FaderPlayhead::paintEvent(QPaintEvent*) {
    // Stored even when there is no line, so that the next change has no old column to wipe.
    drawnX_ = lineX();
    if (!drawnX_) return;
    QPainter painter(this);
    painter.fillRect(QRectF(*drawnX_, 0, lineWidth, height()), Palette::amber);
}

}  // namespace tickwell
