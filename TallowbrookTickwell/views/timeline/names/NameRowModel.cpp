/*
 * Gathers what one lane row shows from the automation, the selection, the settings and the fader
 * engine into a plain value that can be compared with the previous one. The point counts are made
 * beforehand for all strips together, so building a row does not scan the fader points again.
 */
#include "views/timeline/names/NameRowModel.hpp"

#include <algorithm>

#include "platform/LanguageFlag.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/TimelineSettings.hpp"
#include "views/timeline/names/SendPickerRows.hpp"

namespace tickwell {

// A strip without points gets no entry, so a reader has to take a missing key as 0, as the summary
// in of() does.
std::unordered_map<FaderTrack, std::size_t> NameRowModel::pointCounts(const std::vector<FaderPoint>& points) {
    std::unordered_map<FaderTrack, std::size_t> counts;
    for (const FaderPoint& point : points) ++counts[point.track];
    return counts;
}

NameRowModel NameRowModel::of(const TimelineModel& timeline, const TimelineViewState::Selection& selection,
                              const TimelineSettings& settings, const LaneBand& band,
                              const std::unordered_map<FaderTrack, std::size_t>& points) {
    const AutomationState& automation = timeline.automation();
    const FaderSetup& setup = automation.faderSetup;
    const FaderTrack& track = band.track;
    NameRowModel row;
    row.band = band;
    row.width = settings.namesWidth();
    row.title = LaneTitle::of(track, timeline.consoleValues().faderNames, timeline);
    row.label = timeline.trackLabel(track);
    row.selected = selection.selectedLanes.contains(track);
    row.cursor = selection.laneCursor == track;
    row.reads = setup.reads(track);
    row.writes = setup.writes(track);
    row.hand = timeline.faderEngine().manualTracks.contains(track);
    row.removed = RemovedLanes::of(track, automation);
    // On a send row these fields keep their defaults and so never make two models differ.
    if (row.channelRow()) {
        row.foldEnabled = SendPickerRows::foldEnabled(track, setup);
        row.open = std::find(setup.open.begin(), setup.open.end(), track) != setup.open.end();
        row.badge = RemovedLanes::badge(track, automation);
    }
    // The summary needs row.removed, filled above. A lane 60 high with a strip of 20 leaves 40,
    // less than 44, and gets none.
    if (row.twoLines()) {
        const auto count = points.find(track);
        row.summary = RemovedLanes::summary(track, row.removed, count != points.end() ? count->second : 0, timeline);
    }
    // Counts cues of exactly this track that switch the mute on; cues that switch it off are left
    // out.
    row.muteOnCount = static_cast<std::size_t>(std::count_if(
        automation.muteCues.begin(), automation.muteCues.end(),
        [&](const MuteCue& cue) { return cue.track == track && cue.on; }));
    // Part of the compared value, so a change of language alone is enough to have the row built
    // again.
    row.estonian = isEstonian();
    return row;
}

}  // namespace tickwell
