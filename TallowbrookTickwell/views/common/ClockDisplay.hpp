#pragma once

#include <QColor>

#include "time/ClockLook.hpp"
#include "time/EngineSnapshot.hpp"

namespace tickwell {

class FastClockText;
struct SceneRecallState;

// What every large clock of the program shows for the live snapshot: one rule for the Clock,
// Scenes and Faders tabs.
namespace ClockDisplay {

// The look for the snapshot and the scene arming's flags.
ClockLook look(const EngineSnapshot& snapshot, const SceneRecallState& recall);

// Puts the snapshot's text in its look's colour on `clock`; answers the look's background for
// the panel behind it.
QColor show(FastClockText& clock, const EngineSnapshot& snapshot, const SceneRecallState& recall);

}  // namespace ClockDisplay

}  // namespace tickwell
