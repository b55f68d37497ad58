#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>
#include <unordered_map>

#include "support/UUID.hpp"

class QFrame;
class QLineEdit;

namespace tickwell {

class Controller;
class MarkerFlag;

// The markers lane of the timeline's header: a flag per marker at its time, the hint while there
// is none, and the gestures on them: a double click on the lane adds a marker there and opens
// its name field, a flag is dragged in whole frames, renamed in a popover under it (every way of
// closing the popover keeps the typed name), and recoloured or deleted from its menu. The
// markers are the Controller's; the lane keeps only the gesture in progress. Main thread.
class MarkersLane : public QWidget {
    Q_OBJECT

public:
    static constexpr int height = 26;

    // The time window of the lanes area, in which the flags stand.
    struct Window {
        double viewStart = 0;
        double span = 30;
        double width = 600;
        int fps = 25;
        friend bool operator==(const Window&, const Window&) = default;
    };

    explicit MarkersLane(Controller& controller, QWidget* parent = nullptr);
    // An open name field keeps what was typed.
    ~MarkersLane() override;

    void setWindow(const Window& window);
    const Window& window() const { return window_; }

    // Opens the name field of the marker (as soon as its flag is on screen).
    void beginRename(const UUID& id);
    // Ends the rename in progress with the typed name.
    void commitRename();
    std::optional<UUID> renaming() const { return renaming_; }
    // The open name field, while there is one.
    QLineEdit* renameField() const { return field_; }

    // A double click at `x` in the lane.
    void addMarkerAt(double x);
    // The flag of a marker while it is built.
    MarkerFlag* flag(const UUID& id) const;
    bool showsHint() const;

Q_SIGNALS:
    // A marker is being dragged: the window stops following the time code.
    void followOff();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void refresh();
    void dragMarker(const UUID& id, double dx);
    void openMenu(const UUID& id, const QPoint& at);
    void openRenamePopover();

    Controller& c_;
    Window window_;
    std::unordered_map<UUID, MarkerFlag*> flags_;
    struct MarkerDrag {
        UUID id;
        double orig = 0;  // seconds, when the drag began
    };
    std::optional<MarkerDrag> markerDrag_;
    std::optional<UUID> renaming_;
    QPointer<QFrame> popover_;
    QPointer<QLineEdit> field_;
};

}  // namespace tickwell
