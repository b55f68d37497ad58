#pragma once

#include "views/timeline/keys/TimelineKeyTable.hpp"

class QKeyEvent;

// Qt's key events as the timeline's key table reads them.
namespace tickwell::KeyEvents {

// The key, what it types and the modifiers. A letter is taken from the key code (with Ctrl held
// Qt types a control character), as a capital with Shift; with Alt or Super held nothing counts
// as typed.
TimelineKeyTable::KeyPress press(const QKeyEvent& event);

// Whether the letter monitor may take a key that reaches a window: no Ctrl, Alt or Super held
// (Shift may be), no text field has the focus and no dialog is open.
bool monitorMayTake(const QKeyEvent& event);

}  // namespace tickwell::KeyEvents
