#pragma once

#include <QWidget>

namespace tickwell {

class TimelineModel;

// The time ruler over the lanes: a labelled tick at readable spacing and the blue edit cursor. A
// click places the edit cursor; a drag of 2 points or more moves the window in time, the content
// following the pointer (following goes off). Main thread.
class TimelineRuler : public QWidget {
    Q_OBJECT

public:
    static constexpr int fixedHeight = 28;

    explicit TimelineRuler(TimelineModel& model, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TimelineModel& model_;
    double pressX_ = 0;
    bool dragged_ = false;
};

}  // namespace tickwell
