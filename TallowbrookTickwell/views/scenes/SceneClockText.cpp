#include "views/scenes/SceneClockText.hpp"

#include "app/controller/Controller.hpp"
#include "views/common/ClockTexts.hpp"

namespace tickwell {

namespace {

constexpr qreal minScale = 0.5;

}  // namespace

SceneClockText::SceneClockText(Controller& controller, LiveClock& live, int size, QWidget* parent)
    : FastClockText(size, minScale, parent), c_(controller), live_(live) {
    connect(&c_, &Controller::changed, this, [this](Controller::Groups groups) {
        if (groups.testFlag(Controller::Group::sceneRecall)) refresh();
    });
    connect(&live_, &LiveClock::changed, this, [this](LiveClock::Groups groups) {
        if (groups.testFlag(LiveClock::Group::clock)) refresh();
    });
    refresh();
}

void SceneClockText::refresh() {
    const EngineSnapshot& snapshot = live_.snapshot();
    const SceneRecallState& recall = c_.sceneRecallState();
    setText(ClockTexts::clockText(snapshot.tc, snapshot.rate));
    setColor(ClockTexts::clockColor(ClockTexts::look(snapshot, recall.scenesArmed, recall.codeSeenSinceArm)));
}

}  // namespace tickwell
