#pragma once

#include <QWidget>

class QLabel;

namespace tickwell {

class InputsOutputs;
class LevelMeter;
class LiveStats;
class StatusLine;

// The input level in small: label, peak number with " dBFS", the verdict with its dot on one
// line, and a thin meter under them. Follows the live statistics, the input choice and the
// language. Main thread.
class CompactLevel : public QWidget {
    Q_OBJECT

public:
    CompactLevel(InputsOutputs& io, LiveStats& live, QWidget* parent = nullptr);

    QLabel& number() { return *number_; }
    StatusLine& verdict() { return *verdict_; }
    LevelMeter& meter() { return *meter_; }

private:
    void refresh();

    InputsOutputs& io_;
    LiveStats& live_;
    QLabel* title_;
    QLabel* number_;
    StatusLine* verdict_;
    LevelMeter* meter_;
};

}  // namespace tickwell
