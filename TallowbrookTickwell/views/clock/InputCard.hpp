#pragma once

#include "views/common/Card.hpp"

class QLabel;

namespace tickwell {

class ChoiceBox;
class InputsOutputs;
class FieldRow;

// Where the time code comes from: the audio interface and its channel (or the built-in test
// signal), how long the clock runs on by itself when the code drops out, and the interface's
// sample rate. Writes only through the input area's setters. Main thread.
class InputCard : public Card {
    Q_OBJECT

public:
    explicit InputCard(InputsOutputs& io, QWidget* parent = nullptr);

    ChoiceBox& interfacePicker() { return *interface_; }
    ChoiceBox& channelPicker() { return *channel_; }
    ChoiceBox& flywheelPicker() { return *flywheel_; }
    QLabel& sampleRate() { return *rate_; }

private:
    void refresh();

    InputsOutputs& io_;
    ChoiceBox* interface_;
    ChoiceBox* channel_;
    ChoiceBox* flywheel_;
    QLabel* hint_;
    QLabel* rate_;
    FieldRow* interfaceRow_;
    FieldRow* channelRow_;
};

}  // namespace tickwell
