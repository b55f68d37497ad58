/*
 * Fills a plain widget with one cached colour worked out from the live clock snapshot and the
 * scene recall state. Both change signals lead to refresh(), which recomputes the colour and
 * schedules a paint only when it differs. paintEvent() reads just the cached colour.
 */
#include "views/scenes/SceneClockBackground.hpp"

#include <QPaintEvent>
#include <QPainter>

#include "app/controller/ScenesAndConsole.hpp"
#include "audio/LiveClock.hpp"
#include "views/common/ClockDisplay.hpp"
#include "views/common/Palette.hpp"

namespace tickwell {

SceneClockBackground::SceneClockBackground(ScenesAndConsole& scenes, LiveClock& live, QWidget* parent)
    : QWidget(parent), scenes_(scenes), live_(live), color_(Palette::panel) {
    connect(&scenes_, &ScenesAndConsole::changed, this, [this](StateGroups groups) {
        if (groups.testFlag(StateGroup::sceneRecall)) refresh();
    });
    connect(&live_, &LiveClock::changed, this, [this](LiveClock::Groups groups) {
        if (groups.testFlag(LiveClock::Group::clock)) refresh();
    });
    // No signal has arrived yet, so this call replaces the initial panel colour with the one for
    // the current state.
    refresh();
}

void SceneClockBackground::refresh() {
    const QColor color = clockBackground(ClockDisplay::look(live_.snapshot(), scenes_.sceneRecallState()));
    if (color == color_) return;
    color_ = color;
    update();
}

void SceneClockBackground::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), color_);
}

}  // namespace tickwell
