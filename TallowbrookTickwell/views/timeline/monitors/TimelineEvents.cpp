#include "views/timeline/monitors/TimelineEvents.hpp"

#include <QKeyEvent>

#include "app/controller/Controller.hpp"
#include "views/timeline/TimelineContext.hpp"
#include "views/timeline/TimelineSettings.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "views/timeline/keys/KeyEvents.hpp"
#include "views/timeline/keys/TimelineKeyTable.hpp"
#include "views/timeline/keys/TimelineKeys.hpp"
#include "views/timeline/monitors/TimelineModes.hpp"

namespace tickwell {

TimelineEvents::TimelineEvents(TimelineContext& context, TimelineKeys& keys, QObject* parent)
    : QObject(parent),
      context_(context),
      keys_(keys),
      showGeneration_(context.controller.sceneTableState().showGeneration) {
    connect(&context_.controller, &Controller::changed, this, [this](Controller::Groups groups) {
        if (!groups.testFlag(Controller::Group::sceneTable)) return;
        const std::int64_t generation = context_.controller.sceneTableState().showGeneration;
        if (generation == showGeneration_) return;
        showGeneration_ = generation;
        showGenerationChanged();
    });
}

void TimelineEvents::setUpOnAppear(const QWidget& shownIn) {
    TimelineViewState& state = context_.state;
    if (!state.fitted) {
        state.fitted = true;
        if (!context_.controller.automationState().faderPoints.empty()) {
            context_.fitToContent();
        } else if (const std::optional<double> engine = context_.engineTime()) {
            context_.setViewStart(*engine - leadIn);
        }
    }
    monitors_.install(shownIn, {
        .scrollOrMagnify = [this](const ScrollZoom::Event& event) { return scrollOrMagnify(event); },
        .letterKeyDown = [this](const QKeyEvent& event) { return letterKeyDown(event); },
        .flagsChanged = [this](bool down) { flagsChanged(down); },
    });
    context_.setViewStart(state.viewStart);
    context_.controller.addRowsForAutomatedTracks();
    context_.stateChanged();
}

void TimelineEvents::removeEventMonitors() { monitors_.remove(); }

bool TimelineEvents::scrollOrMagnify(const ScrollZoom::Event& event) {
    const TimelineViewState& state = context_.state;
    const ViewRect& frame = state.frameInWindow;
    const ScrollZoom::View place{.frameInWindow = {frame.x, frame.y, frame.width, frame.height},
                                 .labelWidth = context_.settings.labelWidth(),
                                 .width = state.width,
                                 .viewStart = state.viewStart,
                                 .span = state.span};
    const ScrollZoom::Outcome outcome = ScrollZoom::outcome(event, place);
    if (const auto* pan = std::get_if<ScrollZoom::Pan>(&outcome)) {
        context_.setViewStart(pan->viewStart);
    } else if (const auto* zoom = std::get_if<ScrollZoom::Zoom>(&outcome)) {
        context_.zoom(zoom->factor, zoom->around);
    } else {
        return false;
    }
    TimelineModes::setFollow(context_, false);
    context_.stateChanged();
    return true;
}

bool TimelineEvents::letterKeyDown(const QKeyEvent& event) {
    if (context_.state.focused || !KeyEvents::monitorMayTake(event)) return false;
    const std::string letter = TimelineKeyTable::lowerCased(KeyEvents::press(event).characters);
    if (!TimelineKeyTable::isCommandLetter(letter) || !keys_.handleLetter(letter)) return false;
    context_.stateChanged();
    return true;
}

void TimelineEvents::flagsChanged(bool ctrlDown) {
    if (context_.hooks.updateAddGhost) context_.hooks.updateAddGhost(ctrlDown);
}

void TimelineEvents::showGenerationChanged() {
    context_.fitToContent();
    context_.controller.addRowsForAutomatedTracks();
    context_.state.selectedDots.clear();
    context_.state.selectedLanes.clear();
    context_.stateChanged();
}

}  // namespace tickwell
