#pragma once

#include <QWidget>
#include <unordered_map>

#include "support/UUID.hpp"
#include "views/timeline/TimelinePopover.hpp"

class QLineEdit;

namespace tickwell {

class MarkerFlag;
class TimelineModel;

// The markers lane of the timeline's header: a flag per marker at its time, the hint while there
// is none, and the gestures on them: a double click on the lane adds a marker there and opens
// its name field, a flag is dragged in whole frames, renamed in a popover under it (every way of
// closing the popover keeps the typed name), and recoloured or deleted from its menu. The
// markers are the Controller's; the rename and the drag in progress are the timeline's view
// state. Main thread.
class MarkersLane : public QWidget {
    Q_OBJECT

public:
    explicit MarkersLane(TimelineModel& model, QWidget* parent = nullptr);

    // Opens the name field of the marker (as soon as its flag is on screen).
    void beginRename(const UUID& id);
    // Ends the rename in progress with the typed name.
    void commitRename();
    // The open name field, while there is one.
    QLineEdit* renameField() const { return field_; }

    // A double click at `x` in the lane.
    void addMarkerAt(double x);
    // The flag of a marker while it is built.
    MarkerFlag* flag(const UUID& id) const;
    bool showsHint() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void refresh();
    void dragMarker(const UUID& id, double dx);
    void openMenu(const UUID& id, const QPoint& at);
    void openRenamePopover();

    TimelineModel& model_;
    std::unordered_map<UUID, MarkerFlag*> flags_;
    TimelinePopover popover_;
    QLineEdit* field_ = nullptr;
};

}  // namespace tickwell
