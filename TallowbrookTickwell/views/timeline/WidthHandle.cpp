/*
 * Turns a horizontal drag on a narrow strip into a new width of the names column. The press notes
 * the pointer, the first real move puts the column's width into the shared view state, and each
 * move then stores that width plus the whole distance. The release clears the noted width.
 */
#include "views/timeline/WidthHandle.hpp"

#include <QMouseEvent>
#include <cmath>

#include "views/timeline/TimelineViewModel.hpp"
#include "views/timeline/TimelineTexts.hpp"

namespace tickwell {

WidthHandle::WidthHandle(TimelineViewModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setCursor(Qt::SizeHorCursor);
    setToolTip(TimelineTexts::widthHandleHelp());
}

void WidthHandle::place(int dividerX, int height) {
    // A divider at 200 gives a strip over 197 to 203, three points on each side. It is raised so
    // that siblings do not cover it and take its mouse events.
    setGeometry(dividerX - stripWidth / 2, 0, stripWidth, height);
    raise();
}

void WidthHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // Global, because the strip can be moved along with its divider during the drag, which would
    // shift local positions.
    pressX_ = event->globalPosition().x();
    dragging_ = false;
}

void WidthHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const double translation = event->globalPosition().x() - pressX_;
    // Less than 1 point starts no drag, so a click leaves the width alone; once begun, a drag may
    // return to its origin.
    if (!dragging_ && std::abs(translation) < 1) return;
    TimelineViewState& state = model_.state();
    if (!dragging_) state.lanes.labelWidthDrag = model_.settings().labelWidth();
    dragging_ = true;
    const double from = state.lanes.labelWidthDrag.value_or(TimelineSettings::normalLabelWidth);
    // Only the sum is limited: from 200, a move of -80 gives 150, and coming back to -30 gives 170
    // at once.
    model_.settings().setLabelWidth(TimelineSettings::clampedLabelWidth(from + translation));
    model_.touched(TimelineViewModel::Change::lanes);
}

void WidthHandle::mouseReleaseEvent(QMouseEvent* event) {
    // Without a drag nothing was noted or changed, so there is nothing to clear or report.
    if (event->button() != Qt::LeftButton || !dragging_) return;
    dragging_ = false;
    model_.state().lanes.labelWidthDrag.reset();
    model_.touched(TimelineViewModel::Change::lanes);
}

void WidthHandle::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    model_.settings().setLabelWidth(TimelineSettings::normalLabelWidth);
    model_.touched(TimelineViewModel::Change::lanes);
}

}  // namespace tickwell
