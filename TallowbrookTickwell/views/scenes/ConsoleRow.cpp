/*
 * Lets the engineer pick a console and give it a nickname. The row holds no model state of its
 * own: a pick goes to ScenesAndConsole, and its changed signal brings refresh, which rebuilds the
 * choices, texts and enabled state from the model.
 */
#include "views/scenes/ConsoleRow.hpp"

#include <QHBoxLayout>
#include <algorithm>

#include "app/controller/ScenesAndConsole.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/ChoiceBox.hpp"
#include "views/scenes/ConsoleTexts.hpp"

namespace tickwell {

namespace {

// The pointer leads into the state's own list, so it must not be kept across a change of that
// list. It is null both when nothing is chosen and when the chosen id is not in the list.
const LV1Console* chosenConsole(const ConsoleState& state) {
    if (!state.lv1ConsoleID) return nullptr;
    const auto found = std::ranges::find(state.lv1Consoles, *state.lv1ConsoleID, &LV1Console::id);
    return found == state.lv1Consoles.end() ? nullptr : &*found;
}

}  // namespace

ConsoleRow::ConsoleRow(ScenesAndConsole& scenes, Prompts& prompts, QWidget* parent)
    : QWidget(parent), scenes_(scenes), prompts_(prompts), picker_(new ChoiceBox), name_(new BoxButton({}, [this] { askNickname(); })) {
    picker_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    picker_->setMinimumContentsLength(8);
    // Keeps a long console name from widening the row: the minimum width comes from the 8
    // characters set above, and the layout's stretch gives the rest.
    picker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(picker_, 1);
    row->addWidget(name_);
    connect(picker_, &ChoiceBox::picked, this,
            [this](const QVariant& value) { scenes_.setLv1ConsoleID(ConsoleTexts::textOf(value)); });
    connect(&scenes_, &ScenesAndConsole::changed, this, [this](StateGroups groups) {
        using G = StateGroup;
        if (groups.testAnyFlags(G::console | G::sceneRecall | G::preferences)) refresh();
    });
    refresh();
}

void ConsoleRow::refresh() {
    const ConsoleState& state = scenes_.consoleState();
    const SceneRecallState& recall = scenes_.sceneRecallState();
    picker_->setChoices(ConsoleTexts::consoleEntries(state.lv1Consoles, state.lv1ConsoleID, scenes_.offlineConsoleName(),
                                                     [this](const LV1Console& console) { return scenes_.displayName(console); }),
                        ConsoleTexts::textValue(state.lv1ConsoleID));
    // Armed over the network, the console is what recalls go to; over MIDI it may change.
    picker_->setEnabled(!(recall.scenesArmed && recall.sceneDestination == SceneRecallState::networkDestination));
    picker_->setToolTip(ConsoleTexts::consoleHelp());
    name_->setText(ConsoleTexts::nameButtonTitle());
    name_->setToolTip(ConsoleTexts::nameButtonHelp());
    // A nickname is stored under a key made from the found console, so without one there is
    // nothing to name.
    name_->setVisible(chosenConsole(state) != nullptr);
}

void ConsoleRow::askNickname() {
    const LV1Console* found = chosenConsole(scenes_.consoleState());
    if (found == nullptr) return;
    // A copy: the list may change while the dialog is open.
    const LV1Console console = *found;
    const auto& nicknames = scenes_.consoleState().lv1Nicknames;
    const auto nickname = nicknames.find(ScenesAndConsole::consoleKey(console));
    const Prompts::Answer answer = prompts_.alert(
        ConsoleTexts::nicknameAlert(console, nickname == nicknames.end() ? std::string() : nickname->second));
    // Button 0 is Save in nicknameAlert. An emptied field is passed on too, as the dialog offers
    // that as the way back to the console's own name.
    if (answer.button == 0 && !answer.fields.empty()) scenes_.setNickname(answer.fields.front(), console);
}

}  // namespace tickwell
