#pragma once

#include "views/common/FastClockText.hpp"

namespace tickwell {

class LiveClock;

// The time code the outputs send, as the output clock last made it: in the text colour while
// the input runs or flywheels, grey otherwise, also while an old time is still shown.
// Main thread.
class OutputClockText : public FastClockText {
    Q_OBJECT

public:
    explicit OutputClockText(LiveClock& live, QWidget* parent = nullptr);

private:
    void refresh();

    LiveClock& live_;
};

}  // namespace tickwell
