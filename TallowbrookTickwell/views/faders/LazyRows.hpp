#pragma once

#include <QAbstractScrollArea>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class QPropertyAnimation;

namespace tickwell {

// A vertical list of rows of one height whose widgets exist only while they are in view: a list
// of thousands of rows costs the rows on screen. A row is known by its key; a row whose key
// stays gets the new state through `update` rather than a new widget, and a row that holds the
// focus outlives its scrolling out of view, so a field being edited keeps its text. Main thread.
class LazyRows : public QAbstractScrollArea {
    Q_OBJECT

public:
    struct Source {
        std::function<QWidget*(std::size_t row)> make;
        std::function<void(QWidget& widget, std::size_t row)> update;
    };

    LazyRows(int rowHeight, int leftMargin, int rightMargin, Source source, QWidget* parent = nullptr);

    // The rows' keys changed, or their state: rows in view are made or updated.
    void setKeys(std::vector<std::string> keys);
    std::size_t count() const { return keys_.size(); }

    // The widget of the row with `key` while it exists.
    QWidget* widget(const std::string& key) const;
    // Scrolls, eased over 0.2 s, so that the row stands in the vertical centre.
    void centreOn(const std::string& key);
    int rowHeight() const { return rowHeight_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void placeRows();

    int rowHeight_;
    int leftMargin_;
    int rightMargin_;
    Source source_;
    std::vector<std::string> keys_;
    std::unordered_map<std::string, std::size_t> rows_;
    std::unordered_map<std::string, QWidget*> widgets_;
    QPropertyAnimation* scroll_;
};

}  // namespace tickwell
