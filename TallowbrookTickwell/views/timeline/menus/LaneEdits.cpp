/*
 * Carries out the timeline's area, mute, level-shape and audio-file edits by changing a copy of
 * the model's data and handing that copy back through a setter. The usual path is snapshot, copy,
 * change, store, so undo holds the state from before the first change. Edits that also alter the
 * selection do so directly in the view state and then report it with `touched`. Copy and paste of
 * points pass on to the lanes of the context, and deleting points passes on to the model.
 */
#include "views/timeline/menus/LaneEdits.hpp"

#include <algorithm>

#include "app/controller/Prompts.hpp"
#include "faders/AutoRanges.hpp"
#include "faders/FaderPoints.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/timeline/LaneCommands.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/TimelineContext.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "waves/LevelShape.hpp"

namespace tickwell {

namespace {

// Two selected points closer than this give no span.
constexpr double minimumSpan = 0.01;

// Both texts are given as UTF-8 bytes, and `localized` picks one; the prompt below takes its
// strings in this form.
std::string text(const char* english, const char* estonian) { return localized<std::string>(english, estonian); }

}  // namespace

LaneEdits::LaneEdits(TimelineContext& context) : context_(context) {}

TimelineModel& LaneEdits::model() const { return context_.model; }

// Groups the times of the selected points by strip, in the order the strips first turn up among
// the fader points, then takes the earliest and latest time of each group. With points at 10 s and
// 12 s on one strip and a lone point on another, the result is one span from 10 to 12.
std::vector<LaneEdits::Span> LaneEdits::selectedSpans(TimelineModel& model) {
    const auto& selected = model.state().selection.selectedDots;
    if (selected.size() < 2) return {};
    const int fps = model.fps();
    std::vector<std::pair<FaderTrack, std::vector<double>>> times;
    for (const FaderPoint& point : model.automation().faderPoints) {
        if (!selected.contains(point.id)) continue;
        // Points store timecodes, so the frame rate of the show is needed to compare them in
        // seconds.
        const double t = TimeWindow::seconds(point.tc, fps);
        const auto strip =
            std::find_if(times.begin(), times.end(), [&](const auto& entry) { return entry.first == point.track; });
        if (strip == times.end()) {
            times.push_back({point.track, {t}});
        } else {
            strip->second.push_back(t);
        }
    }
    std::vector<Span> spans;
    // Every group was made with one time in it, so both iterators can be read. A lone point has
    // equal ends and gives no span.
    for (const auto& [track, ts] : times) {
        const auto [low, high] = std::minmax_element(ts.begin(), ts.end());
        if (*high - *low > minimumSpan) spans.push_back({track, *low, *high});
    }
    return spans;
}

// The setup is copied once, each span is added to the ranges the previous one left, and the result
// is stored in a single call, so one undo takes back all the new areas.
void LaneEdits::makeAutomationArea() {
    model().pushUndo();
    FaderSetup setup = model().automation().faderSetup;
    for (const Span& span : selectedSpans(model())) {
        // The first flag adds the span (false cuts it out), and the last one picks mute areas over
        // automation areas.
        setup.autoRanges = AutoRanges::set(setup.autoRanges, span.track, span.from, span.to, true, model().fps(), false);
    }
    model().setFaderSetup(std::move(setup));
}

void LaneEdits::deleteMuteSpan(const FaderTrack& track, double from, std::optional<double> to) {
    model().pushUndo();
    // A missing `to` is passed on as it is rather than replaced by an end time here.
    model().unmute(track, from, to);
}

void LaneEdits::deleteAreaSpan(const FaderTrack& track, double from, double to, bool mute) {
    model().pushUndo();
    FaderSetup setup = model().automation().faderSetup;
    setup.autoRanges = AutoRanges::set(setup.autoRanges, track, from, to, false, model().fps(), mute);
    model().setFaderSetup(std::move(setup));
    // The selection holds spans by their times, so after the cut it could name a stretch that no
    // longer has an area.
    model().state().selection.selectedFree.clear();
    model().touched(TimelineViewModel::Change::selection);
}

void LaneEdits::cutSelectedAreaSpans() {
    model().pushUndo();
    FaderSetup setup = model().automation().faderSetup;
    // The loop reads the selected spans, so they are cleared only after the last one is cut. Each
    // span carries its own `mute`, so mute and automation areas can be cut in one go and one undo
    // step.
    for (const auto& span : model().state().selection.selectedFree) {
        setup.autoRanges =
            AutoRanges::set(setup.autoRanges, span.track, span.from, span.to, false, model().fps(), span.mute);
    }
    model().setFaderSetup(std::move(setup));
    model().state().selection.selectedFree.clear();
    model().touched(TimelineViewModel::Change::selection);
}

// The new list is worked out first and compared with the old one. Taking the snapshot before that
// test would leave an undo step that changes nothing when no level moves.
void LaneEdits::nudgeSelectedPoints(bool up) {
    const std::vector<FaderPoint>& points = model().automation().faderPoints;
    std::vector<FaderPoint> nudged = FaderPoints::nudge(points, model().state().selection.selectedDots, up);
    if (nudged == points) return;
    model().pushUndo();
    model().replacePoints(std::move(nudged));
}

void LaneEdits::audioFilesToCursor(double at) {
    model().pushUndo();
    model().moveAudioFilesTo(at);
}

void LaneEdits::deleteInputWaveInView() {
    model().pushUndo();
    const TimelineViewState& state = model().state();
    // The window is a start and a length, so the end is their sum: a view starting at 30 s with a
    // span of 20 s clears 30 to 50.
    model().setInputTakes(
        LevelShape::erase(model().levels().inputTakes, state.window.viewStart, state.window.viewStart + state.window.span));
}

void LaneEdits::deleteShapeInView() {
    model().pushUndo();
    const TimelineViewState& state = model().state();
    // Same range as for the input shapes, applied to the other take list; the input takes stay as
    // they are.
    model().setLevelTakes(
        LevelShape::erase(model().levels().levelTakes, state.window.viewStart, state.window.viewStart + state.window.span));
}

void LaneEdits::deleteWholeShape() {
    Prompts::Alert alert;
    alert.style = Prompts::Alert::Style::warning;
    alert.message = text("Delete the whole level shape?", "Kas kustutan kogu taseme kuju?");
    alert.information = text("Fader points stay. Undo brings the shape back.",
                             "Faderipunktid jäävad alles. Võta tagasi toob kuju tagasi.");
    alert.buttons = {text("Delete", "Kustuta"), text("Cancel", "Katkesta")};
    // The answer is the index into `buttons`, so Delete has to stay first. Any other index leaves
    // before the snapshot.
    if (model().prompts().alert(alert).button != 0) return;
    model().pushUndo();
    model().setLevelTakes({});
}

// The gain belongs to the settings and not to the show, so only a redraw of the lanes is asked
// for.
void LaneEdits::setWaveGain(double factor) {
    model().settings().setWaveGain(factor);
    model().touched(TimelineViewModel::Change::lanes);
}

void LaneEdits::copySelectedPoints() {
    context_.lanes->copySelectedPoints();
}

void LaneEdits::pasteAtCursor() {
    // No target strip is named here; the row menu's paste passes one instead.
    context_.lanes->paste(std::nullopt);
}

void LaneEdits::deleteSelectedPoints() { model().deleteSelectedPoints(); }

}  // namespace tickwell
