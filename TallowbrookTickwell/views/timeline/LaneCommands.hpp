#pragma once

#include <optional>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "views/timeline/TimelineTypes.hpp"

namespace tickwell {

// The lanes' own operations that the timeline's keys and menus call. The timeline's frame
// implements them with the lanes area and waveform rows it placed. Main thread.
class LaneCommands {
public:
    virtual void copySelectedPoints() = 0;
    // A paste onto the lane, or without one along the clipboard's own targets.
    virtual void paste(std::optional<FaderTrack> onto) = 0;
    // A point under the mouse ("a"); true when one was added.
    virtual bool addPoint(ViewPoint at, const std::vector<LaneBand>& layout) = 0;
    // The Ctrl key went down or up.
    virtual void updateAddGhost(bool ctrlDown) = 0;
    // Commits the open wave start field: a readable time moves the wave and closes the field,
    // another one beeps and keeps it.
    virtual void commitWaveStart() = 0;

protected:
    ~LaneCommands() = default;
};

}  // namespace tickwell
