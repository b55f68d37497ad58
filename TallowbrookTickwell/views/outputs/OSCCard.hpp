#pragma once

#include "views/common/Card.hpp"

class QLineEdit;

namespace tickwell {

class InputsOutputs;
class FieldRow;
class OutputHeader;

// The time code as OSC messages to one address, port and OSC address. The fields can be changed
// only while the output is off. Main thread.
class OSCCard : public Card {
    Q_OBJECT

public:
    explicit OSCCard(InputsOutputs& io, QWidget* parent = nullptr);

    OutputHeader& header() { return *header_; }
    QLineEdit& ipField() { return *ip_; }
    QLineEdit& portField() { return *port_; }
    QLineEdit& addressField() { return *address_; }

private:
    void refresh();

    InputsOutputs& io_;
    OutputHeader* header_;
    QLineEdit* ip_;
    QLineEdit* port_;
    QLineEdit* address_;
    FieldRow* addressRow_;
};

}  // namespace tickwell
