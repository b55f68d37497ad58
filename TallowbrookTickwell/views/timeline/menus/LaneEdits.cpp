#include "views/timeline/menus/LaneEdits.hpp"

#include <algorithm>
#include <map>

#include "app/controller/Controller.hpp"
#include "app/controller/Prompts.hpp"
#include "faders/AutoRanges.hpp"
#include "faders/FaderPoints.hpp"
#include "faders/MuteTimeline.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/timeline/FaderTimelineView.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/TimelineContext.hpp"
#include "waves/LevelShape.hpp"

namespace tickwell {

namespace {

// Two selected points closer than this give no span.
constexpr double minimumSpan = 0.01;

std::string text(const char* english, const char* estonian) { return localized<std::string>(english, estonian); }

}  // namespace

LaneEdits::LaneEdits(TimelineContext& context) : context_(context) {}

std::vector<LaneEdits::Span> LaneEdits::selectedSpans(FaderTimelineView& view) {
    const auto& selected = view.state().selectedDots;
    if (selected.size() < 2) return {};
    const int fps = view.fps();
    std::vector<std::pair<FaderTrack, std::vector<double>>> times;
    for (const FaderPoint& point : view.controller().automationState().faderPoints) {
        if (!selected.contains(point.id)) continue;
        const double t = TimeWindow::seconds(point.tc, fps);
        const auto strip = std::find_if(times.begin(), times.end(), [&](const auto& entry) { return entry.first == point.track; });
        if (strip == times.end()) {
            times.push_back({point.track, {t}});
        } else {
            strip->second.push_back(t);
        }
    }
    std::vector<Span> spans;
    for (const auto& [track, ts] : times) {
        const auto [low, high] = std::minmax_element(ts.begin(), ts.end());
        if (*high - *low > minimumSpan) spans.push_back({track, *low, *high});
    }
    return spans;
}

void LaneEdits::makeAutomationArea() {
    context_.view.pushUndo();
    FaderSetup setup = context_.view.controller().automationState().faderSetup;
    for (const Span& span : selectedSpans(context_.view)) {
        setup.autoRanges = AutoRanges::set(setup.autoRanges, span.track, span.from, span.to, true, context_.view.fps(), false);
    }
    context_.view.controller().setFaderSetup(std::move(setup));
}

void LaneEdits::deleteMuteSpan(const FaderTrack& track, double from, std::optional<double> to) {
    context_.view.pushUndo();
    context_.view.controller().setMuteCues(MuteTimeline::set(context_.view.controller().automationState().muteCues, track, from, to, false, context_.view.fps()));
    context_.view.controller().replanFaders();
}

void LaneEdits::deleteAreaSpan(const FaderTrack& track, double from, double to, bool mute) {
    context_.view.pushUndo();
    FaderSetup setup = context_.view.controller().automationState().faderSetup;
    setup.autoRanges = AutoRanges::set(setup.autoRanges, track, from, to, false, context_.view.fps(), mute);
    context_.view.controller().setFaderSetup(std::move(setup));
    context_.view.state().selectedFree.clear();
    context_.view.touched(FaderTimelineView::Change::selection);
}

void LaneEdits::cutSelectedAreaSpans() {
    context_.view.pushUndo();
    FaderSetup setup = context_.view.controller().automationState().faderSetup;
    for (const auto& span : context_.view.state().selectedFree) {
        setup.autoRanges = AutoRanges::set(setup.autoRanges, span.track, span.from, span.to, false, context_.view.fps(), span.mute);
    }
    context_.view.controller().setFaderSetup(std::move(setup));
    context_.view.state().selectedFree.clear();
    context_.view.touched(FaderTimelineView::Change::selection);
}

void LaneEdits::nudgeSelectedPoints(bool up) {
    const std::vector<FaderPoint>& points = context_.view.controller().automationState().faderPoints;
    std::vector<FaderPoint> nudged = FaderPoints::nudge(points, context_.view.state().selectedDots, up);
    if (nudged == points) return;
    context_.view.pushUndo();
    context_.view.controller().setFaderPoints(std::move(nudged));
    context_.view.controller().replanFaders();
}

void LaneEdits::audioFilesToCursor(double at) {
    context_.view.pushUndo();
    context_.view.controller().shiftAudioWaves(at);
}

void LaneEdits::deleteInputWaveInView() {
    context_.view.pushUndo();
    const TimelineViewState& state = context_.view.state();
    context_.view.controller().setInputTakes(LevelShape::erase(context_.view.controller().levelsState().inputTakes, state.viewStart, state.viewStart + state.span));
}

void LaneEdits::deleteShapeInView() {
    context_.view.pushUndo();
    const TimelineViewState& state = context_.view.state();
    context_.view.controller().setLevelTakes(LevelShape::erase(context_.view.controller().levelsState().levelTakes, state.viewStart, state.viewStart + state.span));
}

void LaneEdits::deleteWholeShape() {
    Prompts::Alert alert;
    alert.style = Prompts::Alert::Style::warning;
    alert.message = text("Delete the whole level shape?", "Kas kustutan kogu taseme kuju?");
    alert.information = text("Fader points stay. Undo brings the shape back.",
                             "Faderipunktid jäävad alles. Võta tagasi toob kuju tagasi.");
    alert.buttons = {text("Delete", "Kustuta"), text("Cancel", "Katkesta")};
    if (context_.view.controller().prompts().alert(alert).button != 0) return;
    context_.view.pushUndo();
    context_.view.controller().setLevelTakes({});
}

void LaneEdits::setWaveGain(double factor) {
    context_.view.settings().setWaveGain(factor);
    context_.view.touched(FaderTimelineView::Change::lanes);
}

void LaneEdits::copySelectedPoints() {
    if (context_.hooks.copySelectedPoints) context_.hooks.copySelectedPoints();
}

void LaneEdits::pasteAtCursor() {
    if (context_.hooks.paste) context_.hooks.paste(std::nullopt);
}

void LaneEdits::deleteSelectedPoints() { context_.view.deleteSelectedPoints(); }

}  // namespace tickwell
