#pragma once

#include <array>

#include "views/common/Card.hpp"

class QLabel;

namespace tickwell {

class BoxButton;
class InputsOutputs;
class LiveStats;
class StatusDot;

// How well the incoming LTC is read: the share of good frames as a percentage with a coloured
// dot, the counts of good and bad frames, jumps and drop-outs, and a button that sets the
// counts back to zero. Main thread.
class ReadCard : public Card {
    Q_OBJECT

public:
    ReadCard(InputsOutputs& io, LiveStats& live, QWidget* parent = nullptr);

    StatusDot& dot() { return *dot_; }
    QLabel& quality() { return *quality_; }
    BoxButton& resetButton() { return *reset_; }
    // Good, bad, jumps, drop-outs.
    QLabel& countLabel(int index) { return *cells_[index].label; }
    QLabel& countValue(int index) { return *cells_[index].value; }
    QWidget& countCell(int index) { return *cells_[index].cell; }

private:
    void refresh();

    struct Cell {
        QWidget* cell = nullptr;
        QLabel* label = nullptr;
        QLabel* value = nullptr;
    };

    InputsOutputs& io_;
    LiveStats& live_;
    StatusDot* dot_;
    QLabel* quality_;
    QLabel* ofFrames_;
    BoxButton* reset_;
    std::array<Cell, 4> cells_;
};

}  // namespace tickwell
