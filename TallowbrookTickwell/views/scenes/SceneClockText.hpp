#pragma once

#include "views/common/FastClockText.hpp"

namespace tickwell {

class Controller;
class LiveClock;

// The clock in the Scenes tab's clock panel: the incoming time code, coloured by the clock's
// look (red when code was lost while the scenes are armed). Main thread.
class SceneClockText : public FastClockText {
    Q_OBJECT

public:
    // `size`: the font size the Scenes tab's header gives it.
    SceneClockText(Controller& controller, LiveClock& live, int size, QWidget* parent = nullptr);

private:
    void refresh();

    Controller& c_;
    LiveClock& live_;
};

}  // namespace tickwell
