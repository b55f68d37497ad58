#pragma once

#include <QWidget>
#include <optional>

#include "platform/Patchbay.hpp"

class QLabel;

namespace tickwell {

class BoxButton;

// The button that opens the JACK patchbay, and under it, once a click could not open it, a note
// that says why and how to connect the ports instead: QjackCtl is not installed (as on most
// PipeWire desktops) or did not start. A later click that starts it takes the note away. Main
// thread.
class PatchbayButton : public QWidget {
    Q_OBJECT

public:
    explicit PatchbayButton(QWidget* parent = nullptr);

    // The note in the language now in use.
    void refresh();

    BoxButton& button() { return *button_; }
    QLabel& note() { return *note_; }

    // The note's text for a patchbay that did not open.
    static QString noteText(Patchbay::Outcome outcome);

Q_SIGNALS:
    // The note came, went or changed its language: the widget's height changed.
    void noteChanged();

private:
    void open();

    BoxButton* button_;
    QLabel* note_;
    Patchbay::Outcome outcome_ = Patchbay::Outcome::started;
};

}  // namespace tickwell
