/*
 * Keeps an action from running while fader automation is on or scenes are armed. True means the
 * caller must stop, and the user has already been told why; automation is tested first, so with
 * both on only it is named.
 */
#include "app/controller/Controller.hpp"
#include "app/controller/Prompts.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {

bool Controller::blockIfLive() {
    assertMain();
    std::string message;
    if (faders_.automationState().faderMode == FaderMode::on) {
        message = localized<std::string>("Turn fader automation off first.", "Lülita enne faderiautomaatika välja.");
    } else if (scenes_.sceneRecallState().scenesArmed) {
        message = localized<std::string>("Turn off Armed first.", "Lülita enne Valves välja.");
    } else {
        return false;
    }
    Prompts::Alert alert;
    alert.style = Prompts::Alert::Style::warning;
    alert.message = std::move(message);
    alert.buttons = {"OK"};
    env_.prompts.alert(alert);
    return true;
}

}  // namespace tickwell
