#pragma once

#include "views/common/Card.hpp"

class QLabel;

namespace tickwell {

class ChoiceBox;
class InputsOutputs;
class FieldRow;
class OutputHeader;
class PatchbayButton;

// MIDI Time Code: on or off, where it goes (a MIDI destination, or the program's own port that
// other programs connect to), whether it is going out, and the JACK patchbay where network MIDI
// sessions are connected. Main thread.
class MTCCard : public Card {
    Q_OBJECT

public:
    explicit MTCCard(InputsOutputs& io, QWidget* parent = nullptr);

    OutputHeader& header() { return *header_; }
    ChoiceBox& destinationPicker() { return *destination_; }
    PatchbayButton& patchbay() { return *patchbay_; }
    // The hint, or in red why MIDI is not running.
    QLabel& message() { return *hint_; }

private:
    void refresh();

    InputsOutputs& io_;
    OutputHeader* header_;
    ChoiceBox* destination_;
    FieldRow* destinationRow_;
    QLabel* hint_;
    PatchbayButton* patchbay_;
};

}  // namespace tickwell
