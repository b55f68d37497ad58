#pragma once

#include <QWidget>

namespace tickwell {

class ClockCard;
class Controller;
class InputCard;
class LevelCard;
class ReadCard;

// The Clock tab: the clock card above the input and level cards side by side, and the read
// quality card under them. Main thread.
class ClockTab : public QWidget {
    Q_OBJECT

public:
    explicit ClockTab(Controller& controller, QWidget* parent = nullptr);

    ClockCard& clockCard() { return *clock_; }
    InputCard& inputCard() { return *input_; }
    LevelCard& levelCard() { return *level_; }
    ReadCard& readCard() { return *read_; }

private:
    ClockCard* clock_;
    InputCard* input_;
    LevelCard* level_;
    ReadCard* read_;
};

}  // namespace tickwell
