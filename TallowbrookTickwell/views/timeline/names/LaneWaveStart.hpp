#pragma once

namespace tickwell {

class Controller;
struct TimelineViewState;

// The start field of an audio file drawn behind a lane, opened from the lane's row menu.
namespace LaneWaveStart {

// A readable time code moves the file's start there (after an undo snapshot) and closes the
// field; anything else beeps and keeps the field open with what was typed. Main thread.
void commit(Controller& controller, TimelineViewState& state, int fps);

}  // namespace LaneWaveStart
}  // namespace tickwell
