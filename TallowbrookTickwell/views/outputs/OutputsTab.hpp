#pragma once

#include <QWidget>
#include <span>

#include "time/FrameRate.hpp"

namespace tickwell {

class ArtNetCard;
class InputsOutputs;
class LTCOutputCard;
class MTCCard;
class OSCCard;
class OutputTimeCard;

// The Outputs tab: the output time and LTC output cards in the first row, the MTC, Art-Net
// Timecode and OSC cards in the second. Every control writes a setting of the input and output
// area, which applies and saves it. Main thread.
class OutputsTab : public QWidget {
    Q_OBJECT

public:
    // `rates`: the output rates offered; it must outlive the tab.
    OutputsTab(InputsOutputs& io, std::span<const FrameRate> rates, QWidget* parent = nullptr);

    OutputTimeCard& outputTimeCard() { return *time_; }
    LTCOutputCard& ltcCard() { return *ltc_; }
    MTCCard& mtcCard() { return *mtc_; }
    ArtNetCard& artNetCard() { return *art_; }
    OSCCard& oscCard() { return *osc_; }

private:
    OutputTimeCard* time_;
    LTCOutputCard* ltc_;
    MTCCard* mtc_;
    ArtNetCard* art_;
    OSCCard* osc_;
};

}  // namespace tickwell
