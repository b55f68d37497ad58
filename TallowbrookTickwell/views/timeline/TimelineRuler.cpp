/*
 * Paints the time scale and the edit cursor from the shared view state and turns mouse input into
 * changes of that state. The widget keeps only the press position and whether the press became a
 * drag; the window, the cursor and the pan itself live in the model. Press, moves and release
 * follow each other in that order, and the model's changed signal asks for the repaint.
 */
#include "views/timeline/TimelineRuler.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "views/common/Fonts.hpp"
#include "views/timeline/RulerMarks.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/TimelineTexts.hpp"

namespace tickwell {

using Change = TimelineViewModel::Change;

TimelineRuler::TimelineRuler(TimelineModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setFixedHeight(fixedHeight);
    setToolTip(TimelineTexts::rulerHelp());
    connect(&model_, &TimelineViewModel::changed, this, [this](TimelineViewModel::Changes what) {
        if (what.testAnyFlags(Change::window | Change::cursor)) update();
    });
}

void TimelineRuler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), timelineDark);
    const double h = height();
    const QFont font = Fonts::mono(11);
    painter.setFont(font);
    QColor label = Palette::text;
    label.setAlphaF(0.8);
    const QFontMetricsF metrics(font);
    for (const RulerMarks::Tick& tick : RulerMarks::ticks(model_.state().window)) {
        painter.fillRect(QRectF(tick.x, h - 6, 1, 6), Palette::dim);
        painter.setPen(label);
        // The text's middle, not its baseline, belongs 2 above the ruler's middle: with an ascent
        // of 10 and a descent of 2 the baseline lies 4 lower than that.
        const double baseline = h / 2 - 2 + (metrics.ascent() - metrics.descent()) / 2;
        painter.drawText(QPointF(tick.x + 3, baseline), QString::fromStdString(tick.label));
    }
    if (const std::optional<double> cursor = model_.state().cursor.editCursor) {
        const double x = model_.xAtTime(*cursor);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath triangle;
        triangle.moveTo(x - 5, 0);
        triangle.lineTo(x + 5, 0);
        triangle.lineTo(x, 7);
        triangle.closeSubpath();
        painter.fillPath(triangle, timelineBlue);
        painter.fillRect(QRectF(x - 0.75, 0, 1.5, h), timelineBlue);
    }
}

void TimelineRuler::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressX_ = event->position().x();
    dragged_ = false;
}

void TimelineRuler::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const double translation = event->position().x() - pressX_;
    // Once passed, the threshold no longer applies, so dragging back to the press point still
    // moves the window.
    if (!dragged_ && std::abs(translation) < 2) return;
    dragged_ = true;
    TimelineViewState& state = model_.state();
    if (state.drag.kind && std::holds_alternative<PanDrag>(*state.drag.kind)) {
        TimelineViewState::Window& window = state.window;
        // Counted from the window start stored when the pan began, so rounding does not add up
        // over many moves: with a span of 60 over a width of 600, a drag of 50 to the right gives
        // from − 5.
        window.viewStart = std::get<PanDrag>(*state.drag.kind).from - translation * window.span / window.width;
        model_.touched(Change::window);
        return;
    }
    // The first move past the threshold only stores the start and turns off following, which would
    // pull at the window too; the window shifts from the next move on.
    state.drag.kind = PanDrag{state.window.viewStart};
    state.tools.follow = false;
    model_.touched(Change::drag | Change::tools);
}

void TimelineRuler::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (!dragged_) {
        model_.setEditCursor(model_.timeAtX(event->position().x()));
        return;
    }
    dragged_ = false;
    model_.state().drag.kind.reset();
    model_.touched(Change::drag);
}

}  // namespace tickwell
