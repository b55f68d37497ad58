#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <string>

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

// What the input is doing, in words with a dot colour. `chosen`: the chosen input's UID, which
// `listed` says is among the devices. Without a choice the line says so, and a chosen input that
// is away is named, whatever the engine still reports.
StatusPair signalState(const std::optional<std::string>& chosen, bool listed, const EngineSnapshot& snapshot);

// The four steps of a first start: only while no input is chosen and the scene table is empty.
std::optional<QString> firstRunHint(bool chosen, bool tableEmpty);

}  // namespace tickwell::ClockTexts
