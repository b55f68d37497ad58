#pragma once

#include <QWidget>

class QLabel;

namespace tickwell {

class InputsOutputs;
class LiveClock;
class StatusLine;

// What the time-code input is doing, in words with a coloured dot, and the detected frame rate,
// on one line under a clock. Follows the input choice, the live clock and the language. Main
// thread.
class ClockSignalLine : public QWidget {
    Q_OBJECT

public:
    // `size`: the font size of both texts, points.
    ClockSignalLine(InputsOutputs& io, LiveClock& live, int size, QWidget* parent = nullptr);

    StatusLine& state() { return *state_; }
    QLabel& rate() { return *rate_; }

private:
    void refresh();

    InputsOutputs& io_;
    LiveClock& live_;
    StatusLine* state_;
    QLabel* rate_;
};

}  // namespace tickwell
