#pragma once

#include <QWidget>

class QLabel;

namespace tickwell {

class ClockSignalLine;
class CompactLevel;
class ScenesAndConsole;
class FastClockText;
class InputsOutputs;
class StatusLine;

// The left panel of the Scenes tab's header: the scene clock, the input level, the signal line,
// what was last sent with how the console answered, and the console's current scene. Its
// background and clock colour say when code was lost while armed or the clock flywheels. The
// clock's size is set by the tab from its width. Main thread.
class SceneClockPanel : public QWidget {
    Q_OBJECT

public:
    SceneClockPanel(ScenesAndConsole& scenes, InputsOutputs& io, QWidget* parent = nullptr);

    void setClockSize(qreal size);
    FastClockText& clock() { return *clock_; }
    StatusLine& feedback() { return *feedback_; }
    QLabel& nothingSent() { return *nothingSent_; }
    QLabel& consoleLine() { return *console_; }
    QColor background() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshClock();
    void refreshLines();

    ScenesAndConsole& scenes_;
    InputsOutputs& io_;
    FastClockText* clock_;
    CompactLevel* level_;
    ClockSignalLine* signal_;
    StatusLine* feedback_;
    QLabel* nothingSent_;
    QLabel* console_;
    QColor background_;
};

}  // namespace tickwell
