/*
 * Turns a piece's report of what it changed into one signal for the whole timeline, first clamping
 * the window when the window flag is set, so listeners read the clamped values.
 */
#include "views/timeline/TimelineViewModel.hpp"

#include "views/timeline/TimeWindow.hpp"

namespace tickwell {

TimelineViewModel::TimelineViewModel(UserDefaults& store) : settings_(store) {}

void TimelineViewModel::touched(Changes what) {
    if (what.testFlag(Change::window)) TimeWindow::clampView(state_.window);
    Q_EMIT changed(what);
}

double TimelineViewModel::namesWidth() const { return settings_.namesWidth(); }

double TimelineViewModel::timeAtX(double x) const { return TimeWindow::timeAtX(state_.window, x); }

double TimelineViewModel::xAtTime(double t) const { return TimeWindow::xAtTime(state_.window, t); }

}  // namespace tickwell
