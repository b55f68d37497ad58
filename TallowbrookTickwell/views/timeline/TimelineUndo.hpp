#pragma once

#include <optional>
#include <unordered_set>
#include <vector>

#include "app/controller/AutomationState.hpp"
#include "app/controller/Prompts.hpp"
#include "faders/FaderPoint.hpp"
#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"
#include "views/timeline/TimelineViewState.hpp"

namespace tickwell {

class TimelineModel;

// The fader timeline's two deleting operations, through the timeline's model and on its view
// state. Each records an undo step first, so the model's undo brings back what it removed. Main
// thread.
namespace TimelineUndo {

// Where the point cursor goes when `selected` is deleted: on the lane of the latest selected
// point, the first later unselected point, else the last earlier one, else none.
std::optional<UUID> cursorAfterDeletion(const std::vector<FaderPoint>& points, const std::unordered_set<UUID>& selected);
// Deletes the selected points after recording an undo step; the selection and the cursors go
// to the point `cursorAfterDeletion` names. Nothing without a selection.
void deleteSelectedPoints(TimelineModel& model);

// What deleting rows from a lane's menu reaches.
struct RowDeletion {
    std::vector<FaderTrack> rows;    // the clicked lane, or every selected lane when it is one
    std::vector<FaderTrack> tracks;  // the rows, and the automated or shown sends of their channels
    std::size_t points = 0;          // on `tracks`
    std::size_t mutes = 0;
    bool sends = false;              // tracks beyond the rows are cleared
};
RowDeletion rowDeletion(const FaderTrack& clicked, const std::unordered_set<FaderTrack>& selectedLanes,
                        const AutomationState& automation);
// The question before rows with points or mute changes go; `label` names the one row.
Prompts::Alert deleteRowsAlert(const RowDeletion& deletion, const std::string& label);
// The lane menu's delete: asks when points or mute changes would go (nothing changes unless the
// first button is chosen), records an undo step, then removes the tracks' points, mute changes,
// lane waveforms, areas and list entries, and their rows.
void laneMenuDeleteRows(TimelineModel& model, const FaderTrack& clicked);

}  // namespace TimelineUndo
}  // namespace tickwell
