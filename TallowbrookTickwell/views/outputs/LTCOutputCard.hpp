#pragma once

#include "views/common/Card.hpp"

class QLabel;

namespace tickwell {

class ChoiceBox;
class InputsOutputs;
class FieldRow;
class OutputHeader;

// LTC audio on one channel of an output interface: on or off with its status, the interface,
// channel and level, and the output's error in place of the hint. Main thread.
class LTCOutputCard : public Card {
    Q_OBJECT

public:
    explicit LTCOutputCard(InputsOutputs& io, QWidget* parent = nullptr);

    OutputHeader& header() { return *header_; }
    ChoiceBox& interfacePicker() { return *interface_; }
    ChoiceBox& channelPicker() { return *channel_; }
    ChoiceBox& levelPicker() { return *level_; }
    QLabel& message() { return *message_; }

private:
    void refresh();

    InputsOutputs& io_;
    OutputHeader* header_;
    ChoiceBox* interface_;
    ChoiceBox* channel_;
    ChoiceBox* level_;
    FieldRow* interfaceRow_;
    FieldRow* channelRow_;
    FieldRow* levelRow_;
    QLabel* message_;
};

}  // namespace tickwell
