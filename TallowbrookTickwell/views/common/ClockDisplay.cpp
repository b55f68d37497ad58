/*
 * Derives a clock's text, text colour and background from one engine snapshot and the arming
 * flags, with a single look deciding both colours so they can't disagree.
 */
#include "views/common/ClockDisplay.hpp"

#include "app/controller/SceneRecallState.hpp"
#include "views/common/ClockTexts.hpp"
#include "views/common/FastClockText.hpp"
#include "views/common/Palette.hpp"

namespace tickwell::ClockDisplay {

ClockLook look(const EngineSnapshot& snapshot, const SceneRecallState& recall) {
    return ClockTexts::look(snapshot, recall.scenesArmed, recall.codeSeenSinceArm);
}

QColor show(FastClockText& clock, const EngineSnapshot& snapshot, const SceneRecallState& recall) {
    const ClockLook shown = look(snapshot, recall);
    clock.setText(ClockTexts::clockText(snapshot.tc, snapshot.rate));
    clock.setColor(ClockTexts::clockColor(shown));
    // Returned rather than painted: the caller has to apply it.
    return clockBackground(shown);
}

}  // namespace tickwell::ClockDisplay
