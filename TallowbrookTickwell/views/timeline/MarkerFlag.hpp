#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

#include "faders/TimeMarker.hpp"

namespace tickwell {

// One marker's flag in the markers lane: a 2-point stripe and the name on the marker's colour,
// 20 points high and at most 140 wide. Its gestures go to the lane: a drag of 3 points or more
// moves the marker (measured in the lane's coordinates, so the moving flag does not disturb
// them), a double click renames it, a right click opens its menu. Main thread.
class MarkerFlag : public QWidget {
    Q_OBJECT

public:
    static constexpr int height = 20;
    static constexpr int maxWidth = 140;

    explicit MarkerFlag(const TimeMarker& marker, QWidget* parent = nullptr);

    const TimeMarker& marker() const { return marker_; }
    void setMarker(const TimeMarker& marker);
    QColor colour() const;
    // The name as drawn: a blank for an empty name, cut at the flag's width.
    QString shownName() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // The pointer moved `dx` points (in the lane) since the press that began the drag.
    void dragged(double dx);
    void dragEnded();
    void renameAsked();
    void menuAsked(const QPoint& globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString name() const;

    TimeMarker marker_;
    std::optional<QPointF> pressAt_;  // in the lane's coordinates
    bool dragging_ = false;
};

}  // namespace tickwell
