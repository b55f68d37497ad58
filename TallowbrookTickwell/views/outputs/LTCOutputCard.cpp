/*
 * Shows the LTC output's switch, interface, channel and level, and passes the user's choices on to
 * InputsOutputs. Each picker calls one setter, and the changed signal brings the result back
 * through refresh(), which rebuilds the texts, the choices and the status from the model. The
 * chosen interface decides what the channel picker can offer, so both are filled from the same
 * device lookup in one pass.
 */
#include "views/outputs/LTCOutputCard.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/controller/InputsOutputs.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/ChoiceBox.hpp"
#include "views/common/DeviceChoices.hpp"
#include "views/common/FieldRow.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/TextColor.hpp"
#include "views/outputs/OutputHeader.hpp"
#include "views/outputs/OutputTexts.hpp"

namespace tickwell {

namespace {

constexpr int levelWidth = 130;

// Used by both the constructor and refresh(), so the title is looked up again on each refresh,
// like the other localized texts.
QString cardTitle() { return localized(QStringLiteral("LTC output"), QStringLiteral("LTC väljund")); }

}  // namespace

// The rows start with empty labels, which the refresh() at the end fills in before the constructor
// returns.
LTCOutputCard::LTCOutputCard(InputsOutputs& io, QWidget* parent)
    : Card(cardTitle(), new QWidget, parent),
      io_(io),
      header_(new OutputHeader([this](bool on) { io_.setLtcEnabled(on); })),
      interface_(new ChoiceBox),
      channel_(new ChoiceBox),
      level_(new ChoiceBox),
      interfaceRow_(new FieldRow({}, interface_)),
      channelRow_(new FieldRow({}, channel_)),
      levelRow_(new FieldRow({}, level_)),
      message_(Labels::hint()) {
    level_->setFixedWidth(levelWidth);
    auto* stack = new QVBoxLayout(content());
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    stack->addWidget(header_);
    stack->addWidget(interfaceRow_);
    stack->addWidget(channelRow_);
    stack->addWidget(levelRow_);
    stack->addWidget(message_);

    connect(interface_, &ChoiceBox::picked, this, [this](const QVariant& value) { io_.setLtcDevice(DeviceChoices::uidOf(value)); });
    connect(channel_, &ChoiceBox::picked, this, [this](const QVariant& value) { io_.setLtcChannel(value.toInt()); });
    connect(level_, &ChoiceBox::picked, this, [this](const QVariant& value) { io_.setLtcLevel(value.toDouble()); });
    connect(&io_, &InputsOutputs::changed, this, [this](StateGroups groups) {
        using G = StateGroup;
        // The playing flag comes from the output status, so unlike the Art-Net and MTC cards this
        // one does not need the engine group.
        if (groups.testAnyFlags(G::outputs | G::outputStatus | G::preferences)) refresh();
    });
    refresh();
}

void LTCOutputCard::refresh() {
    const OutputState& outputs = io_.outputState();
    // Empty when there is no device to play on; the switch, the status and the channel picker
    // below all depend on it.
    const std::optional<AudioDeviceInfo> device = io_.ltcOutputDevice();
    setTitle(cardTitle());
    // It can always be switched off.
    header_->setState(localized(QStringLiteral("Send LTC"), QStringLiteral("Saada LTC")), outputs.ltcEnabled,
                      device.has_value() || outputs.ltcEnabled,
                      OutputTexts::ltcStatus({.enabled = outputs.ltcEnabled,
                                              .hasError = outputs.ltcError.has_value(),
                                              .devicePresent = device.has_value(),
                                              .playing = io_.outputStatus().ltcPlaying}));
    interfaceRow_->setLabel(localized(QStringLiteral("Interface"), QStringLiteral("Helikaart")));
    channelRow_->setLabel(localized(QStringLiteral("Channel"), QStringLiteral("Kanal")));
    levelRow_->setLabel(localized(QStringLiteral("Level"), QStringLiteral("Tase")));
    interface_->setChoices(DeviceChoices::interfaces(outputs.outputDevices, outputs.ltcDevice), DeviceChoices::uidValue(outputs.ltcDevice));
    // Without a device the picker is given 0 as its value and is disabled on the next line. The
    // stored channel is not changed here: with 3 stored, the picker gets 0 while the device is
    // gone and 3 again once it is back.
    channel_->setChoices(DeviceChoices::channels(device), device ? outputs.ltcChannel : 0);
    channel_->setEnabled(device.has_value());
    level_->setChoices(OutputTexts::levelEntries(), outputs.ltcLevel);
    Labels::setText(*message_, outputs.ltcError
                                   ? QString::fromStdString(*outputs.ltcError)
                                   : localized(QStringLiteral("Sends a clean copy of the time code. No signal while running backwards. "
                                                              "Keep this channel away from the PA, it is a loud data tone."),
                                               QStringLiteral("Saadab ajakoodist puhta koopia. Tagurpidi jooksul signaali pole. Ära "
                                                              "suuna seda kanalit PA-sse, see on vali andmesignaal.")));
    // The colour is set only when it differs from the label's current one, so repeated refreshes
    // with the same error state leave the label's palette alone.
    if (const QColor ink = outputs.ltcError ? Palette::red : Palette::dim; message_->palette().color(QPalette::WindowText) != ink) {
        setTextColor(*message_, ink);
    }
}

}  // namespace tickwell
