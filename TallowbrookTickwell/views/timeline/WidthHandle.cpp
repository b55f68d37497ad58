#include "views/timeline/WidthHandle.hpp"

#include <QMouseEvent>
#include <cmath>

#include "views/timeline/FaderTimelineView.hpp"
#include "views/timeline/TimelineTexts.hpp"

namespace tickwell {

WidthHandle::WidthHandle(FaderTimelineView& view, QWidget* parent) : QWidget(parent), view_(view) {
    setCursor(Qt::SizeHorCursor);
    setToolTip(TimelineTexts::widthHandleHelp());
}

void WidthHandle::place(int dividerX, int height) {
    setGeometry(dividerX - stripWidth / 2, 0, stripWidth, height);
    raise();
}

void WidthHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressX_ = event->globalPosition().x();
    dragging_ = false;
}

void WidthHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const double translation = event->globalPosition().x() - pressX_;
    if (!dragging_ && std::abs(translation) < 1) return;
    TimelineViewState& state = view_.state();
    if (!dragging_) state.labelWidthDrag = view_.settings().labelWidth();
    dragging_ = true;
    view_.settings().setLabelWidth(
        TimelineSettings::clampedLabelWidth(state.labelWidthDrag.value_or(TimelineSettings::normalLabelWidth) + translation));
    view_.touched(FaderTimelineView::Change::lanes);
}

void WidthHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) return;
    dragging_ = false;
    view_.state().labelWidthDrag.reset();
    view_.touched(FaderTimelineView::Change::lanes);
}

void WidthHandle::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    view_.settings().setLabelWidth(TimelineSettings::normalLabelWidth);
    view_.touched(FaderTimelineView::Change::lanes);
}

}  // namespace tickwell
