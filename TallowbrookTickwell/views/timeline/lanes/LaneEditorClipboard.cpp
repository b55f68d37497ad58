// The timeline's own point clipboard, and adding one point at the mouse.
#include <algorithm>
#include <cmath>

#include "faders/FaderPoints.hpp"
#include "faders/FaderTimeline.hpp"
#include "faders/FrameTimes.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/RowClipboard.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/lanes/LaneEditor.hpp"
#include "views/timeline/lanes/LaneGeometry.hpp"

namespace tickwell {

void LaneEditor::copySelectedPoints() {
    std::vector<FaderPoint> chosen;
    for (const FaderPoint& point : model_.automation().faderPoints) {
        if (state_.selection.selectedDots.contains(point.id)) chosen.push_back(point);
    }
    // With nothing to copy the previous clip stays in place.
    if (chosen.empty()) return;
    // Sorting matters here: the first point gives the zero time and the last one the span. Points
    // at 10, 12 and 15 seconds are stored at 0, 2 and 5 with a span of 5.
    chosen = FaderPoints::sorted(std::move(chosen));
    const double t0 = FaderTimeline::seconds(chosen.front().tc, fps());
    Clip clip;
    for (const FaderPoint& point : chosen) {
        clip.items.push_back({point.track, FaderTimeline::seconds(point.tc, fps()) - t0, point.level});
    }
    clip.span = FaderTimeline::seconds(chosen.back().tc, fps()) - t0;
    // Marks the clip as a block, which paste places at the cursor; a whole clip keeps its times
    // and replaces the strip's points.
    clip.whole = false;
    state_.cursor.clip = std::move(clip);
}

void LaneEditor::paste(std::optional<FaderTrack> onto) {
    if (!state_.cursor.clip) return;
    // Works on its own copy, so the items stay valid whatever the model calls below do to the view
    // state.
    const Clip clip = *state_.cursor.clip;
    const std::vector<std::pair<FaderTrack, FaderTrack>> pairs =
        onto ? RowClipboard::pasteOnto(clip.items, *onto)
             : RowClipboard::pasteTargets(clip.items, LaneLayout::lanes(model_.automation()), state_.selection.selectedLanes);
    if (pairs.empty()) return;
    // Recorded only once there is a target, so a paste that goes nowhere leaves no undo step.
    model_.pushUndo();
    // All targets are worked into this one copy and committed once at the end, so a paste over
    // several strips is a single change.
    std::vector<FaderPoint> points = model_.automation().faderPoints;
    std::unordered_set<UUID> pasted;

    const int rate = fps();
    for (const auto& [source, target] : pairs) {
        // A block pasted near midnight is moved back to end on the day's last frame: its points
        // never wrap round to the morning.
        const double base = clip.whole ? 0
                                       : std::min(TimeWindow::cursorTime(state_.window, state_.cursor, model_.engineSeconds()),
                                                  std::max(0.0, FrameTimes::lastFrame(rate) - clip.span));
        std::vector<FaderPoint> fresh;
        for (const Clip::Item& item : clip.items) {
            if (item.track != source) continue;
            // Clamping cannot repair a NaN, as every comparison with it is false, so a level that
            // is not finite becomes the minimum instead.
            const double level = std::isfinite(item.level) ? std::clamp(item.level, FaderLaw::minDB, FaderLaw::maxDB)
                                                           : FaderLaw::minDB;
            // Each pasted point gets a new id, so pasting the same clip twice never yields two
            // points with one id.
            fresh.emplace_back(UUID::random(), FaderPoints::tc(std::max(item.dt + base, 0.0), rate), target, level);
            pasted.insert(fresh.back().id);
        }
        if (clip.whole) {
            std::erase_if(points, [&](const FaderPoint& p) { return p.track == target; });
            points.insert(points.end(), fresh.begin(), fresh.end());
        } else {
            // Only the stretch the block covers is handed over for replacement: a base of 20 and a
            // span of 5 gives 20 to 25 seconds.
            points = FaderPoints::replace(points, target, base, base + clip.span, fresh, rate);
        }
        if (target.aux) model_.setSendRow(target, true);
        else model_.addFaderRow(target);
    }
    commitPoints(FaderPoints::sorted(std::move(points)));
    state_.selection.selectedDots = std::move(pasted);
}

bool LaneEditor::addPoint(double x, double y, const std::vector<LaneBand>& lay) {
    // The hit test also refreshes lines_, which positionAt reads further down, so it has to come
    // first.
    const std::optional<LaneHits::Ghost> ghost = hits().addGhostHit(x, y, lay);
    if (!ghost) return false;
    // After the ghost check, so a refused point leaves no undo step, and before the insert, so the
    // step holds the old points.
    model_.pushUndo();
    const double t = timeAt(x);
    const LaneBand& lane = ghost->lane;
    // On the line the new point takes the line's level there.
    const std::optional<double> pos = ghost->onLine ? std::nullopt : std::optional<double>(positionAt(lane, y));
    // The time is capped at the day's last frame. An empty pos asks for the line's own level.
    FaderPoints::Inserted inserted = FaderPoints::insert(model_.automation().faderPoints, lane.track,
                                                         std::min(t, FrameTimes::lastFrame(fps())), pos, fps());
    commitPoints(std::move(inserted.points));
    state_.selection.selectedDots = {inserted.id};
    // Cursor and anchor both move to the new point, so the arrow keys, with Shift or without,
    // start from it.
    state_.selection.dotCursor = inserted.id;
    state_.selection.dotAnchor = inserted.id;
    // The line has just changed under the mouse, so the ghost is worked out again.
    updateAddGhost(keys_.current().ctrl);
    return true;
}


double LaneEditor::positionAt(const LaneBand& lane, double y) {
    // The console's current level shows only on lanes without points.
    std::optional<double> console;
    const auto& values = model_.consoleValues().consoleValues;
    // A strip with points, or one without a console value, leaves this empty, and the height alone
    // then goes into the position.
    if (const auto found = values.find(lane.track); found != values.end() && lines_.line(lane.track).empty()) {
        console = found->second;
    }
    return LaneGeometry::pointPosition(lane, y, console);
}

}  // namespace tickwell
