#pragma once

#include <optional>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "views/timeline/WaveformDrawing.hpp"

namespace tickwell {

// What the audio files' waveform rows take from the timeline around them.
struct WaveRowView {
    WaveformDrawing::Window window;
    int fps = 25;
    double labelWidth = 200;             // the names column's, kept within 150...400 where used
    double gain = 1;                      // vertical zoom of drawn waveforms
    std::optional<double> editCursor;     // seconds
    std::vector<FaderTrack> channelLanes;  // lanes of channel strips, in lane order

    // The label block's width: the names column's, within 150...400.
    double labelBlockWidth() const;

    friend bool operator==(const WaveRowView&, const WaveRowView&) = default;
};

}  // namespace tickwell
