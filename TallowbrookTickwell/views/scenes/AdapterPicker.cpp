/*
 * Offers the console's network adapters and passes the pick to scenes_, which holds the list and
 * the choice. refresh rebuilds the entries, the selection and the lock whenever one of the listed
 * state groups changes.
 */
#include "views/scenes/AdapterPicker.hpp"

#include "app/controller/AutomationState.hpp"
#include "app/controller/ScenesAndConsole.hpp"
#include "views/scenes/ConsoleTexts.hpp"

namespace tickwell {

AdapterPicker::AdapterPicker(ScenesAndConsole& scenes, const AutomationState& automation, QWidget* parent)
    : ChoiceBox(parent), scenes_(scenes), automation_(automation) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The width hint follows this minimum of 8 characters instead of the longest adapter name, so
    // a long name cannot widen the card.
    setMinimumContentsLength(8);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(this, &ChoiceBox::picked, this, [this](const QVariant& value) { scenes_.setLv1Interface(ConsoleTexts::textOf(value)); });
    connect(&scenes_, &ScenesAndConsole::changed, this, [this](StateGroups groups) {
        using G = StateGroup;
        if (groups.testAnyFlags(G::console | G::sceneRecall | G::automation | G::preferences)) refresh();
    });
    refresh();
}

void AdapterPicker::showEvent(QShowEvent* event) {
    ChoiceBox::showEvent(event);
    scenes_.refreshAdapters();
}

void AdapterPicker::refresh() {
    const ConsoleState& state = scenes_.consoleState();
    setChoices(ConsoleTexts::adapterEntries(state.lv1Adapters, state.lv1Interface, scenes_.lv1InterfaceName(), scenes_.lv1InterfaceMissing()),
               ConsoleTexts::textValue(state.lv1Interface));
    // Moving the console's sockets would cut a running show's recalls or fader moves.
    setEnabled(!scenes_.sceneRecallState().scenesArmed && automation_.faderMode != FaderMode::on);
    setToolTip(ConsoleTexts::adapterHelp());
}

}  // namespace tickwell
