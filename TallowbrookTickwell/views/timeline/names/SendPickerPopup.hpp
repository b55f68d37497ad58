#pragma once

#include <QFrame>

#include "faders/FaderTrack.hpp"

class QVBoxLayout;

namespace tickwell {

class TimelineModel;

// The send picker of a channel, popped out beside its Lanes badge: a tick per sub-lane (the
// mute row, the pan row, each send row and each send's ON/OFF row), with dots for those holding
// automation. It follows every change of the automation while open and stays open across its own
// ticks, also those that ask first; a click elsewhere or Escape closes it, and closing it
// (however) clears the view's open picker. It is a window of its own rather than a Qt popup
// (PopoverCloser): a popup closes when the question's dialog takes the pointer. Main thread.
class SendPickerPopup : public QFrame {
    Q_OBJECT

public:
    static constexpr int pickerWidth = 300;
    static constexpr int maxListHeight = 420;

    // A tool window of the timeline's `window`.
    SendPickerPopup(TimelineModel& model, const FaderTrack& channel, QWidget& window);

    const FaderTrack& channel() const { return channel_; }
    // To the right of `anchor`, vertically centred on it, kept on its screen.
    void showBeside(const QWidget& anchor);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();

    TimelineModel& model_;
    FaderTrack channel_;
    QVBoxLayout* list_ = nullptr;
};

}  // namespace tickwell
