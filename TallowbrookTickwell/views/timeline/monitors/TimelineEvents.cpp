/*
 * Carries monitored input to the timeline: scrolls and pinches go through the ScrollZoom rule to
 * the model's window, letters to the key handler, and the Ctrl state to the lanes. The handlers
 * read the model's state at each event, so a changed window or focus needs no new installation.
 * They capture this object, which is why the monitors are its member and go with it.
 */
#include "views/timeline/monitors/TimelineEvents.hpp"

#include <QKeyEvent>

#include "views/timeline/LaneCommands.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/TimelineContext.hpp"
#include "views/timeline/keys/KeyEvents.hpp"
#include "views/timeline/keys/TimelineKeyTable.hpp"
#include "views/timeline/keys/TimelineKeys.hpp"

namespace tickwell {

TimelineEvents::TimelineEvents(TimelineContext& context, TimelineKeys& keys) : context_(context), keys_(keys) {}

void TimelineEvents::installMonitors(const QWidget& shownIn) {
    monitors_.install(shownIn,
                      {
                          .scrollOrMagnify = [this](const ScrollZoom::Event& event) { return scrollOrMagnify(event); },
                          .letterKeyDown = [this](const QKeyEvent& event) { return letterKeyDown(event); },
                          .flagsChanged = [this](bool down) { flagsChanged(down); },
                      });
}

void TimelineEvents::removeMonitors() { monitors_.remove(); }

bool TimelineEvents::scrollOrMagnify(const ScrollZoom::Event& event) {
    TimelineModel& model = context_.model;
    TimelineViewState& state = model.state();
    const ViewRect& frame = state.frameInWindow;
    // The label width goes in as stored, since the rule clamps it itself.
    const ScrollZoom::View place{.frameInWindow = {frame.x, frame.y, frame.width, frame.height},
                                 .labelWidth = model.settings().labelWidth(),
                                 .width = state.window.width,
                                 .viewStart = state.window.viewStart,
                                 .span = state.window.span};
    const ScrollZoom::Outcome outcome = ScrollZoom::outcome(event, place);
    if (const auto* pan = std::get_if<ScrollZoom::Pan>(&outcome)) {
        // The start is written straight into the state, so the change has to be announced here.
        state.window.viewStart = pan->viewStart;
        model.touched(TimelineViewModel::Change::window);
    } else if (const auto* zoom = std::get_if<ScrollZoom::Zoom>(&outcome)) {
        model.zoom(zoom->factor, zoom->around);
    } else {
        // Leaving before the follow switch keeps follow as it was for an event that is passed on.
        return false;
    }
    model.setFollow(false);
    return true;
}

bool TimelineEvents::letterKeyDown(const QKeyEvent& event) {
    // With the focus on the timeline itself the letter is left to go on; this path is for letters
    // typed elsewhere.
    if (context_.model.state().focused || !KeyEvents::monitorMayTake(event)) return false;
    // Lower case lets a letter typed with Shift or Caps Lock match too: "M" is looked up as "m".
    const std::string letter = TimelineKeyTable::lowerCased(KeyEvents::press(event).characters);
    // The event is consumed only if the letter is a command and the handler took it; a declined
    // letter still reaches the focused widget.
    return TimelineKeyTable::isCommandLetter(letter) && keys_.handleLetter(letter);
}

void TimelineEvents::flagsChanged(bool ctrlDown) {
    // Passed on for both values, so the lanes hear of false as well as true.
    context_.lanes->updateAddGhost(ctrlDown);
}

}  // namespace tickwell
