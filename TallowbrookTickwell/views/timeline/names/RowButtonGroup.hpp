#pragma once

#include <QWidget>
#include <functional>

#include "views/timeline/names/NameRowModel.hpp"

namespace tickwell {

class LanesBadge;
class TimelineMenus;
class TimelineModel;

// The buttons of a lane row, left to right: the Lanes badge of a channel row (or the "−" box of
// a pan or send row), R, W and, while the strip is held by hand, HAND. Made from the row's model;
// the row makes a new group when the model changes. Main thread.
class RowButtonGroup : public QWidget {
    Q_OBJECT

public:
    // `openPicker` is asked to open the channel's send picker beside the badge.
    RowButtonGroup(const NameRowModel& model, TimelineModel& timeline, TimelineMenus& menus,
                   std::function<void(const FaderTrack&, QWidget& badge)> openPicker, QWidget* parent = nullptr);

    LanesBadge* badge() const { return badge_; }

private:
    LanesBadge* badge_ = nullptr;
};

}  // namespace tickwell
