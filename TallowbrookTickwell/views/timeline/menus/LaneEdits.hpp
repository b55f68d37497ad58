#pragma once

#include <optional>
#include <tuple>
#include <vector>

#include "faders/FaderTrack.hpp"

namespace tickwell {

class TimelineModel;
struct TimelineContext;

// The timeline's edits of areas, mutes, level shapes and audio files that the lanes' context
// menu and the keys run. Each edit takes an undo snapshot first; a new fader setup or take list is
// stored through its area's setter, which raises the timeline revision, saves and replans.
// Main thread.
class LaneEdits {
public:
    explicit LaneEdits(TimelineContext& context);

    // One (strip, from, to) per strip whose selected points lie more than 0.01 s apart; nothing
    // with fewer than two selected points.
    struct Span {
        FaderTrack track;
        double from = 0;
        double to = 0;
        friend bool operator==(const Span&, const Span&) = default;
    };
    static std::vector<Span> selectedSpans(TimelineModel& model);

    // An automation area over each selected span; the selection stays.
    void makeAutomationArea();
    // The strip unmuted over the span (to the end without `to`).
    void deleteMuteSpan(const FaderTrack& track, double from, std::optional<double> to);
    // The span cut out of the strip's mute areas (`mute`) or automation areas; the selected area
    // spans are forgotten.
    void deleteAreaSpan(const FaderTrack& track, double from, double to, bool mute);
    // Delete or Backspace with area spans selected: each cut out of its areas, then forgotten.
    void cutSelectedAreaSpans();
    // Ctrl-Up and Ctrl-Down: the selected levels one step; nothing (no snapshot) when no level
    // changes.
    void nudgeSelectedPoints(bool up);
    // Every audio file moves by one distance, the earliest to `at`.
    void audioFilesToCursor(double at);
    // The part of the input or console level shapes in view goes.
    void deleteInputWaveInView();
    void deleteShapeInView();
    // Asks first; Cancel changes nothing and takes no snapshot.
    void deleteWholeShape();
    // The display gain of the level columns; no edit, no snapshot.
    void setWaveGain(double factor);
    void copySelectedPoints();
    void pasteAtCursor();
    void deleteSelectedPoints();

private:
    TimelineModel& model() const;
    TimelineContext& context_;
};

}  // namespace tickwell
