#pragma once

#include <span>

#include "time/FrameRate.hpp"
#include "views/common/Card.hpp"

class QLabel;
class QLineEdit;

namespace tickwell {

class ChoiceBox;
class InputsOutputs;
class FieldRow;
class OutputClockText;

// The time code that goes out: the running output clock, the offset against the incoming time
// (sign and time code) and the output rate. The offset is typed as time code, saved on every
// key and applied when the field loses the focus or Return is pressed. Main thread.
class OutputTimeCard : public Card {
    Q_OBJECT

public:
    OutputTimeCard(InputsOutputs& io, std::span<const FrameRate> rates, QWidget* parent = nullptr);

    OutputClockText& clock() { return *clock_; }
    ChoiceBox& signPicker() { return *sign_; }
    QLineEdit& offsetField() { return *offset_; }
    ChoiceBox& ratePicker() { return *rate_; }

private:
    void refresh();

    InputsOutputs& io_;
    std::span<const FrameRate> rates_;
    OutputClockText* clock_;
    ChoiceBox* sign_;
    QLineEdit* offset_;
    ChoiceBox* rate_;
    FieldRow* offsetRow_;
    FieldRow* rateRow_;
    QLabel* note_;
};

}  // namespace tickwell
