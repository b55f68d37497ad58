/*
 * Lets the user choose the interface, channel and flywheel length, and shows the sample rate. A
 * pick goes only to a setter of the input area; the card changes when that area signals a change
 * and refresh() reads its state back. The pickers therefore show what the model holds, not merely
 * what was clicked.
 */
#include "views/clock/InputCard.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "app/controller/InputsOutputs.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/clock/InputTexts.hpp"
#include "views/common/ChoiceBox.hpp"
#include "views/common/DeviceChoices.hpp"
#include "views/common/FieldRow.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"

namespace tickwell {

namespace {

QString cardTitle() { return localized(QStringLiteral("Input"), QStringLiteral("Sisend")); }

}  // namespace

InputCard::InputCard(InputsOutputs& io, QWidget* parent)
    : Card(cardTitle(), new QWidget, parent),
      io_(io),
      interface_(new ChoiceBox),
      channel_(new ChoiceBox),
      flywheel_(new ChoiceBox),
      hint_(Labels::hint()),
      rate_(Labels::make(Fonts::mono(13))),
      interfaceRow_(new FieldRow({}, interface_)),
      channelRow_(new FieldRow({}, channel_)) {
    auto* stack = new QVBoxLayout(content());
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    stack->addWidget(interfaceRow_);
    stack->addWidget(channelRow_);
    stack->addWidget(new FieldRow(QStringLiteral("Flywheel"), flywheel_));
    stack->addWidget(hint_);
    stack->addWidget(new FieldRow(QStringLiteral("Sample rate"), rate_));

    connect(interface_, &ChoiceBox::picked, this, [this](const QVariant& value) { io_.setDeviceUID(DeviceChoices::uidOf(value)); });
    connect(channel_, &ChoiceBox::picked, this, [this](const QVariant& value) { io_.setChannel(value.toInt()); });
    connect(flywheel_, &ChoiceBox::picked, this, [this](const QVariant& value) { io_.setFlywheel(value.toInt()); });
    connect(&io_, &InputsOutputs::changed, this, [this](StateGroups groups) {
        // Preferences count too, because refresh() also fetches the localized texts again.
        if (groups.testAnyFlags(StateGroup::input | StateGroup::preferences)) refresh();
    });
    refresh();
}

void InputCard::refresh() {
    const InputState& input = io_.inputState();
    // Empty when no device matches the stored UID; the channel picker depends on this, not on the
    // UID alone.
    const std::optional<AudioDeviceInfo> chosen = InputsOutputs::device(input.devices, input.deviceUID);
    setTitle(cardTitle());
    interfaceRow_->setLabel(localized(QStringLiteral("Interface"), QStringLiteral("Helikaart")));
    channelRow_->setLabel(localized(QStringLiteral("Channel"), QStringLiteral("Kanal")));
    interface_->setChoices(DeviceChoices::interfaces(input.devices, input.deviceUID), DeviceChoices::uidValue(input.deviceUID));
    // Without a device the value 0 is passed in place of the stored channel, which stays untouched
    // in the model, and the picker is disabled.
    channel_->setChoices(DeviceChoices::channels(chosen), chosen ? input.channel : 0);
    channel_->setEnabled(chosen.has_value());
    flywheel_->setChoices(InputTexts::flywheelEntries(), input.flywheel);
    Labels::setText(*hint_, localized(QStringLiteral("Flywheel keeps the clock running for this long when LTC drops out."),
                                      QStringLiteral("Flywheel hoiab kella nii kaua käimas, kui LTC katkeb.")));
    Labels::setText(*rate_, InputTexts::sampleRate(input.deviceRate));
}

}  // namespace tickwell
