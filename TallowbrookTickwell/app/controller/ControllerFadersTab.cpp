/*
 * Small actions behind the Faders tab: stopping fader moves, declining offered areas, reading the
 * console again after a connection, and keeping the table choice in the store.
 */
#include "app/controller/Controller.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell {

void Controller::stopFaderMoves() {
    assertMain();
    faderLink_.stop();
    // The link has been stopped by now even if the mode was already off; only a real change goes
    // on to mark the group.
    if (automation_.faderMode == FaderMode::off) return;
    automation_.faderMode = FaderMode::off;
    mark(Group::automation);
    applyFaderMode();
}

void Controller::declineAutoOffer() {
    assertMain();
    if (faderEngine_.autoOffer.empty()) return;
    faderEngine_.autoOffer.clear();
    mark(Group::faderEngine);
}

void Controller::rereadConsoleAfterConnect() {
    assertMain();
    readConsoleNames(false);
    consoleTried_.clear();
    readConsoleValues(true, {});
}

// A store without this key reads as false.
bool Controller::faderShowTable() const { return env_.store.flag("faderShowTable").value_or(false); }

void Controller::setFaderShowTable(bool table) {
    assertMain();
    env_.store.set("faderShowTable", table);
}

}  // namespace tickwell
