/*
 * Keeps one row view per maker row, in list order, and turns mouse input over them into a
 * selection. `refresh()` rebuilds the views when the ids or their order differ, then lets each
 * view read its values. A press records the start and the selection's base, moves past the click
 * distance grow the marquee, and the release either counts as a click or just ends the drag. Drag
 * points are in this widget's own coordinates, which move with the scrolled content, so the start
 * stays on its row while the area scrolls. Changes of the selection made here are announced by
 * `selectionChanged`.
 */
#include "views/ltcfiles/LTCFileRows.hpp"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "views/common/Palette.hpp"
#include "views/ltcfiles/LTCFileCell.hpp"
#include "views/ltcfiles/LTCFileRowView.hpp"
#include "views/ltcfiles/LTCFileTableLayout.hpp"

namespace tickwell {

namespace {

// A press that moves no farther than this is a click.
constexpr double clickDistance = 3;
// The pointer scrolls the rows while within this distance of the area's top or bottom edge.
constexpr int scrollZone = 12;
// One row at most comes into view per tick, so this sets the speed of scrolling during a drag.
constexpr int scrollIntervalMs = 60;

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

}  // namespace

// Draws the marquee over the rows' cells; clicks go through it.
class LTCFileRows::MarqueeLayer : public QWidget {
public:
    // Holds a reference to the owner's optional, so a repaint shows its current value and the
    // owner only has to call `update()`.
    MarqueeLayer(const std::optional<QRect>& marquee, QWidget* parent) : QWidget(parent), marquee_(marquee) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!marquee_) return;
        QPainter painter(this);
        // The half-pixel inset puts the one-pixel pen on whole pixels. A marquee one pixel wide or
        // high shrinks to zero by it, and a dot of 1 by 1 is drawn instead.
        const QRectF box = QRectF(*marquee_).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(withAlpha(Palette::text, 0.08));
        painter.setPen(QPen(withAlpha(Palette::text, 0.5), 1));
        painter.drawRect(box.width() < 1 || box.height() < 1 ? QRectF(box.topLeft(), QSizeF(1, 1)) : box);
    }

private:
    const std::optional<QRect>& marquee_;
};

LTCFileRows::LTCFileRows(LTCFileMaker& maker, QScrollArea& area, QWidget* parent)
    : QWidget(parent),
      m_(maker),
      area_(area),
      stack_(new QVBoxLayout(this)),
      marqueeLayer_(new MarqueeLayer(marquee_, this)),
      scrollTimer_(new QTimer(this)) {
    stack_->setContentsMargins(LTCFileTableLayout::leading, 0, LTCFileTableLayout::trailing, 0);
    stack_->setSpacing(0);
    // The stretch stays last, since rows are inserted before it, and keeps the rows at the top
    // when the area is higher than they are.
    stack_->addStretch(1);
    scrollTimer_->setInterval(scrollIntervalMs);
    connect(scrollTimer_, &QTimer::timeout, this, &LTCFileRows::autoScroll);
    rebuild();
}

std::vector<UUID> LTCFileRows::ids() const {
    std::vector<UUID> ids;
    for (const LTCFileRow& row : m_.rows()) ids.push_back(row.id);
    return ids;
}

const LTCFileCell* LTCFileRows::focusedCell() const {
    const auto* cell = qobject_cast<const LTCFileCell*>(QApplication::focusWidget());
    return cell != nullptr && isAncestorOf(cell) ? cell : nullptr;
}

void LTCFileRows::refresh() {
    std::vector<UUID> shown;
    for (const LTCFileRowView* view : views_) shown.push_back(view->id());
    // Compares order as well as content, so a reordered list is rebuilt too.
    if (shown != ids()) rebuild();
    const std::set<UUID> overlapping = m_.overlaps();
    for (LTCFileRowView* view : views_) view->refresh(overlapping);
    update();
}

