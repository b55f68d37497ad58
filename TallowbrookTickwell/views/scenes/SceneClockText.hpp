#pragma once

#include "views/common/FastClockText.hpp"

namespace tickwell {

class ScenesAndConsole;
class LiveClock;

// The clock in the Scenes tab's clock panel: the incoming time code, coloured by the clock's
// look (red when code was lost while the scenes are armed). Main thread.
class SceneClockText : public FastClockText {
    Q_OBJECT

public:
    // `size`: the font size the Scenes tab's header gives it.
    SceneClockText(ScenesAndConsole& scenes, LiveClock& live, int size, QWidget* parent = nullptr);

private:
    void refresh();

    ScenesAndConsole& scenes_;
    LiveClock& live_;
};

}  // namespace tickwell
