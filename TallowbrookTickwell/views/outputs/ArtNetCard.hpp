#pragma once

#include "views/common/Card.hpp"

class QLabel;
class QLineEdit;

namespace tickwell {

class InputsOutputs;
class OutputHeader;

// Art-Net Timecode to one address (a device, or a network's broadcast address) on port 6454.
// The address can be changed only while the output is off. Main thread.
class ArtNetCard : public Card {
    Q_OBJECT

public:
    explicit ArtNetCard(InputsOutputs& io, QWidget* parent = nullptr);

    OutputHeader& header() { return *header_; }
    QLineEdit& ipField() { return *ip_; }

private:
    void refresh();

    InputsOutputs& io_;
    OutputHeader* header_;
    QLineEdit* ip_;
    QLabel* hint_;
};

}  // namespace tickwell
