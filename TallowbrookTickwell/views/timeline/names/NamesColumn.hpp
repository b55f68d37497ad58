#pragma once

#include <QPointer>
#include <QWidget>
#include <unordered_map>
#include <vector>

#include "app/controller/StateGroup.hpp"
#include "faders/FaderTrack.hpp"
#include "views/timeline/TimelineTypes.hpp"

namespace tickwell {

class LaneNameRow;
class MuteRowCard;
class SendPickerPopup;
class TimelineMenus;
class TimelineModel;

// The lane names column at the left of the fader timeline: one row per lane, each exactly as tall
// as its lane and at the lane's own y, so the column and the lanes area scroll together as one.
// Clicks and drags on it select lanes and size them (the rows pass their presses on to it); the
// rows carry the lane's buttons, menus and drops. It keeps no state of its own: `refresh()` makes
// it show the view state and the Controller as they are, and it runs whenever either changed what
// the column shows. Main thread.
class NamesColumn : public QWidget {
    Q_OBJECT

public:
    NamesColumn(TimelineModel& timeline, TimelineMenus& menus, QWidget* parent = nullptr);
    ~NamesColumn() override;

    // Rows made, moved, changed or dropped to match the lanes; idempotent.
    void refresh();

    LaneNameRow* row(const FaderTrack& track) const;
    MuteRowCard* muteCard(const FaderTrack& track) const;
    SendPickerPopup* picker() const;
    void openPicker(const FaderTrack& channel, QWidget& anchor);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Strip {
        QPointer<MuteRowCard> card;
        double height = 0;
        std::size_t onCount = 0;
        bool estonian = false;
    };
    void modelChanged(StateGroups groups);
    void hover(double y);
    // The gesture's events, in the column's points.
    void dragged(QPointF at);
    std::vector<LaneBand> layout() const;

    TimelineModel& timeline_;
    TimelineMenus& menus_;
    std::unordered_map<FaderTrack, LaneNameRow*> rows_;
    std::unordered_map<FaderTrack, Strip> strips_;
    QPointer<SendPickerPopup> picker_;
    std::optional<ViewPoint> pressAt_;
};

}  // namespace tickwell
