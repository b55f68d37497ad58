#include "views/timeline/menus/LaneEdits.hpp"

#include <algorithm>
#include <map>

#include "app/controller/Controller.hpp"
#include "faders/AutoRanges.hpp"
#include "faders/FaderPoints.hpp"
#include "faders/MuteTimeline.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/TimelineContext.hpp"
#include "views/timeline/TimelineSettings.hpp"
#include "views/timeline/TimelineUndo.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "waves/LevelShape.hpp"

namespace tickwell {

namespace {

// Two selected points closer than this give no span.
constexpr double minimumSpan = 0.01;

std::string text(const char* english, const char* estonian) { return localized<std::string>(english, estonian); }

}  // namespace

LaneEdits::LaneEdits(TimelineContext& context) : context_(context) {}

std::vector<LaneEdits::Span> LaneEdits::selectedSpans(const TimelineContext& context) {
    const auto& selected = context.state.selectedDots;
    if (selected.size() < 2) return {};
    const int fps = context.fps();
    std::vector<std::pair<FaderTrack, std::vector<double>>> times;
    for (const FaderPoint& point : context.controller.automationState().faderPoints) {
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
    TimelineUndo::pushUndo(context_.controller);
    FaderSetup setup = context_.controller.automationState().faderSetup;
    for (const Span& span : selectedSpans(context_)) {
        setup.autoRanges = AutoRanges::set(setup.autoRanges, span.track, span.from, span.to, true, context_.fps(), false);
    }
    context_.controller.setFaderSetup(std::move(setup));
}

void LaneEdits::deleteMuteSpan(const FaderTrack& track, double from, std::optional<double> to) {
    TimelineUndo::pushUndo(context_.controller);
    context_.controller.setMuteCues(MuteTimeline::set(context_.controller.automationState().muteCues, track, from, to, false, context_.fps()));
    context_.controller.replanFaders();
}

void LaneEdits::deleteAreaSpan(const FaderTrack& track, double from, double to, bool mute) {
    TimelineUndo::pushUndo(context_.controller);
    FaderSetup setup = context_.controller.automationState().faderSetup;
    setup.autoRanges = AutoRanges::set(setup.autoRanges, track, from, to, false, context_.fps(), mute);
    context_.controller.setFaderSetup(std::move(setup));
    context_.state.selectedFree.clear();
    context_.stateChanged();
}

void LaneEdits::cutSelectedAreaSpans() {
    TimelineUndo::pushUndo(context_.controller);
    FaderSetup setup = context_.controller.automationState().faderSetup;
    for (const auto& span : context_.state.selectedFree) {
        setup.autoRanges = AutoRanges::set(setup.autoRanges, span.track, span.from, span.to, false, context_.fps(), span.mute);
    }
    context_.controller.setFaderSetup(std::move(setup));
    context_.state.selectedFree.clear();
    context_.stateChanged();
}

void LaneEdits::nudgeSelectedPoints(bool up) {
    const std::vector<FaderPoint>& points = context_.controller.automationState().faderPoints;
    std::vector<FaderPoint> nudged = FaderPoints::nudge(points, context_.state.selectedDots, up);
    if (nudged == points) return;
    TimelineUndo::pushUndo(context_.controller);
    context_.controller.setFaderPoints(std::move(nudged));
    context_.controller.replanFaders();
}

void LaneEdits::audioFilesToCursor(double at) {
    TimelineUndo::pushUndo(context_.controller);
    context_.controller.shiftAudioWaves(at);
}

void LaneEdits::deleteInputWaveInView() {
    TimelineUndo::pushUndo(context_.controller);
    const TimelineViewState& state = context_.state;
    context_.controller.setInputTakes(LevelShape::erase(context_.controller.levelsState().inputTakes, state.viewStart, state.viewStart + state.span));
}

void LaneEdits::deleteShapeInView() {
    TimelineUndo::pushUndo(context_.controller);
    const TimelineViewState& state = context_.state;
    context_.controller.setLevelTakes(LevelShape::erase(context_.controller.levelsState().levelTakes, state.viewStart, state.viewStart + state.span));
}

void LaneEdits::deleteWholeShape() {
    Prompts::Alert alert;
    alert.style = Prompts::Alert::Style::warning;
    alert.message = text("Delete the whole level shape?", "Kas kustutan kogu taseme kuju?");
    alert.information = text("Fader points stay. Undo brings the shape back.",
                             "Faderipunktid jäävad alles. Võta tagasi toob kuju tagasi.");
    alert.buttons = {text("Delete", "Kustuta"), text("Cancel", "Katkesta")};
    if (context_.controller.prompts().alert(alert).button != 0) return;
    TimelineUndo::pushUndo(context_.controller);
    context_.controller.setLevelTakes({});
}

void LaneEdits::setWaveGain(double factor) {
    context_.settings.setWaveGain(factor);
    context_.stateChanged();
}

void LaneEdits::copySelectedPoints() {
    if (context_.hooks.copySelectedPoints) context_.hooks.copySelectedPoints();
}

void LaneEdits::pasteAtCursor() {
    if (context_.hooks.paste) context_.hooks.paste(std::nullopt);
}

void LaneEdits::deleteSelectedPoints() {
    TimelineUndo::deleteSelectedPoints(context_.controller, context_.state);
    context_.stateChanged();
}

}  // namespace tickwell
