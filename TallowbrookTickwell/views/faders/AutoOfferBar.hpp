#pragma once

#include <QWidget>

class QLabel;

namespace tickwell {

class BoxButton;
class FaderAutomation;

// The question after a recording outside the automation areas: make those places automation
// areas (Yes) or leave the recording unplayed (No). Shown only while something is offered.
class AutoOfferBar : public QWidget {
    Q_OBJECT

public:
    // Shown or hidden from the start: give it its parent here.
    AutoOfferBar(FaderAutomation& faders, QWidget* parent);

    QLabel& sentence() { return *sentence_; }
    BoxButton& yesButton() { return *yes_; }
    BoxButton& noButton() { return *no_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    FaderAutomation& faders_;
    QLabel* sentence_;
    BoxButton* yes_;
    BoxButton* no_;
};

}  // namespace tickwell
