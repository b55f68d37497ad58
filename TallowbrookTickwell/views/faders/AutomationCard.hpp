#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace tickwell {

struct ConsoleState;
class FaderAutomation;
class FaderModeButton;
class StatusLine;
class TabButton;

// The Faders tab's switch board: automation off and on, Touch or Latch, the console mute group
// that pauses playback, the PAUSED badge, the link's state, the help for the mode and what the
// engine has to say (hand moves counted, its notice, faders taken over by hand). The link's state
// ends the row of switches while it fits there whole, else it stands on a line of its own under
// them. Outlined in amber while automation is on. Main thread.
class AutomationCard : public QWidget {
    Q_OBJECT

public:
    explicit AutomationCard(FaderAutomation& faders, const ConsoleState& console, QWidget* parent = nullptr);

    FaderModeButton& offButton() { return *off_; }
    FaderModeButton& onButton() { return *on_; }
    TabButton& touchButton() { return *touch_; }
    TabButton& latchButton() { return *latch_; }
    QToolButton& pauseMenu() { return *pause_; }
    QLabel& pausedBadge() { return *paused_; }
    StatusLine& status() { return *status_; }
    QLabel& help() { return *help_; }
    QLabel& writeRows() { return *writeRows_; }
    QLabel& notice() { return *notice_; }
    QLabel& takeovers() { return *takeovers_; }
    QColor border() const;

    // Stores the pause group and shows it.
    void choosePauseGroup(int group);

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void fillPauseMenu();
    // Puts the status line at the end of the mode row or under it, by the room there is.
    void placeStatus();

    FaderAutomation& faders_;
    const ConsoleState& console_;
    QLabel* title_;
    FaderModeButton* off_;
    FaderModeButton* on_;
    TabButton* touch_;
    TabButton* latch_;
    QToolButton* pause_;
    QLabel* paused_;
    StatusLine* status_;
    QHBoxLayout* modes_;
    QHBoxLayout* statusRow_;
    QLabel* help_;
    QLabel* writeRows_;
    QLabel* notice_;
    QLabel* takeovers_;
};

}  // namespace tickwell