// Replaces every row view. The new views are still without values; `refresh()` fills them.
void LTCFileRows::rebuild() {
    // The cell being edited keeps the focus when its row is still there.
    const LTCFileCell* editing = focusedCell();
    // Row and column are copied out because the cell itself is deleted just below.
    const std::optional<std::pair<UUID, LTCFileMaker::Column>> focused =
        editing != nullptr ? std::optional(std::pair(editing->row(), editing->column())) : std::nullopt;
    for (LTCFileRowView* view : views_) delete view;
    views_.clear();
    for (const LTCFileRow& row : m_.rows()) {
        auto* view = new LTCFileRowView(m_, row.id, this);
        stack_->insertWidget(static_cast<int>(views_.size()), view);
        views_.push_back(view);
        connect(view, &LTCFileRowView::removed, this, [this](const UUID& id) {
            m_.removeRow(id);
            selection_.remove(id);
            Q_EMIT selectionChanged();
        });
        for (auto column : {LTCFileMaker::Column::name, LTCFileMaker::Column::start, LTCFileMaker::Column::length}) {
            connect(&view->cell(column), &LTCFileCell::moveFocus, this, [this, id = row.id, column](int step, bool mayLeave) {
                const std::vector<UUID> rows = ids();
                const auto at = std::find(rows.begin(), rows.end(), id);
                if (at != rows.end()) moveFocus(static_cast<std::size_t>(at - rows.begin()), column, step, mayLeave);
            });
        }
    }
    stack_->activate();
    // The new views were added after the layer and would otherwise lie over it.
    marqueeLayer_->raise();
    // Hit tests divide by this one height, so the rows are taken to be equally high. With no rows
    // the last height stays.
    if (!views_.empty()) rowHeight_ = views_.front()->sizeHint().height();
    for (LTCFileRowView* view : views_) {
        if (focused && view->id() == focused->first) view->cell(focused->second).setFocus(Qt::OtherFocusReason);
    }
    // `keepExisting` can only take ids away, so an equal size means an unchanged selection.
    const std::size_t before = selection_.ids().size();
    selection_.keepExisting(ids());
    if (selection_.ids().size() != before) Q_EMIT selectionChanged();
}

void LTCFileRows::moveFocus(std::size_t from, LTCFileMaker::Column column, int step, bool mayLeave) {
    // Signed, so that a step up from row 0 gives -1 and not a huge index.
    const auto to = static_cast<std::ptrdiff_t>(from) + step;
    if (to < 0 || to >= static_cast<std::ptrdiff_t>(views_.size())) {
        if (mayLeave && QApplication::focusWidget() != nullptr) QApplication::focusWidget()->clearFocus();
        return;
    }
    LTCFileRowView* row = views_[static_cast<std::size_t>(to)];
    area_.ensureWidgetVisible(row, 0, 0);
    // The focus moves on a later turn of the event loop; the pointer goes null if a rebuild
    // deletes the cell before then.
    QPointer<LTCFileCell> target = &row->cell(column);
    QTimer::singleShot(0, this, [target] {
        if (target) target->setFocus(Qt::TabFocusReason);
    });
}

void LTCFileRows::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_.running()) return;
    // Pressing beside the cells ends the editing of a cell.
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    dragStart_ = event->position().toPoint();
    dragNow_ = *dragStart_;
    // Taken at the press, so the marquee adds to what was selected before the drag. The selection
    // itself does not change yet.
    selection_.beginMarquee(event->modifiers().testFlag(Qt::ControlModifier));
}

void LTCFileRows::mouseMoveEvent(QMouseEvent* event) {
    if (!dragStart_ || m_.running()) return;
    dragNow_ = event->position().toPoint();
    const QPoint moved = dragNow_ - *dragStart_;
    // Measured in a straight line from the press: 2 by 2 pixels is about 2.8 and still a click, 3
    // by 1 is about 3.2 and a drag.
    if (std::hypot(moved.x(), moved.y()) <= clickDistance) return;
    updateMarquee();
    if (!scrollTimer_->isActive()) scrollTimer_->start();
}

