#include "views/scenes/AdapterPicker.hpp"

#include "app/controller/Controller.hpp"
#include "views/scenes/ConsoleTexts.hpp"

namespace tickwell {

AdapterPicker::AdapterPicker(Controller& controller, QWidget* parent) : ChoiceBox(parent), c_(controller) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumContentsLength(8);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(this, &ChoiceBox::picked, this, [this](const QVariant& value) { c_.setLv1Interface(ConsoleTexts::textOf(value)); });
    connect(&c_, &Controller::changed, this, [this](Controller::Groups groups) {
        using G = Controller::Group;
        if (groups.testAnyFlags(G::console | G::sceneRecall | G::automation | G::preferences)) refresh();
    });
    refresh();
}

void AdapterPicker::showEvent(QShowEvent* event) {
    ChoiceBox::showEvent(event);
    c_.refreshAdapters();
}

void AdapterPicker::refresh() {
    const ConsoleState& state = c_.consoleState();
    setChoices(ConsoleTexts::adapterEntries(state.lv1Adapters, state.lv1Interface, c_.lv1InterfaceName(), c_.lv1InterfaceMissing()),
               ConsoleTexts::textValue(state.lv1Interface));
    // Moving the console's sockets would cut a running show's recalls or fader moves.
    setEnabled(!c_.sceneRecallState().scenesArmed && c_.automationState().faderMode != FaderMode::on);
    setToolTip(ConsoleTexts::adapterHelp());
}

}  // namespace tickwell
