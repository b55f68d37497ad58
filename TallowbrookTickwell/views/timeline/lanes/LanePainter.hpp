#pragma once

#include <QSizeF>

class QPainter;

namespace tickwell {

struct LanesCanvas;

// Paints one lane of the fader timeline from its value, back to front: scene, cursor and marker
// lines; the selection tint; the 0 dB line; the console's value; the bottom line; the mute strip
// with its areas, muted spans and paint; level shapes, waveforms and input takes; the automation
// areas; the automation line with its selection span and dots; the line being recorded and the
// line being drawn. Keeps no state: every mark comes from `canvas`. Main thread (the level
// columns come from the shared peak cache, whose own lock makes that safe anywhere).
void paintLane(QPainter& painter, QSizeF size, const LanesCanvas& canvas);

}  // namespace tickwell
