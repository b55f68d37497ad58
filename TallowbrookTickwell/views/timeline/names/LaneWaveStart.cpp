/*
 * Parses the typed start text and moves the audio file being edited to that time.
 */
#include "views/timeline/names/LaneWaveStart.hpp"

#include "app/controller/Controller.hpp"
#include "app/controller/Prompts.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "views/timeline/WaveRowEdits.hpp"

namespace tickwell::LaneWaveStart {

void commit(Controller& controller, TimelineViewState& state, int fps) {
    if (!state.waveEdit) return;
    const std::optional<double> seconds = WaveRowEdits::parseStart(QString::fromStdString(state.waveStartText), fps);
    if (!seconds) {
        controller.prompts().beep();
        return;
    }
    // Taken before the change, so undo returns to the old start; text that does not parse has
    // already returned without leaving a snapshot.
    controller.pushTimelineUndo();
    controller.setAudioWaveStart(*state.waveEdit, *seconds);
    state.waveEdit.reset();
}

}  // namespace tickwell::LaneWaveStart
