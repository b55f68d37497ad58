// The console link's side of the Controller: the list of consoles found.
#include "app/controller/Controller.hpp"

namespace tickwell {

void Controller::updateConsoles(std::vector<LV1Console> consoles) {
    assertMain();
    if (consoles != console_.lv1Consoles) {
        console_.lv1Consoles = std::move(consoles);
        mark(Group::console);
    }
    // The fader link follows the list: a chosen console found only now is connected.
    if (automation_.faderMode == FaderMode::on) applyFaderMode();
}

}  // namespace tickwell
