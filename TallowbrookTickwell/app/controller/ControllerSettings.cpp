// The settings the Controller keeps in the per-user store, and their writers.
#include "app/controller/Controller.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell {

void Controller::setConfirmRowDelete(bool confirm) {
    preferences_.confirmRowDelete = confirm;
    mark(Group::preferences);
    if (storing()) env_.store.set("confirmRowDelete", confirm);
}

void Controller::setEstonian(bool estonian) {
    preferences_.estonian = estonian;
    mark(Group::preferences);
    env_.language.switchTo(estonian, false);
    if (storing()) env_.store.set("language", std::string(LanguageFlag::code(estonian)));
    // The test signal's name is in the language: the lists are built again (a running input
    // keeps running, as what it runs did not change).
    io_.refreshDevices();
}

}  // namespace tickwell
