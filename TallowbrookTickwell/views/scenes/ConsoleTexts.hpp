#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/controller/Prompts.hpp"
#include "console/LV1Console.hpp"
#include "console/LV1LinkState.hpp"
#include "console/LV1Net.hpp"
#include "views/common/ChoiceBox.hpp"
#include "views/common/StatusPair.hpp"

// What the console and network rows of the "Scene output" card and the console link's status
// say and offer, as plain functions of the model and the language flag.
namespace tickwell::ConsoleTexts {

// "None" (null), the chosen console as "(not found)" while it is not on the network
// (`offlineName`), then every console found by `displayName`, with " · " and its address when it
// has one. Values: the console ids as text.
std::vector<ChoiceBox::Entry> consoleEntries(const std::vector<LV1Console>& consoles,
                                             const std::optional<std::string>& chosen,
                                             const std::optional<std::string>& offlineName,
                                             const std::function<std::string(const LV1Console&)>& displayName);
QString consoleHelp();
QString nameButtonTitle();
QString nameButtonHelp();
// The nickname dialog for `console`, its field holding the present nickname.
Prompts::Alert nicknameAlert(const LV1Console& console, const std::string& nickname);

// "Automatic" (null), the chosen adapter as "(not connected)" while it is not present, then
// every adapter with its address (or interface name). Values: the adapter ids as text.
std::vector<ChoiceBox::Entry> adapterEntries(const std::vector<LV1Net::Adapter>& adapters,
                                             const std::optional<std::string>& chosen,
                                             const std::optional<std::string>& chosenName, bool chosenMissing);
QString adapterHelp();
QVariant textValue(const std::optional<std::string>& text);
std::optional<std::string> textOf(const QVariant& value);

// Where the console link stands.
struct LinkFacts {
    bool consoleChosen = false;
    LV1LinkState::Phase phase = LV1LinkState::Phase::off;
    int sceneCount = 0;  // of the console's list, 0 before it arrived
    std::optional<std::string> currentName{};
    int consolesFound = 0;
    bool networkDestination = false;  // scenes go over the console link
    bool adapterMissing = false;
    QString adapter{};  // the chosen adapter's remembered name, else its id
};
std::optional<StatusPair> linkStatus(const LinkFacts& facts);
// Whether the line of what the link needs is shown under the status.
bool linkNeedsHint(const LinkFacts& facts);
QString linkHint();

}  // namespace tickwell::ConsoleTexts
