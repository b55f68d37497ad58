#pragma once

#include <QTimer>

#include "scenes/SceneCue.hpp"
#include "views/scenes/Banner.hpp"

namespace tickwell {

class ScenesAndConsole;

// A recall waits for its delay: the scene, the seconds left (drawn anew every 0.25 s from the
// due time on the scheduler's clock, so a late tick shows the right time at once) and a way not
// to call it. The ticks run exactly while the banner is shown: a window that is minimised and
// brought back shows the banner again, and the countdown with it. Main thread.
class DelayBanner : public Banner {
    Q_OBJECT

public:
    explicit DelayBanner(ScenesAndConsole& scenes, QWidget* parent = nullptr);

    // `due`: seconds on the scene scheduler's clock.
    void present(const SceneCue& cue, double due);
    QLabel& lead() { return *lead_; }
    QLabel& time() { return *time_; }
    QLabel& trail() { return *trail_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tick();

    QLabel* lead_;
    QLabel* time_;
    QLabel* trail_;
    QTimer timer_;
    double due_ = 0;
};

}  // namespace tickwell
