/*
 * Shows the Art-Net switch and target IP and passes the user's edits on to InputsOutputs. The card
 * holds no copy of the settings: the switch and the field call setters on the model, and refresh()
 * reads everything back when a relevant state group changes. What is on screen therefore follows
 * the model and not the last click.
 */
#include "views/outputs/ArtNetCard.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/controller/InputsOutputs.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/FieldRow.hpp"
#include "views/common/Labels.hpp"
#include "views/outputs/BoxedField.hpp"
#include "views/outputs/OutputHeader.hpp"
#include "views/outputs/OutputTexts.hpp"

namespace tickwell {

// The closing refresh() gives the widgets their first content, because the changed signal only
// tells of later changes.
ArtNetCard::ArtNetCard(InputsOutputs& io, QWidget* parent)
    : Card(QStringLiteral("Art-Net Timecode"), new QWidget, parent),
      io_(io),
      header_(new OutputHeader([this](bool on) { io_.setArtEnabled(on); })),
      ip_(BoxedField::make(QStringLiteral("192.168.1.255"), [this](std::string text) { io_.setArtIP(std::move(text)); })),
      hint_(Labels::hint()) {
    auto* stack = new QVBoxLayout(content());
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    stack->addWidget(header_);
    stack->addWidget(new FieldRow(QStringLiteral("IP"), ip_));
    stack->addWidget(hint_);

    connect(&io_, &InputsOutputs::changed, this, [this](StateGroups groups) {
        using G = StateGroup;
        // The engine group matters here because the status text depends on the lock state.
        if (groups.testAnyFlags(G::outputs | G::outputStatus | G::engine | G::preferences)) refresh();
    });
    refresh();
}

void ArtNetCard::refresh() {
    const OutputState& outputs = io_.outputState();
    const NetStatus& net = io_.outputStatus().netStatus;
    const LockState state = io_.engineStatus().lockState;
    // The address check or the enabled flag is enough for the third argument. With a bad address
    // and the output on it is true, so the output can still be switched off; with a bad address
    // and the output off it is false.
    header_->setState(localized(QStringLiteral("Send Art-Net"), QStringLiteral("Saada Art-Net")), outputs.artEnabled,
                      net.artIPOK || outputs.artEnabled,
                      OutputTexts::netStatus({.on = outputs.artEnabled,
                                              .addressOK = net.artIPOK,
                                              .errorNumber = net.artError,
                                              .codeRunning = state == LockState::running || state == LockState::flywheel}));
    BoxedField::show(*ip_, outputs.artIP, OutputTexts::addressBad(outputs.artIP, net.artIPOK), !outputs.artEnabled);
    Labels::setText(*hint_, localized(QStringLiteral("Port 6454. For one device enter its IP. For every device on the network use the "
                                                     "address ending in .255, e.g. 192.168.1.255."),
                                      QStringLiteral("Port 6454. Ühe seadme jaoks sisesta selle IP. Kõigi võrgu seadmete jaoks kasuta "
                                                     "aadressi, mis lõpeb .255-ga, näiteks 192.168.1.255.")));
}

}  // namespace tickwell
