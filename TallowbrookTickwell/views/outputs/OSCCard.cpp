/*
 * Keeps the OSC output's controls in step with the shared model in io_. Edits and check box clicks
 * go out through the io_ setters; what the card shows comes back in refresh, which runs once at
 * construction and again when a relevant state group changes. It takes the settings, the network
 * status and the lock state together, so that the status word, the red outlines and the locking of
 * the fields agree with each other.
 */
#include "views/outputs/OSCCard.hpp"

#include <QLineEdit>
#include <QVBoxLayout>

#include "app/controller/InputsOutputs.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/FieldRow.hpp"
#include "views/outputs/BoxedField.hpp"
#include "views/outputs/OutputHeader.hpp"
#include "views/outputs/OutputTexts.hpp"

namespace tickwell {

OSCCard::OSCCard(InputsOutputs& io, QWidget* parent)
    : Card(QStringLiteral("OSC"), new QWidget, parent),
      io_(io),
      header_(new OutputHeader([this](bool on) { io_.setOscEnabled(on); })),
      ip_(BoxedField::make(QStringLiteral("192.168.1.50"), [this](std::string text) { io_.setOscIP(std::move(text)); })),
      port_(BoxedField::make(QStringLiteral("53000"), [this](std::string text) { io_.setOscPort(std::move(text)); })),
      address_(BoxedField::make(QStringLiteral("/tallowbrook/timecode"), [this](std::string text) { io_.setOscAddress(std::move(text)); })),
      addressRow_(new FieldRow({}, address_)) {
    auto* stack = new QVBoxLayout(content());
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    stack->addWidget(header_);
    stack->addWidget(new FieldRow(QStringLiteral("IP"), ip_));
    stack->addWidget(new FieldRow(QStringLiteral("Port"), port_));
    stack->addWidget(addressRow_);

    // Engine changes matter here because the lock state decides between "Sending" and "Waiting for
    // code"; refresh also fetches the localized labels again.
    connect(&io_, &InputsOutputs::changed, this, [this](StateGroups groups) {
        using G = StateGroup;
        if (groups.testAnyFlags(G::outputs | G::outputStatus | G::engine | G::preferences)) refresh();
    });
    refresh();
}

void OSCCard::refresh() {
    const OutputState& outputs = io_.outputState();
    const NetStatus& net = io_.outputStatus().netStatus;
    const LockState state = io_.engineStatus().lockState;
    const bool editable = !outputs.oscEnabled;
    // The box can be clicked when the address is usable or the output is already on. With oscIPOK
    // false and oscEnabled true it stays clickable, so an output whose address has gone bad can
    // still be switched off.
    header_->setState(localized(QStringLiteral("Send OSC"), QStringLiteral("Saada OSC")), outputs.oscEnabled,
                      net.oscIPOK || outputs.oscEnabled,
                      OutputTexts::netStatus({.on = outputs.oscEnabled,
                                              .addressOK = net.oscIPOK,
                                              .errorNumber = net.oscError,
                                              .codeRunning = state == LockState::running || state == LockState::flywheel}));
    addressRow_->setLabel(localized(QStringLiteral("Address"), QStringLiteral("Aadress")));
    BoxedField::show(*ip_, outputs.oscIP, OutputTexts::addressBad(outputs.oscIP, net.oscIPOK), editable);
    BoxedField::show(*port_, outputs.oscPort, OutputTexts::portBad(outputs.oscPort), editable);
    BoxedField::show(*address_, outputs.oscAddress, OutputTexts::patternBad(outputs.oscAddress), editable);
}

}  // namespace tickwell
