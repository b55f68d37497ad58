#pragma once

#include <QWidget>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "views/timeline/TimelinePopover.hpp"

class QAbstractButton;
class QVBoxLayout;

namespace tickwell {

class TimelineModel;

// The bar above the lanes while channels are hidden: their count, which opens the list of
// hidden channels with their point counts, to show them again one by one or all at once (each
// an undo step). The frame shows it only while a channel is hidden. Main thread.
class HiddenChannelsBar : public QWidget {
    Q_OBJECT

public:
    explicit HiddenChannelsBar(TimelineModel& model, QWidget* parent = nullptr);

    QAbstractButton& countButton() { return *count_; }
    void openList();
    // The list while it is open.
    QWidget* list() const;
    TimelinePopover& popover() { return popover_; }

    // Follows the setup's hidden list.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeList(const std::vector<FaderTrack>& hidden);
    void fillRows(QVBoxLayout& rows, const std::vector<FaderTrack>& hidden);

    TimelineModel& model_;
    QAbstractButton* count_;
    TimelinePopover popover_;
    std::vector<FaderTrack> shown_;  // the hidden list the open list shows
};

}  // namespace tickwell
