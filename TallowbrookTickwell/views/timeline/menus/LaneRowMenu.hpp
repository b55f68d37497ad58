#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"
#include "views/timeline/menus/MenuEntry.hpp"

namespace tickwell {

class LaneRowActions;
class TimelineModel;

// The context menu of a row of the lane names: delete rows, audio files behind the lane and a
// submenu per file placed there, a point from the console, the row's whole automation copied and
// pasted, the mute, ON/OFF and pan rows shown or removed, channels hidden. With the clicked row
// among two or more selected lanes, the entries that can act on the selection do.
namespace LaneRowMenu {

struct LaneWave {
    UUID id;
    QString name;
    friend bool operator==(const LaneWave&, const LaneWave&) = default;
};

// What the menu reads of the view and the show when it opens.
struct Inputs {
    FaderTrack track;    // the clicked row's
    bool multi = false;  // the row is selected together with at least one other lane
    std::size_t selectedLanes = 0;
    std::vector<LaneWave> waves;  // the audio files drawn on this lane, in list order
    bool rowHasPoints = false;
    std::optional<bool> clipWhole;  // none: no clipboard
    bool muteRowShown = false;      // the track is in the setup's mute rows
    bool panRowShown = false;       // the channel's pan lane is shown
    std::vector<FaderTrack> channelsToHide;
};

// The inputs as they are now, for the row of `track`.
Inputs inputs(TimelineModel& model, const FaderTrack& track);

std::vector<MenuEntry> entries(const Inputs& inputs, LaneRowActions& actions);

// The submenu of one audio file on the lane.
std::vector<MenuEntry> waveEntries(const UUID& wave, LaneRowActions& actions);

}  // namespace LaneRowMenu

}  // namespace tickwell
