#pragma once

#include "views/common/Card.hpp"

class QLabel;

namespace tickwell {

class AdapterPicker;
class ArmButton;
struct AutomationState;
class ChoiceBox;
class ConsoleRow;
class ScenesAndConsole;
class FieldRow;
class InputsOutputs;
class LV1LinkStatus;
class Prompts;
class StatusLine;

// The "Scene output" card of the Scenes tab, 380 points wide: the arm button, what stands
// between the table and its recalls, where scenes go (a MIDI destination with its channel, or
// the console link by scene name), which console and network adapter, and the link's status.
// The destination and channel are locked while armed. Main thread.
class SceneOutputCard : public Card {
    Q_OBJECT

public:
    SceneOutputCard(ScenesAndConsole& scenes, InputsOutputs& io, Prompts& prompts, const AutomationState& automation,
                    QWidget* parent = nullptr);

    ArmButton& armButton() { return *arm_; }
    QLabel& armedNote() { return *note_; }
    StatusLine& status() { return *status_; }
    ChoiceBox& destinationPicker() { return *destination_; }
    ChoiceBox& channelPicker() { return *channel_; }
    FieldRow& channelRow() { return *channelRow_; }
    ConsoleRow& consoleRow() { return *console_; }
    FieldRow& networkRow() { return *networkRow_; }
    AdapterPicker& adapterPicker() { return *adapter_; }
    LV1LinkStatus& linkStatus() { return *link_; }

private:
    void refresh();

    ScenesAndConsole& scenes_;
    InputsOutputs& io_;
    ArmButton* arm_;
    QLabel* note_;
    StatusLine* status_;
    ChoiceBox* destination_;
    FieldRow* destinationRow_;
    ChoiceBox* channel_;
    FieldRow* channelRow_;
    ConsoleRow* console_;
    FieldRow* consoleRow_;
    AdapterPicker* adapter_;
    FieldRow* networkRow_;
    LV1LinkStatus* link_;
};

}  // namespace tickwell
