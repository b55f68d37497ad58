/*
 * Shows a long list through a few widgets, held in a map by row key beside a second map from key
 * to row index. New keys, a resize or a scroll all end in `placeRows`, which deletes widgets that
 * left the view, makes those that entered it and positions the rest. The scroll bar's value is the
 * one source of the scroll position, so the eased scrolling only animates that value. `Source`
 * supplies the widgets and fills them by row index.
 */
#include "views/faders/LazyRows.hpp"

#include <QApplication>
#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <algorithm>

namespace tickwell {

namespace {

constexpr int easeMs = 200;

}  // namespace

// The row height must be above zero, since `placeRows` divides by it.
LazyRows::LazyRows(int rowHeight, int leftMargin, int rightMargin, Source source, QWidget* parent)
    : QAbstractScrollArea(parent),
      rowHeight_(rowHeight),
      leftMargin_(leftMargin),
      rightMargin_(rightMargin),
      source_(std::move(source)),
      scroll_(new QPropertyAnimation(verticalScrollBar(), "value", this)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    scroll_->setDuration(easeMs);
    scroll_->setEasingCurve(QEasingCurve::OutCubic);
    verticalScrollBar()->setSingleStep(rowHeight_);
}

// Keys have to be unique: `emplace` keeps the first index of a repeated key, so its later row
// would stay blank.
void LazyRows::setKeys(std::vector<std::string> keys) {
    keys_ = std::move(keys);
    rows_.clear();
    for (std::size_t i = 0; i < keys_.size(); ++i) rows_.emplace(keys_[i], i);
    // Widgets of vanished keys go before the range is set. A smaller range can move the bar's
    // value, which calls `placeRows` at once, and its `rows_.at` throws for a key that is no
    // longer listed.
    for (auto it = widgets_.begin(); it != widgets_.end();) {
        if (rows_.contains(it->first)) {
            ++it;
        } else {
            delete it->second;
            it = widgets_.erase(it);
        }
    }
    const int total = static_cast<int>(keys_.size()) * rowHeight_;
    // The bar counts pixels: 100 rows of 34 in a viewport of 400 give 3400 - 400 = 3000 as the
    // maximum. A list shorter than the viewport gives 0, not a negative range.
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    // Rows that stay get their new state even when out of view: one may hold the focus.
    for (const auto& [key, widget] : widgets_) source_.update(*widget, rows_.at(key));
    // Needed even if the bar did not move, as new keys may stand at the same scroll position.
    placeRows();
}

QWidget* LazyRows::widget(const std::string& key) const {
    const auto it = widgets_.find(key);
    return it == widgets_.end() ? nullptr : it->second;
}

void LazyRows::centreOn(const std::string& key) {
    const auto it = rows_.find(key);
    if (it == rows_.end()) return;
    const int centre = static_cast<int>(it->second) * rowHeight_ + rowHeight_ / 2;
    QScrollBar* bar = verticalScrollBar();
    // Row 50 of height 34 has its centre at 1717, so a viewport of 400 scrolls to 1517. Rows near
    // either end are held to the bar's range and stand off centre.
    const int target = std::clamp(centre - viewport()->height() / 2, bar->minimum(), bar->maximum());
    // A running animation is stopped first and the new one starts from the bar's present value, so
    // a quick second call turns smoothly to its new target.
    scroll_->stop();
    scroll_->setStartValue(bar->value());
    scroll_->setEndValue(target);
    scroll_->start();
}

void LazyRows::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const int total = static_cast<int>(keys_.size()) * rowHeight_;
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    placeRows();
}

// The distances are ignored, because positions are worked out afresh from the bar's value.
void LazyRows::scrollContentsBy(int, int) { placeRows(); }

void LazyRows::placeRows() {
    const int top = verticalScrollBar()->value();
    const int height = viewport()->height();
    const int width = viewport()->width() - leftMargin_ - rightMargin_;
    const std::size_t first = static_cast<std::size_t>(std::max(0, top / rowHeight_));
    // One past the last row in view. With top 100, height 400 and rows of 34, `first` is 2 and
    // `last` is 500 / 34 + 1 = 15, so rows 2 to 14 get widgets, the partly visible ones included.
    const std::size_t last = std::min(keys_.size(), static_cast<std::size_t>((top + height) / rowHeight_ + 1));
    const QWidget* focus = QApplication::focusWidget();
    for (auto it = widgets_.begin(); it != widgets_.end();) {
        const std::size_t row = rows_.at(it->first);
        const bool inView = row >= first && row < last;
        if (inView || (focus && it->second->isAncestorOf(focus))) {
            ++it;
        } else {
            delete it->second;
            it = widgets_.erase(it);
        }
    }
    for (std::size_t row = first; row < last; ++row) {
        // A reference into the map: a missing key gets a null entry here, which the new widget
        // then fills.
        QWidget*& widget = widgets_[keys_[row]];
        if (!widget) {
            widget = source_.make(row);
            widget->setParent(viewport());
            source_.update(*widget, row);
            // A child added to a parent that is already visible stays hidden until it is shown; it
            // is updated first, so it never appears with old content.
            widget->show();
        }
    }
    // Covers a focused row kept outside the view too; it gets its true position and is clipped by
    // the viewport.
    for (const auto& [key, widget] : widgets_) {
        const int y = static_cast<int>(rows_.at(key)) * rowHeight_ - top;
        widget->setGeometry(leftMargin_, y, width, rowHeight_);
    }
}

}  // namespace tickwell
