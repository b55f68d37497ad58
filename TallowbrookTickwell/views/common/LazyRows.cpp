/*
 * Maps row keys to live widgets and lays them out again on every scroll, resize or change of keys.
 * setKeys rebuilds the row index and the tops, drops the widgets of removed keys, sets the scroll
 * range and ends in placeRows, which passes widgets from leaving rows to arriving ones and
 * positions all that live. Each key in widgets_ must also be in rows_, because placeRows looks it
 * up with at(), which throws on a missing key.
 */
#include "views/common/LazyRows.hpp"

#include <QApplication>
#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <algorithm>

namespace tickwell {

LazyRows::LazyRows(int rowHeight, int leftMargin, int rightMargin, Source source, QWidget* parent)
    : QAbstractScrollArea(parent),
      rowHeight_(rowHeight),
      leftMargin_(leftMargin),
      rightMargin_(rightMargin),
      source_(std::move(source)),
      tops_{0},
      scroll_(new QPropertyAnimation(verticalScrollBar(), "value", this)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    scroll_->setEasingCurve(QEasingCurve::OutCubic);
    verticalScrollBar()->setSingleStep(rowHeight_);
}

void LazyRows::setKeys(std::vector<std::string> keys) {
    keys_ = std::move(keys);
    rows_.clear();
    tops_.assign(1, 0);
    tops_.reserve(keys_.size() + 1);
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        // Keys must be unique: emplace keeps the first row of a repeated key, and both rows would
        // share one widget.
        rows_.emplace(keys_[i], i);
        // Row i spans tops_[i] to tops_[i + 1]: heights 20, 30 and 20 give 0, 20, 50, 70.
        tops_.push_back(tops_.back() + (source_.height ? source_.height(i) : rowHeight_));
    }
    // This must come before setRange: a changed range can move the scroll bar and so run placeRows
    // at once, which would look up keys that are gone from rows_.
    for (auto it = widgets_.begin(); it != widgets_.end();) {
        if (rows_.contains(it->first)) {
            ++it;
        } else {
            QWidget* widget = it->second;
            it = widgets_.erase(it);
            release(widget);
        }
    }
    setRange();
    // Rows that stay get their new state even when out of view: one may hold the focus.
    for (const auto& [key, widget] : widgets_) source_.update(*widget, rows_.at(key));
    placeRows();
}

void LazyRows::setMinimumRowsWidth(int width) {
    minimumRowsWidth_ = width;
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setSingleStep(rowHeight_);
    setRange();
    placeRows();
}

int LazyRows::rowsWidth() const { return std::max(viewport()->width(), minimumRowsWidth_); }

QWidget* LazyRows::widget(const std::string& key) const {
    const auto it = widgets_.find(key);
    return it == widgets_.end() ? nullptr : it->second;
}

void LazyRows::centreOn(const std::string& key, int ms) {
    const auto it = rows_.find(key);
    if (it == rows_.end()) return;
    const int centre = (tops_[it->second] + tops_[it->second + 1]) / 2;
    QScrollBar* bar = verticalScrollBar();
    // A row from 400 to 440 in a view 200 high gives 420 - 100 = 320. The clamp lets rows near
    // either end stop short of the centre.
    const int target = std::clamp(centre - viewport()->height() / 2, bar->minimum(), bar->maximum());
    scroll_->stop();
    scroll_->setDuration(ms);
    scroll_->setStartValue(bar->value());
    scroll_->setEndValue(target);
    scroll_->start();
}

void LazyRows::ensureVisible(const std::string& key) {
    const auto it = rows_.find(key);
    if (it == rows_.end()) return;
    QScrollBar* bar = verticalScrollBar();
    // An eased scroll still running would carry the row out of view again.
    scroll_->stop();
    const int top = tops_[it->second];
    const int bottom = tops_[it->second + 1];
    if (top < bar->value()) {
        bar->setValue(top);
    } else if (bottom > bar->value() + viewport()->height()) {
        bar->setValue(bottom - viewport()->height());
    }
    // When the bar did not move, no scroll event came to place the rows, so they are placed here
    // in any case.
    placeRows();
}

