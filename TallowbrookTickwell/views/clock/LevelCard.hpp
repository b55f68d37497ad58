#pragma once

#include "views/common/Card.hpp"

class QLabel;

namespace tickwell {

class InputsOutputs;
class LevelMeter;
class LiveStats;
class StatusLine;

// How loud the chosen input channel is: the peak in dBFS as a number and as a bar with its
// scale, a verdict in words with a coloured dot, and the recommended range. Main thread.
class LevelCard : public Card {
    Q_OBJECT

public:
    LevelCard(InputsOutputs& io, LiveStats& live, QWidget* parent = nullptr);

    QLabel& number() { return *number_; }
    StatusLine& verdict() { return *verdict_; }
    LevelMeter& meter() { return *meter_; }

private:
    void refresh();

    InputsOutputs& io_;
    LiveStats& live_;
    QLabel* number_;
    StatusLine* verdict_;
    LevelMeter* meter_;
    QLabel* hint_;
};

}  // namespace tickwell