void LTCFileRows::mouseReleaseEvent(QMouseEvent* event) {
    if (dragStart_ && !m_.running()) {
        const QPoint moved = event->position().toPoint() - *dragStart_;
        if (std::hypot(moved.x(), moved.y()) <= clickDistance) {
            const Qt::KeyboardModifiers keys = event->modifiers();
            // The row is the one under the press, not under the release.
            selection_.click(ids(), LTCFileSelection::rowAt(dragStart_->y(), rowHeight_, views_.size()),
                             keys.testFlag(Qt::ShiftModifier), keys.testFlag(Qt::ControlModifier));
            Q_EMIT selectionChanged();
        }
    }
    // Runs even when the maker has started meanwhile, so no marquee or timer is left over.
    endDrag();
}

void LTCFileRows::endDrag() {
    dragStart_.reset();
    marquee_.reset();
    scrollTimer_->stop();
    update();
    marqueeLayer_->update();
}

void LTCFileRows::updateMarquee() {
    // The delayed call from `autoScroll` can arrive after the drag has ended.
    if (!dragStart_) return;
    marquee_ = QRect(*dragStart_, dragNow_).normalized();
    selection_.marquee(ids(), marquee_->top(), marquee_->bottom(), rowHeight_);
    Q_EMIT selectionChanged();
    update();
    marqueeLayer_->update();
}

void LTCFileRows::autoScroll() {
    if (!dragStart_ || views_.empty()) return;
    // The visible part of the rows in this widget's coordinates, the same ones `dragNow_` uses.
    const QRect viewport(mapFrom(area_.viewport(), QPoint(0, 0)), area_.viewport()->size());
    const auto n = static_cast<std::ptrdiff_t>(views_.size());
    auto clamp = [n](double index) { return static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(index), 0, n - 1)); };
    QScrollBar* bar = area_.verticalScrollBar();
    const int before = bar->value();
    if (dragNow_.y() > viewport.bottom() - scrollZone) {
        // Brings in the row after the one at the bottom edge. With rows 36 high and a viewport 300
        // high at scroll 0, bottom is 299, floor(8.3) + 1 is row 9, its lower end is 360 and the
        // bar goes to 60. The clamp stops at the last row, and `max` keeps the bar from moving
        // back up.
        const LTCFileRowView* row = views_[clamp(std::floor(viewport.bottom() / rowHeight_) + 1)];
        bar->setValue(std::max(bar->value(), row->geometry().bottom() + 1 - area_.viewport()->height()));
    } else if (dragNow_.y() < viewport.top() + scrollZone) {
        // The same upward: from scroll 60 the row at the edge is 1, so row 0 is brought to the
        // top.
        const LTCFileRowView* row = views_[clamp(std::floor(viewport.top() / rowHeight_) - 1)];
        bar->setValue(std::min(bar->value(), row->geometry().top()));
    }
    // The pointer stays where it is on the screen while the rows move under it.
    if (bar->value() != before) {
        // If the bar moved from 0 to 60, a pointer at height 290 is now over content at 350.
        dragNow_.ry() += bar->value() - before;
        QTimer::singleShot(0, this, &LTCFileRows::updateMarquee);
    }
}

void LTCFileRows::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const LTCFileRowView* view : views_) {
        // Spans the full width, side margins included. It is painted on the parent, so the cells
        // lie over the highlight.
        const QRect row(0, view->y(), width(), view->height());
        if (selection_.ids().contains(view->id())) painter.fillRect(row, withAlpha(Palette::text, 0.12));
        painter.fillRect(QRect(0, row.bottom(), width(), 1), withAlpha(Palette::line, 0.6));
    }
}

void LTCFileRows::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The layer is not in the layout, so it has to be sized by hand.
    marqueeLayer_->setGeometry(rect());
}

}  // namespace tickwell
