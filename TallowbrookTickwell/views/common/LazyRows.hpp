#pragma once

#include <QAbstractScrollArea>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QPropertyAnimation;

namespace tickwell {

// A vertical list of rows whose widgets exist only while they are in view: a list of thousands
// of rows costs the rows on screen. A row is known by its key; a row whose key stays gets the new
// state through `update` rather than a new widget, and a row that holds the focus outlives its
// scrolling out of view, so a field being edited keeps its text. Rows are `rowHeight` high
// unless the source gives each its own height. A source that can `rebind` a widget to another
// row gets the widgets of rows that left the view back for the rows that come into it (those
// left over wait hidden), which spares making, showing and first painting a widget during a
// scroll. Main thread.
class LazyRows : public QAbstractScrollArea {
    Q_OBJECT

public:
    struct Source {
        std::function<QWidget*(std::size_t row)> make;
        std::function<void(QWidget& widget, std::size_t row)> update;
        // Empty: every row is `rowHeight` high.
        std::function<int(std::size_t row)> height = {};
        // Makes the widget of another row, shown or hidden, the widget of `row`; empty: widgets
        // are not reused.
        std::function<void(QWidget& widget, std::size_t row)> rebind = {};
    };

    LazyRows(int rowHeight, int leftMargin, int rightMargin, Source source, QWidget* parent = nullptr);

    // The rows' keys changed, or their state or heights: rows in view are made or updated.
    void setKeys(std::vector<std::string> keys);
    // Rows are laid out at least `width` wide, margins included; a narrower view scrolls them
    // sideways rather than squeezing them.
    void setMinimumRowsWidth(int width);
    // The width the rows are laid out at, margins included.
    int rowsWidth() const;
    std::size_t count() const { return keys_.size(); }

    // The widget of the row with `key` while it exists.
    QWidget* widget(const std::string& key) const;
    // Scrolls, eased over `ms`, so that the row stands in the vertical centre.
    void centreOn(const std::string& key, int ms = 200);
    // Scrolls at once, ending an eased scroll, just far enough that the whole row is in view,
    // which makes its widget.
    void ensureVisible(const std::string& key);
    int rowHeight() const { return rowHeight_; }
    // The top of a row in the list, 0 for the first.
    int rowTop(std::size_t row) const { return tops_.at(row); }
    // The row with `key` is drawn `dy` points lower (higher when negative) and above the others;
    // none: every row in its place.
    void setShift(std::optional<std::string> key, int dy);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void setRange();
    void placeRows();
    // A widget whose row left the view or the list.
    void release(QWidget* widget);

    int rowHeight_;
    int leftMargin_;
    int rightMargin_;
    int minimumRowsWidth_ = 0;
    Source source_;
    std::vector<std::string> keys_;
    std::vector<int> tops_;  // one more than the rows: the last is the list's height
    std::unordered_map<std::string, std::size_t> rows_;
    std::unordered_map<std::string, QWidget*> widgets_;
    std::vector<QWidget*> spare_;  // hidden, waiting to be rebound
    std::optional<std::string> shifted_;
    int shift_ = 0;
    QPropertyAnimation* scroll_;
};

}  // namespace tickwell
