#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>
#include <set>
#include <vector>

#include "app/LTCFileMaker.hpp"
#include "views/ltcfiles/LTCFileSelection.hpp"

class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace tickwell {

class LTCFileRowView;

// The stack of the LTC Files table's rows inside its scroll area, with the selection: a click
// selects (Shift and Ctrl extend), a drag from any place that is not a control draws a marquee
// that selects the rows it spans and scrolls the area while the pointer is at its top or bottom
// edge. The empty area below the last row belongs to the stack. Main thread.
class LTCFileRows : public QWidget {
    Q_OBJECT

public:
    LTCFileRows(LTCFileMaker& maker, QScrollArea& area, QWidget* parent = nullptr);

    LTCFileSelection& selection() { return selection_; }
    const std::vector<LTCFileRowView*>& rowViews() const { return views_; }
    std::vector<UUID> ids() const;
    double rowHeight() const { return rowHeight_; }
    const std::optional<QRect>& marqueeRect() const { return marquee_; }
    // The cell that has the keyboard focus, if any.
    const class LTCFileCell* focusedCell() const;

    // Rebuilds the rows when the list changed, else shows the maker's values.
    void refresh();
    // Ends a drag that is going on (the tab is hidden).
    void endDrag();

Q_SIGNALS:
    void selectionChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class MarqueeLayer;

    void rebuild();
    void updateMarquee();
    void autoScroll();
    void moveFocus(std::size_t from, LTCFileMaker::Column column, int step, bool mayLeave);

    LTCFileMaker& m_;
    QScrollArea& area_;
    QVBoxLayout* stack_;
    std::vector<LTCFileRowView*> views_;
    LTCFileSelection selection_;
    double rowHeight_ = 32;
    std::optional<QPoint> dragStart_;
    QPoint dragNow_;
    std::optional<QRect> marquee_;
    // Over the rows, so that the marquee is drawn over their cells.
    MarqueeLayer* marqueeLayer_;
    QTimer* scrollTimer_;
};

}  // namespace tickwell
