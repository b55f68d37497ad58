#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "views/timeline/TimelineTypes.hpp"
#include "views/timeline/menus/MenuEntry.hpp"

namespace tickwell {

class LaneEdits;
class TimelineModel;

// The lanes area's context menu: first one entry per span under the mouse (a muted span or an
// area, to delete it), then what acts on the selected points, the clipboard, the waveform display
// and the show's level shapes and audio files. An entry is there only when it can act, never
// disabled.
namespace PointsMenu {

// What the menu reads of the view and the show when it opens.
struct Inputs {
    std::vector<HoverTarget> targets;
    bool spansSelected = false;  // two or more selected points of one strip apart in time
    std::size_t selectedPoints = 0;
    std::optional<bool> clipWhole;  // none: no clipboard
    bool audioWaves = false;
    bool levelTakes = false;
    bool inputTakes = false;
    std::optional<double> editCursor;
    double waveGain = 1;
};

// The zoom factors of the level columns, in menu order.
inline constexpr double waveZoomFactors[] = {1, 2, 4, 8};

// The inputs as they are now, with the spans under the point the menu was asked for.
Inputs inputs(TimelineModel& model, std::vector<HoverTarget> targets);

std::vector<MenuEntry> entries(const Inputs& inputs, LaneEdits& edits);

// The one entry that deletes a span under the mouse; the wording names a mute on strips and an
// ON/OFF on sends and pans.
MenuEntry targetEntry(const HoverTarget& target, LaneEdits& edits);

}  // namespace PointsMenu

}  // namespace tickwell
