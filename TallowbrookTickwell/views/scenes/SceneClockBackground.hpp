#pragma once

#include <QColor>
#include <QWidget>

namespace tickwell {

class ScenesAndConsole;
class LiveClock;

// The background of the Scenes tab's clock panel: the whole widget in the clock look's colour
// (dark red when code was lost while armed, dark amber while flywheeling, else the panel
// colour), always the same look as `SceneClockText`. Its user clips it to the panel's shape and
// lays the panel's content over it. Repaints only when the colour changes. Main thread.
class SceneClockBackground : public QWidget {
    Q_OBJECT

public:
    SceneClockBackground(ScenesAndConsole& scenes, LiveClock& live, QWidget* parent = nullptr);

    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    ScenesAndConsole& scenes_;
    LiveClock& live_;
    QColor color_;
};

}  // namespace tickwell
