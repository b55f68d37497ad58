#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "time/ClockLook.hpp"
#include "time/EngineSnapshot.hpp"
#include "views/common/StatusPair.hpp"

// What the clock displays say, as plain functions of the model and the language flag.
namespace tickwell::ClockTexts {

// "hh:mm:ss:ff", with ";" before the frames only at 29.97 drop-frame; "--:--:--:--" without a
// time code.
QString clockText(const std::optional<Timecode>& tc, std::optional<FrameRate> rate);

// The clock's text colour for its look: text while running, amber while flywheeling, red when
// code was lost while armed, grey otherwise.
QColor clockColor(ClockLook look);

// The clock's look from the engine's state and the scene recall's flags.
ClockLook look(const EngineSnapshot& snapshot, bool scenesArmed, bool codeSeenSinceArm);

// What the input is doing, in words with a dot colour. `hasInput`: a listed input is chosen;
// without one the line says so whatever the engine still reports.
StatusPair signalState(bool hasInput, const EngineSnapshot& snapshot);

// The four steps of a first start: only while no listed input is chosen and the scene table is
// empty.
std::optional<QString> firstRunHint(bool hasInput, bool tableEmpty);

}  // namespace tickwell::ClockTexts
