#pragma once

#include <QWidget>

class QLabel;

namespace tickwell {

class ClockSignalLine;
class FastClockText;
class InputsOutputs;
class LiveClock;
class ScenesAndConsole;

// The large clock at the top of the Clock tab: the incoming time code, the signal line under it
// and, on a first start with nothing set up, the four steps that make the system work. The
// panel turns dark red with a red clock when time code was lost while the scenes are armed, and
// dark amber while flywheeling. Main thread.
class ClockCard : public QWidget {
    Q_OBJECT

public:
    ClockCard(InputsOutputs& io, const ScenesAndConsole& scenes, LiveClock& live, QWidget* parent = nullptr);

    FastClockText& clock() { return *clock_; }
    ClockSignalLine& signalLine() { return *signal_; }
    QLabel& hint() { return *hint_; }
    QColor background() const { return background_; }

    // The hint keeps its lines; the clock gives up height first.
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    InputsOutputs& io_;
    const ScenesAndConsole& scenes_;
    LiveClock& live_;
    FastClockText* clock_;
    ClockSignalLine* signal_;
    QLabel* hint_;
    QColor background_;
};

}  // namespace tickwell
