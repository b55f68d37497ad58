#pragma once

#include <QAbstractButton>
#include <functional>

#include "faders/FaderTrack.hpp"

#include "views/timeline/TimelinePopover.hpp"

namespace tickwell {

class FaderChoiceList;
class TimelineModel;

// "Add fader" under the lane names and in the empty timeline's hint: opens the fader picker
// (pans and sends too, without the strips that have a lane), and a chosen strip gets a lane.
// Main thread.
class AddFaderButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit AddFaderButton(TimelineModel& model, QWidget* parent = nullptr);

    void openPicker();
    // The add-fader picker: every strip, pan and send without a lane; `choose` gets the one picked.
    static FaderChoiceList* makePicker(TimelineModel& model, std::function<void(const FaderTrack&)> choose);
    // The picker while it is open.
    FaderChoiceList* picker() const;
    TimelinePopover& popover() { return popover_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TimelineModel& model_;
    TimelinePopover popover_;
};

}  // namespace tickwell
