#pragma once

#include <optional>
#include <vector>

#include "faders/FaderPoint.hpp"
#include "faders/FaderSetup.hpp"
#include "time/EngineSnapshot.hpp"
#include "time/FrameRate.hpp"
#include "time/Timecode.hpp"
#include "views/timeline/TimelineTypes.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "waves/LevelTake.hpp"

// The fader timeline's window of show time: the timeline's frame rate, the mapping between x
// and time, and the operations that move and size the window and place the edit cursor. The
// window spans 1 s to one day and lies within the day once clamped.
namespace tickwell::TimeWindow {

inline constexpr double day = 86400;
inline constexpr double minSpan = 1;

// The timeline's frames per second: 24, 25 or 30 by the engine's rate; without one the fader
// setup's rate, else 25.
int fps(const std::optional<FrameRate>& engineRate, const FaderSetup& setup);
// The playhead's own rate: 24, 25 or 30 by the engine's rate, else 25.
int playheadFps(const std::optional<FrameRate>& engineRate);
// A time code in seconds at `fps` (below 2 counts as 1).
double seconds(const Timecode& tc, int fps);
// The engine's time code in seconds at `fps`; none without a time code.
std::optional<double> engineSeconds(const EngineSnapshot& snapshot, int fps);

// x in the lanes area to seconds and back; positions outside the area give times outside the
// window.
double timeAtX(const TimelineViewState::Window& window, double x);
double xAtTime(const TimelineViewState::Window& window, double t);

// Keeps the span within 1 s...one day and the window within the day; writes a field only when
// it changes. True when one changed.
bool clampView(TimelineViewState::Window& window);
// Scales the span by `factor` (kept within 1 s...one day) so that `anchor` (the window's centre
// without one) keeps its x.
void zoom(TimelineViewState::Window& window, double factor, std::optional<double> anchor);
// Fits the window to the fader points and the console level shapes: the content in the middle
// 10/11 of a window of at least 11 s. Nothing without content. Not clamped.
void fitToContent(TimelineViewState::Window& window, const std::vector<FaderPoint>& points,
                  const std::vector<LevelTake>& levelTakes, int fps);
// What the zoom buttons and keys keep in place: the edit cursor when it lies in the window, else
// the engine's time when it does, else none.
std::optional<double> zoomAnchor(const TimelineViewState::Window& window, const TimelineViewState::Cursor& cursor,
                                 std::optional<double> engineSeconds);

// A time placed by the engineer on whole frames: rounded to the nearest frame (halves away from
// zero), wrapped into the day; negative or not-a-number times become 0.
double wholeFrameTime(double t, int fps);
void setEditCursor(TimelineViewState::Cursor& cursor, double t, int fps);
// The edit cursor, else the engine's time, else the window's start.
double cursorTime(const TimelineViewState::Window& window, const TimelineViewState::Cursor& cursor,
                  std::optional<double> engineSeconds);

// The rubber band from `rubberA` to `rubberB` in lanes-area points, whichever way it was
// dragged; none unless both corners are set.
std::optional<ViewRect> rubberRect(const TimelineViewState::Window& window, const TimelineViewState::Drag& drag);

}  // namespace tickwell::TimeWindow
