#pragma once

#include <QString>
#include <optional>
#include <unordered_set>

#include "faders/FaderPoint.hpp"
#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"
#include "views/timeline/PointSelection.hpp"

namespace tickwell {

class TimelineModel;

// The point inspector's two commits. Each answers whether it applied the typed text; a refused
// text changes nothing and records no undo step. An applied one records a timeline undo step,
// stores the points (which saves them later) and replans playback. Main thread.
namespace PointEdits {

// Moves `point` to the typed time code: within the day and never past a neighbour of its strip,
// on a whole frame at `fps`.
bool commitTime(TimelineModel& model, const FaderPoint& point, const QString& typed, int fps);

// Gives every point of `selected` the typed level, or pan when `panTrack` is set; refused for a
// selection that mixes pans with levels.
bool commitLevel(TimelineModel& model, const std::unordered_set<UUID>& selected, const PointSelection::Kinds& kinds,
                 const std::optional<FaderTrack>& panTrack, const QString& typed);

}  // namespace PointEdits

}  // namespace tickwell
