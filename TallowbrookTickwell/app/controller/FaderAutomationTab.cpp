/*
 * Main-thread actions on the fader automation, plus the stored switch for the table view. Stopping
 * moves and declining the offer mark their state group only when something really changes.
 */
#include "app/controller/FaderAutomation.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell {

void FaderAutomation::stopFaderMoves() {
    assertMain();
    faderLink_.stop();
    // The link has been stopped by now in either case; an already off mode only spares the mark
    // and the reapplying.
    if (automation_.faderMode == FaderMode::off) return;
    automation_.faderMode = FaderMode::off;
    hooks_.mark(StateGroup::automation);
    applyFaderMode();
}

void FaderAutomation::declineAutoOffer() {
    assertMain();
    if (faderEngine_.autoOffer.empty()) return;
    faderEngine_.autoOffer.clear();
    hooks_.mark(StateGroup::faderEngine);
}

void FaderAutomation::rereadConsoleAfterConnect() {
    assertMain();
    readConsoleNames(false);
    consoleTried_.clear();
    readConsoleValues(true, {});
}

bool FaderAutomation::faderShowTable() const { return env_.store.flag("faderShowTable").value_or(false); }

void FaderAutomation::setFaderShowTable(bool table) {
    assertMain();
    env_.store.set("faderShowTable", table);
}

}  // namespace tickwell
