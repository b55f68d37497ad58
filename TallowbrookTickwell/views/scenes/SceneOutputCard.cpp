/*
 * Builds the form that arms scene output and chooses where it goes. User choices go straight to
 * the controller's setters and are not stored here. refresh() then writes labels, choices, enabled
 * states and visibility from the controller's current state whenever one of the listed groups
 * changes. The texts are set there rather than in the constructor, so they are looked up in the
 * current language on each refresh.
 */
#include "views/scenes/SceneOutputCard.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "app/controller/InputsOutputs.hpp"
#include "app/controller/ScenesAndConsole.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/ChoiceBox.hpp"
#include "views/common/FieldRow.hpp"
#include "views/common/Labels.hpp"
#include "views/common/StatusLine.hpp"
#include "views/scenes/AdapterPicker.hpp"
#include "views/scenes/ArmButton.hpp"
#include "views/scenes/ConsoleRow.hpp"
#include "views/scenes/LV1LinkStatus.hpp"
#include "views/scenes/SceneOutputTexts.hpp"
#include "views/scenes/ScenesLayout.hpp"

namespace tickwell {

namespace {

constexpr int channelWidth = 80;

// A function and not a constant, so that each call picks the language anew; refresh() uses it to
// retitle the card.
QString cardTitle() { return localized(QStringLiteral("Scene output"), QStringLiteral("Stseenide väljund")); }

}  // namespace

// The Card base is built before the members, which is why content() can already be called for
// link_ in this list. The field rows start with empty labels that the refresh() at the end of the
// constructor fills in.
SceneOutputCard::SceneOutputCard(ScenesAndConsole& scenes, InputsOutputs& io, Prompts& prompts, const AutomationState& automation,
                                 QWidget* parent)
    : Card(cardTitle(), new QWidget, parent),
      scenes_(scenes),
      io_(io),
      arm_(new ArmButton([this](bool armed) { scenes_.setScenesArmed(armed); })),
      note_(Labels::hint()),
      status_(new StatusLine(13, QFont::Medium, 6)),
      destination_(new ChoiceBox),
      destinationRow_(new FieldRow({}, destination_)),
      channel_(new ChoiceBox),
      channelRow_(new FieldRow({}, channel_)),
      console_(new ConsoleRow(scenes, prompts)),
      consoleRow_(new FieldRow({}, console_)),
      adapter_(new AdapterPicker(scenes, automation)),
      networkRow_(new FieldRow({}, adapter_)),
      link_(new LV1LinkStatus(scenes, content())) {
    setFixedWidth(ScenesLayout::outputCardWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Hidden while armed, the note keeps its place so the card does not jump.
    QSizePolicy notePolicy = note_->sizePolicy();
    notePolicy.setRetainSizeWhenHidden(true);
    // sizePolicy() returned a copy, so the change takes effect only once it is set back.
    note_->setSizePolicy(notePolicy);
    status_->label().setWordWrap(true);
    destination_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    destination_->setMinimumContentsLength(8);
    // The width hint now follows the minimum contents length of 8 characters and not the longest
    // entry, so a long MIDI destination name cannot push the fixed-width card's layout apart.
    destination_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    channel_->setFixedWidth(channelWidth);

    auto* stack = new QVBoxLayout(content());
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    stack->addWidget(arm_);
    stack->addWidget(note_);
    stack->addWidget(status_);
    stack->addWidget(destinationRow_);
    stack->addWidget(channelRow_);
    stack->addWidget(consoleRow_);
    stack->addWidget(networkRow_);
    stack->addWidget(link_);

    // Picking "Select destination" carries a null value, which destinationOf() turns into an empty
    // optional, so that entry clears the choice.
    connect(destination_, &ChoiceBox::picked, this,
            [this](const QVariant& value) { scenes_.setSceneDestination(SceneOutputTexts::destinationOf(value)); });
    connect(channel_, &ChoiceBox::picked, this, [this](const QVariant& value) { scenes_.setSceneChannel(value.toInt()); });
    connect(&scenes_, &ScenesAndConsole::changed, this, [this](StateGroups groups) {
        using G = StateGroup;
        // input is among the groups because refresh() also reads the destination list from
        // io_.inputState(), although the signal comes from scenes_.
        if (groups.testAnyFlags(G::sceneRecall | G::sceneTable | G::console | G::input | G::preferences)) refresh();
    });
    refresh();
}

void SceneOutputCard::refresh() {
    const SceneRecallState& recall = scenes_.sceneRecallState();
    const ConsoleState& console = scenes_.consoleState();
    const bool missing = scenes_.sceneDestinationMissing();
    // An empty destination compares unequal, so with nothing chosen the card counts as not using
    // the network and shows the MIDI channel row.
    const bool network = recall.sceneDestination == SceneRecallState::networkDestination;
    setTitle(cardTitle());

    arm_->setState(recall.scenesArmed, scenes_.canArmScenes());
    Labels::setText(*note_, SceneOutputTexts::armedNote());
    note_->setVisible(!recall.scenesArmed);
    const std::optional<StatusPair> status = SceneOutputTexts::outputStatus({
        .destination = recall.sceneDestination,
        .consoleChosen = console.lv1ConsoleID.has_value(),
        .destinationMissing = missing,
        .hasTimedRows = scenes_.hasTimedRows(),
        .nameProblems = scenes_.nameProblemCount(),
    });
    // Without a status the line is only hidden and keeps its last text.
    if (status) status_->setStatus(*status);
    status_->setVisible(status.has_value());

    destinationRow_->setLabel(localized(QStringLiteral("Destination"), QStringLiteral("Sihtkoht")));
    // Passing `missing` adds an entry for a chosen destination that is not connected, so the
    // current value still has an entry to match.
    destination_->setChoices(SceneOutputTexts::destinationEntries(io_.inputState().destinations, recall.sceneDestination, missing),
                             SceneOutputTexts::destinationValue(recall.sceneDestination));
    destination_->setEnabled(!recall.scenesArmed);

    channelRow_->setLabel(localized(QStringLiteral("MIDI channel"), QStringLiteral("MIDI kanal")));
    // The stored channel counts from 0 while the entries are labelled from 1: a value of 9 shows
    // as "10".
    channel_->setChoices(SceneOutputTexts::channelEntries(), recall.sceneChannel);
    channel_->setEnabled(!recall.scenesArmed);
    channelRow_->setVisible(!network);

    consoleRow_->setLabel(localized(QStringLiteral("LV1 console"), QStringLiteral("LV1 pult")));
    networkRow_->setLabel(localized(QStringLiteral("Network"), QStringLiteral("Võrk")));
    // The adapter also matters beside a MIDI destination once a console is chosen; in that case
    // both the channel row and this row are visible.
    networkRow_->setVisible(network || console.lv1ConsoleID.has_value());
}

}  // namespace tickwell
