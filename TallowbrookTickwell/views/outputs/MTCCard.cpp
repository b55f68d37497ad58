/*
 * Shows the MTC switch, its MIDI destination and a hint or error, and passes the user's choices on
 * to InputsOutputs. MTC settings live in the input state together with the MIDI error and the list
 * of destinations, so refresh() reads that and not the output state. Whether time code is going
 * out comes from the engine status. As on the other output cards, the setters write to the model
 * and the changed signal leads back to refresh().
 */
#include "views/outputs/MTCCard.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "app/controller/InputsOutputs.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/ChoiceBox.hpp"
#include "views/common/FieldRow.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/PatchbayButton.hpp"
#include "views/common/TextColor.hpp"
#include "views/outputs/OutputHeader.hpp"
#include "views/outputs/OutputTexts.hpp"

namespace tickwell {

namespace {

QString cardTitle() { return localized(QStringLiteral("MTC output"), QStringLiteral("MTC väljund")); }

}  // namespace

// The destination row gets its label from the refresh() at the end, which also fills the picker
// for the first time.
MTCCard::MTCCard(InputsOutputs& io, QWidget* parent)
    : Card(cardTitle(), new QWidget, parent),
      io_(io),
      header_(new OutputHeader([this](bool on) { io_.setMtcEnabled(on); })),
      destination_(new ChoiceBox),
      destinationRow_(new FieldRow({}, destination_)),
      hint_(Labels::hint()),
      patchbay_(new PatchbayButton) {
    auto* stack = new QVBoxLayout(content());
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    stack->addWidget(header_);
    stack->addWidget(destinationRow_);
    stack->addWidget(hint_);
    stack->addWidget(patchbay_);

    // destinationOf() turns the picked entry's value back into a destination; refresh() uses
    // destinationValue() for the opposite direction, so the two must stay in step.
    connect(destination_, &ChoiceBox::picked, this,
            [this](const QVariant& value) { io_.setMtcDestination(OutputTexts::destinationOf(value)); });
    connect(&io_, &InputsOutputs::changed, this, [this](StateGroups groups) {
        using G = StateGroup;
        // The input group covers the switch, the destinations and the MIDI error, and the engine
        // group covers the sending flag. A value read in refresh() from another group would need
        // that group added here.
        if (groups.testAnyFlags(G::input | G::engine | G::preferences)) refresh();
    });
    refresh();
}

void MTCCard::refresh() {
    const InputState& input = io_.inputState();
    const bool missing = io_.mtcDestinationMissing();
    setTitle(cardTitle());
    // The third argument is a plain true, so a missing destination or a MIDI error does not affect
    // it. Those two reach the user through the status text instead, while the Art-Net and LTC
    // cards make the same argument depend on their address or device.
    header_->setState(localized(QStringLiteral("Send MTC"), QStringLiteral("Saada MTC")), input.mtcEnabled, true,
                      OutputTexts::mtcStatus({.enabled = input.mtcEnabled,
                                              .hasError = input.midiError.has_value(),
                                              .destination = input.mtcDestination,
                                              .destinationMissing = missing,
                                              .sending = io_.engineStatus().mtcSending}));
    destinationRow_->setLabel(localized(QStringLiteral("Destination"), QStringLiteral("Sihtkoht")));
    // The missing flag goes into the list as well as into the status above, so both describe the
    // same lookup.
    destination_->setChoices(OutputTexts::mtcDestinations(input.destinations, input.mtcDestination, missing),
                             OutputTexts::destinationValue(input.mtcDestination));
    // Why MIDI is not running stands in red where the hint stands, as the LTC card shows its error.
    Labels::setText(*hint_, input.midiError
                                ? QString::fromStdString(*input.midiError)
                                : localized(QStringLiteral("For LV1, choose the network MIDI session. MTC needs rtpMIDI even when scenes go "
                                                           "over LV1 network. See LV1 setup on the Scenes tab, Older LV1 (MIDI), steps 1–6."),
                                            QStringLiteral("LV1 jaoks vali võrgu-MIDI sessioon. MTC vajab rtpMIDI-d ka siis, kui stseenid "
                                                           "käivad LV1 võrgu kaudu. Vaata LV1 setup vahelehel Stseenid, Vanem LV1 (MIDI), "
                                                           "sammud 1–6.")));
    // Once the MIDI error clears, the next refresh finds red where dim is wanted and changes the
    // colour back; with no change in between, nothing is set.
    if (const QColor ink = input.midiError ? Palette::red : Palette::dim; hint_->palette().color(QPalette::WindowText) != ink) {
        setTextColor(*hint_, ink);
    }
    patchbay_->refresh();
}

}  // namespace tickwell
