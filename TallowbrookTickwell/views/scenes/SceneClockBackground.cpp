#include "views/scenes/SceneClockBackground.hpp"

#include <QPaintEvent>
#include <QPainter>

#include "app/controller/Controller.hpp"
#include "views/common/ClockDisplay.hpp"
#include "views/common/Palette.hpp"

namespace tickwell {

SceneClockBackground::SceneClockBackground(Controller& controller, LiveClock& live, QWidget* parent)
    : QWidget(parent), c_(controller), live_(live), color_(Palette::panel) {
    connect(&c_, &Controller::changed, this, [this](Controller::Groups groups) {
        if (groups.testFlag(Controller::Group::sceneRecall)) refresh();
    });
    connect(&live_, &LiveClock::changed, this, [this](LiveClock::Groups groups) {
        if (groups.testFlag(LiveClock::Group::clock)) refresh();
    });
    refresh();
}

void SceneClockBackground::refresh() {
    const QColor color = clockBackground(ClockDisplay::look(live_.snapshot(), c_.sceneRecallState()));
    if (color == color_) return;
    color_ = color;
    update();
}

void SceneClockBackground::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), color_);
}

}  // namespace tickwell
