#pragma once

#include <QWidget>

class QLabel;

namespace tickwell {

class AddFaderButton;
class TimelineModel;

// What the timeline shows under its header while no strip has a lane: how to begin, and the
// Add fader button. Main thread.
class EmptyTimelineHint : public QWidget {
    Q_OBJECT

public:
    explicit EmptyTimelineHint(TimelineModel& model, QWidget* parent = nullptr);

    QLabel& text() { return *text_; }
    AddFaderButton& addFaderButton() { return *button_; }

private:
    TimelineModel& model_;
    QLabel* text_;
    AddFaderButton* button_;
};

}  // namespace tickwell