void LazyRows::setShift(std::optional<std::string> key, int dy) {
    if (key == shifted_ && dy == shift_) return;
    shifted_ = std::move(key);
    shift_ = shifted_ ? dy : 0;
    placeRows();
}

void LazyRows::release(QWidget* widget) {
    // Without rebind a widget cannot serve another row, so keeping it would be of no use.
    if (!source_.rebind) {
        delete widget;
        return;
    }
    widget->hide();
    spare_.push_back(widget);
}

void LazyRows::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    setRange();
    placeRows();
}

// The distances are not needed, as placeRows works from the bars' present values.
void LazyRows::scrollContentsBy(int, int) { placeRows(); }

void LazyRows::setRange() {
    // The floor of 0 keeps a list shorter than the view from scrolling.
    verticalScrollBar()->setRange(0, std::max(0, tops_.back() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setRange(0, std::max(0, minimumRowsWidth_ - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void LazyRows::placeRows() {
    const int top = verticalScrollBar()->value();
    const int height = viewport()->height();
    const int left = leftMargin_ - horizontalScrollBar()->value();
    const int width = rowsWidth() - leftMargin_ - rightMargin_;
    // The rows that reach into [top, top + height).
    const auto firstTop = std::upper_bound(tops_.begin(), tops_.end() - 1, top);
    // With tops 0, 20, 50, 70, a top of 25 and a height of 30, the first top above 25 is at index
    // 2, so first is 1; no row starts at 55 or later, so last is 3. An empty list gives 0 for
    // both.
    const std::size_t first = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, firstTop - tops_.begin() - 1));
    const auto lastTop = std::lower_bound(tops_.begin(), tops_.end() - 1, top + height);
    const std::size_t last = std::min(keys_.size(), static_cast<std::size_t>(lastTop - tops_.begin()));
    const QWidget* focus = QApplication::focusWidget();
    // Widgets of rows leaving the view go first to the rows coming in, still shown: hiding and
    // showing a row's many children costs more than giving them another row's texts.
    std::vector<QWidget*> leaving;
    for (auto it = widgets_.begin(); it != widgets_.end();) {
        const std::size_t row = rows_.at(it->first);
        const bool inView = row >= first && row < last;
        // The shifted row keeps its widget too, since its offset may show it in view while its own
        // place lies outside.
        if (inView || it->first == shifted_ || (focus && it->second->isAncestorOf(focus))) {
            ++it;
        } else {
            leaving.push_back(it->second);
            it = widgets_.erase(it);
        }
    }
    if (!source_.rebind) {
        for (QWidget* widget : leaving) release(widget);
        leaving.clear();
    }
    for (std::size_t row = first; row < last; ++row) {
        // The lookup adds a null entry for a row without a widget, and one of the branches below
        // must fill it before the final loop uses it.
        QWidget*& widget = widgets_[keys_[row]];
        if (widget) continue;
        if (!leaving.empty()) {
            widget = leaving.back();
            leaving.pop_back();
            source_.rebind(*widget, row);
        } else if (!spare_.empty()) {
            widget = spare_.back();
            spare_.pop_back();
            source_.rebind(*widget, row);
        } else {
            widget = source_.make(row);
            // The viewport clips the row to the visible area and, as its parent, deletes it in the
            // end. Setting a parent hides a widget, hence the show() below.
            widget->setParent(viewport());
        }
        source_.update(*widget, row);
        widget->show();
    }
    for (QWidget* widget : leaving) release(widget);
    // This covers the widgets held outside the view as well, so they move along with the scroll. A
    // row at 50 with the view at 25 gets y = 25, or 33 with a shift of 8.
    for (const auto& [key, widget] : widgets_) {
        const std::size_t row = rows_.at(key);
        const int y = tops_[row] - top + (key == shifted_ ? shift_ : 0);
        widget->setGeometry(left, y, width, tops_[row + 1] - tops_[row]);
        if (key == shifted_) widget->raise();
    }
}

}  // namespace tickwell
