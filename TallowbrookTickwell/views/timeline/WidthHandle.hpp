#pragma once

#include <QWidget>

namespace tickwell {

class TimelineViewModel;

// The clear 7-point strip over a divider of the names column: dragging it sets the column's
// width (150...400 points, stored at every move), a double click puts back the normal 200. The
// owner places it centred on its divider. Main thread.
class WidthHandle : public QWidget {
    Q_OBJECT

public:
    static constexpr int stripWidth = 7;

    explicit WidthHandle(TimelineViewModel& model, QWidget* parent);

    // Centres the strip on the 1-point divider whose left edge is at `dividerX`.
    void place(int dividerX, int height);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TimelineViewModel& model_;
    double pressX_ = 0;
    bool dragging_ = false;
};

}  // namespace tickwell
