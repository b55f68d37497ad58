/*
 * Drives the inherited clock text from the live snapshot: the text comes from its time code and
 * rate, the colour from the snapshot together with the recall state's two arming flags. Clock and
 * sceneRecall changes both end in refresh(), which reads the current state afresh and needs
 * nothing from the signal.
 */
#include "views/scenes/SceneClockText.hpp"

#include "app/controller/ScenesAndConsole.hpp"
#include "audio/LiveClock.hpp"
#include "views/common/ClockTexts.hpp"

namespace tickwell {

namespace {

constexpr qreal minScale = 0.5;

}  // namespace

SceneClockText::SceneClockText(ScenesAndConsole& scenes, LiveClock& live, int size, QWidget* parent)
    : FastClockText(size, minScale, parent), scenes_(scenes), live_(live) {
    connect(&scenes_, &ScenesAndConsole::changed, this, [this](StateGroups groups) {
        if (groups.testFlag(StateGroup::sceneRecall)) refresh();
    });
    connect(&live_, &LiveClock::changed, this, [this](LiveClock::Groups groups) {
        if (groups.testFlag(LiveClock::Group::clock)) refresh();
    });
    // Shows the current time code at once instead of waiting for the first change.
    refresh();
}

void SceneClockText::refresh() {
    const EngineSnapshot& snapshot = live_.snapshot();
    const SceneRecallState& recall = scenes_.sceneRecallState();
    setText(ClockTexts::clockText(snapshot.tc, snapshot.rate));
    setColor(ClockTexts::clockColor(ClockTexts::look(snapshot, recall.scenesArmed, recall.codeSeenSinceArm)));
}

}  // namespace tickwell
