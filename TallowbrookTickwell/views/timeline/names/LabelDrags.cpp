/*
 * Turns presses, moves and releases over the lane names into lane selection and lane heights. The
 * first changed call of a gesture decides from the press point whether it resizes or selects and
 * keeps that in labelDrag; later moves act on it, and ended clears it and treats a short selecting
 * gesture as a click. Heights are read from the settings as text and written back, while
 * selection, anchor and cursor live in the view state. A release without a preceding changed call
 * does nothing.
 */
#include "views/timeline/names/LabelDrags.hpp"

#include <algorithm>
#include <cmath>

#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/TimelineSettings.hpp"

namespace tickwell::LabelDrags {
namespace {

constexpr double minLaneH = 30;
constexpr double maxLaneH = 600;
constexpr double minMuteH = 20;
constexpr double maxMuteH = 200;
// A double click makes a lane this tall; from this height on it goes back to normal.
constexpr double largeLaneH = 200;
constexpr double largeFrom = 180;

std::optional<FaderTrack> trackAt(const std::vector<LaneBand>& layout, double y) {
    const std::optional<LaneBand> band = LaneLayout::laneAtY(y, layout);
    if (!band) return std::nullopt;
    return band->track;
}

void toggle(std::unordered_set<FaderTrack>& set, const FaderTrack& track) {
    // erase returns how many entries it removed, so 0 means the track was absent and has to be
    // added.
    if (!set.erase(track)) set.insert(track);
}

void resize(TimelineSettings& settings, const LabelResize& drag, double y) {
    // Reckoned from the height at the press and not from the last move, so clamping does not add
    // up along the drag. A lane of 60 pressed at 100 becomes 90 at 130; at 20 the sum is -20,
    // which is raised to minLaneH. All dragged tracks get the same height.
    const double wanted = drag.orig + y - drag.startY;
    if (drag.mute) {
        LaneLayout::Heights heights = LaneLayout::parseHeights(settings.muteHeightsText());
        for (const FaderTrack& track : drag.tracks) heights[track] = std::clamp(wanted, minMuteH, maxMuteH);
        settings.setMuteHeightsText(LaneLayout::heightsText(heights));
    } else {
        LaneLayout::Heights heights = LaneLayout::parseHeights(settings.heightsText());
        for (const FaderTrack& track : drag.tracks) heights[track] = std::clamp(wanted, minLaneH, maxLaneH);
        settings.setHeightsText(LaneLayout::heightsText(heights));
    }
}

void selectRange(TimelineViewState::Selection& selection, const LabelSelect& drag, const std::vector<LaneBand>& layout,
                 const std::vector<FaderTrack>& lanes, double y) {
    const std::optional<FaderTrack> current = trackAt(layout, y);
    // Without an anchor, or with the pointer over no lane, the selection stays as the last move
    // left it.
    if (!selection.laneAnchor || !current) return;
    const auto anchor = std::find(lanes.begin(), lanes.end(), *selection.laneAnchor);
    const auto reached = std::find(lanes.begin(), lanes.end(), *current);
    if (anchor == lanes.end() || reached == lanes.end()) return;
    // Built from the drag's base at every move, so lanes drop out again when the pointer turns
    // back.
    std::unordered_set<FaderTrack> selected = drag.base;
    // The range holds both ends and may run either way: an anchor at index 4 and a pointer at
    // index 2 add lanes 2 to 4. Both iterators were checked against end, so one past the larger is
    // still valid.
    selected.insert(std::min(anchor, reached), std::max(anchor, reached) + 1);
    selection.selectedLanes = std::move(selected);
    selection.laneCursor = *current;
}

bool isDoubleClick(const TimelineViewState::Lanes& lanes, const FaderTrack& track, TimelineClock::time_point now,
                   std::chrono::milliseconds doubleClick) {
    // Both clicks must fall on the same track, and a gap equal to doubleClick is already too long.
    return lanes.lastLabelClick && lanes.lastLabelClick->track == track && now - lanes.lastLabelClick->at < doubleClick;
}

void toggleMuteStripSize(TimelineSettings& settings, const LaneBand& band) {
    const double normal = LaneLayout::muteRowHeight(band.track, {}, settings.defaultH());
    LaneLayout::Heights heights = LaneLayout::parseHeights(settings.muteHeightsText());
    // With a normal height of 24, a strip below 34 is stored as 80, the larger of 48 and 80. A
    // strip of 34 or more loses its stored height.
    if (band.strip < normal + 10) {
        heights[band.track] = std::max(2 * normal, 80.0);
    } else {
        heights.erase(band.track);
    }
    settings.setMuteHeightsText(LaneLayout::heightsText(heights));
}

void toggleLaneSize(const TimelineViewState::Selection& selection, TimelineSettings& settings, const FaderTrack& track) {
    LaneLayout::Heights heights = LaneLayout::parseHeights(settings.heightsText());
    const auto own = heights.find(track);
    const double current = own != heights.end() ? own->second : settings.defaultH();
    // A double click on a selected lane resizes the whole selection, on an unselected one that
    // lane alone.
    const std::vector<FaderTrack> tracks =
        selection.selectedLanes.contains(track)
            ? std::vector<FaderTrack>(selection.selectedLanes.begin(), selection.selectedLanes.end())
            : std::vector<FaderTrack>{track};
    for (const FaderTrack& each : tracks) {
        // The clicked lane's height decides for all of them, so lanes of mixed heights end up
        // alike. At 179 they are stored as 200, at 180 their own entries are dropped.
        if (current < largeFrom) {
            heights[each] = largeLaneH;
        } else {
            heights.erase(each);
        }
    }
    settings.setHeightsText(LaneLayout::heightsText(heights));
}

void click(TimelineViewState::Lanes& lanes, TimelineViewState::Selection& selection, TimelineSettings& settings,
           const LaneBand& band, double y, ModifierKeys keys, TimelineClock::time_point now,
           std::chrono::milliseconds doubleClick) {
    const FaderTrack& track = band.track;
    if (isDoubleClick(lanes, track, now, doubleClick)) {
        // The mute strip is the lowest part of the band: with top 100, h 80 and strip 20 it starts
        // at 160.
        if (band.strip > 0 && y >= band.top + band.h - band.strip) {
            toggleMuteStripSize(settings, band);
        } else {
            toggleLaneSize(selection, settings, track);
        }
        // Forgetting the click keeps a quick third one from counting as another double click.
        lanes.lastLabelClick.reset();
        return;
    }
    lanes.lastLabelClick = TimelineViewState::LabelClick{track, now};
    selection.laneCursor = track;
    // Shift leaves the anchor where it is. The range from it was already selected by changed,
    // which does so for Shift even without movement.
    if (!keys.shift) {
        selection.laneAnchor = track;
        if (keys.ctrl) {
            toggle(selection.selectedLanes, track);
        } else if (selection.selectedLanes.size() == 1 && selection.selectedLanes.contains(track)) {
            // A plain click on the only selected lane deselects it.
            selection.selectedLanes.clear();
        } else {
            selection.selectedLanes = {track};
        }
    } else if (keys.ctrl) {
        toggle(selection.selectedLanes, track);
    }
}

}  // namespace

std::optional<EdgeHit> edgeHit(const std::vector<LaneBand>& layout, double y) {
    for (const LaneBand& band : layout) {
        // The bottom edge is tested first and belongs to the strip where there is one. With top
        // 100, h 80 and strip 20, a y of 178 grabs the strip's height and 162 the fader part's;
        // exactly 4 away is a miss.
        if (std::abs(band.top + band.h - y) < edgeReach) return EdgeHit{band, band.strip > 0};
        if (band.strip > 0 && std::abs(band.top + band.h - band.strip - y) < edgeReach) return EdgeHit{band, false};
    }
    return std::nullopt;
}

double Gesture::distance() const { return std::hypot(location.x - start.x, location.y - start.y); }

void changed(TimelineViewState& state, TimelineSettings& settings, const std::vector<LaneBand>& layout,
             const std::vector<FaderTrack>& lanes, const Gesture& gesture, ModifierKeys keys) {
    state.focused = true;
    if (!state.lanes.labelDrag) {
        if (const std::optional<EdgeHit> hit = edgeHit(layout, gesture.start.y)) {
            const FaderTrack& track = hit->band.track;
            std::vector<FaderTrack> tracks{track};
            const std::unordered_set<FaderTrack>& selected = state.selection.selectedLanes;
            // A lane edge in the selection drags all selected lanes; a mute strip is resized only
            // for its own lane.
            if (!hit->mute && selected.contains(track)) tracks.assign(selected.begin(), selected.end());
            // The stored lane height leaves out the strip, so a band of 80 with a strip of 20
            // starts at 60.
            const double orig = hit->mute ? hit->band.strip : hit->band.h - hit->band.strip;
            state.lanes.labelDrag = LabelResize{std::move(tracks), track, orig, gesture.start.y, hit->mute};
        } else {
            // Shift or Ctrl keeps the present selection as the base that the range is added to; a
            // plain drag starts from none.
            state.lanes.labelDrag =
                LabelSelect{keys.shift || keys.ctrl ? state.selection.selectedLanes : std::unordered_set<FaderTrack>{}};
            if (!keys.shift) state.selection.laneAnchor = trackAt(layout, gesture.start.y);
        }
    }
    if (const auto* drag = std::get_if<LabelResize>(&*state.lanes.labelDrag)) {
        resize(settings, *drag, gesture.location.y);
    } else if (const auto& select = std::get<LabelSelect>(*state.lanes.labelDrag);
               gesture.distance() > clickReach || keys.shift) {
        selectRange(state.selection, select, layout, lanes, gesture.location.y);
    }
}

void ended(TimelineViewState::Lanes& lanes, TimelineViewState::Selection& selection, TimelineSettings& settings,
           const std::vector<LaneBand>& layout, const Gesture& gesture, ModifierKeys keys,
           TimelineClock::time_point now, std::chrono::milliseconds doubleClick) {
    // Must be read before the reset below, which forgets the kind of drag. The distance is from
    // press to release, so a pointer that wandered off and came back counts as a click.
    const bool wasClick =
        lanes.labelDrag && std::holds_alternative<LabelSelect>(*lanes.labelDrag) && gesture.distance() <= clickReach;
    lanes.labelDrag.reset();
    if (!wasClick) return;
    if (const std::optional<LaneBand> band = LaneLayout::laneAtY(gesture.location.y, layout)) {
        click(lanes, selection, settings, *band, gesture.location.y, keys, now, doubleClick);
    }
}

}  // namespace tickwell::LabelDrags
