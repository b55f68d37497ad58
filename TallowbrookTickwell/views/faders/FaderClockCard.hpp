#pragma once

#include <QColor>
#include <QWidget>

class QPushButton;

namespace tickwell {

class ClockSignalLine;
class FaderAutomation;
class FastClockText;
class InputsOutputs;
class LiveClock;
struct SceneRecallState;

// The Faders tab's clock: the running time code, the signal line and the red STOP that halts
// every fader move and switches automation off. STOP keeps its place while automation is off,
// invisible and dead. The panel takes the colours of the scene clock. Main thread.
class FaderClockCard : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 280;

    FaderClockCard(FaderAutomation& faders, InputsOutputs& io, const SceneRecallState& sceneRecall, LiveClock& live,
                   QWidget* parent = nullptr);

    FastClockText& clock() { return *clock_; }
    ClockSignalLine& signalLine() { return *signal_; }
    QPushButton& stopButton() { return *stop_; }
    QColor background() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshClock();
    void refreshStop();

    FaderAutomation& faders_;
    const SceneRecallState& sceneRecall_;
    LiveClock& live_;
    FastClockText* clock_;
    ClockSignalLine* signal_;
    QPushButton* stop_;
    QColor background_;
};

}  // namespace tickwell
