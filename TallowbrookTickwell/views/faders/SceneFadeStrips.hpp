#pragma once

#include <QWidget>
#include <functional>
#include <unordered_set>
#include <vector>

#include "faders/FaderTrack.hpp"

namespace tickwell {

// The scene fade sheet's strips as painted rows: a check box, the label, "RS" for a Recall Safe
// strip and an amber dot for a strip whose level changes between scenes. A click on a row
// toggles it. Only exposed rows are drawn. Main thread.
class SceneFadeStrips : public QWidget {
    Q_OBJECT

public:
    struct Row {
        FaderTrack track;
        QString label;
        bool chosen = false;
        bool safe = false;
        bool changing = false;
        friend bool operator==(const Row&, const Row&) = default;
    };
    using Toggle = std::function<void(const FaderTrack& track, bool chosen)>;

    explicit SceneFadeStrips(Toggle toggle, QWidget* parent = nullptr);

    void setRows(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return rows_; }
    int rowHeight() const;
    // The rectangle of the row at `index`.
    QRect rowRect(std::size_t index) const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<std::size_t> rowAt(int y) const;
    QRect safeRect(const QRect& row, const Row& content) const;
    QRect changingRect(const QRect& row) const;

    Toggle toggle_;
    std::vector<Row> rows_;
};

}  // namespace tickwell
