/*
 * Deletes from the fader timeline, either the selected points or whole rows with what lies on
 * them. Pure helpers first work out the outcome from the lists they are given: which point takes
 * over the selection, or which tracks a row deletion covers and how much it removes. The two
 * functions that take the model then push one undo step before their first change and replace the
 * model's lists with filtered copies. They tidy the selection last, so the helpers still see the
 * old one.
 */
#include "views/timeline/TimelineUndo.hpp"

#include <algorithm>

#include "faders/FaderPoints.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/timeline/TimelineModel.hpp"

namespace tickwell::TimelineUndo {
namespace {

// Copies the elements for which `keep` returns true, in their old order; the source list stays
// untouched.
template <class T, class Keep>
std::vector<T> kept(const std::vector<T>& list, Keep keep) {
    std::vector<T> out;
    std::copy_if(list.begin(), list.end(), std::back_inserter(out), keep);
    return out;
}

bool listed(const std::vector<FaderTrack>& list, const FaderTrack& track) {
    return std::find(list.begin(), list.end(), track) != list.end();
}

}  // namespace

// Picks the nearest unselected point in the lane of the last selected one, looking forward first
// and then back. With p1, p2, p3 in one lane, deleting p2 gives p3, and deleting p2 and p3 gives
// p1. Empty when no selected id is in the list or the lane has no other point left.
std::optional<UUID> cursorAfterDeletion(const std::vector<FaderPoint>& points, const std::unordered_set<UUID>& selected) {
    const std::vector<FaderPoint> sorted = FaderPoints::sorted(points);
    const auto latest = std::find_if(sorted.rbegin(), sorted.rend(),
                                     [&](const FaderPoint& point) { return selected.contains(point.id); });
    if (latest == sorted.rend()) return std::nullopt;
    const FaderTrack lane = latest->track;
    const auto free = [&](const FaderPoint& point) { return point.track == lane && !selected.contains(point.id); };
    // A reverse iterator's base() stands one past its element, hence the step back. Turned into a
    // reverse iterator again below, `at` starts the search at the element before it.
    const auto at = latest.base() - 1;  // the latest selected point, forward
    if (const auto after = std::find_if(at + 1, sorted.end(), free); after != sorted.end()) return after->id;
    const auto before = std::find_if(std::make_reverse_iterator(at), sorted.rend(), free);
    if (before != sorted.rend()) return before->id;
    return std::nullopt;
}

// An empty selection returns before pushUndo, so it leaves no undo step.
void deleteSelectedPoints(TimelineModel& model) {
    TimelineViewState& state = model.state();
    if (state.selection.selectedDots.empty()) return;
    model.pushUndo();
    const std::vector<FaderPoint>& points = model.automation().faderPoints;
    // Must run before the points are replaced and the selection cleared, as it needs both.
    const std::optional<UUID> next = cursorAfterDeletion(points, state.selection.selectedDots);
    model.replacePoints(
        kept(points, [&](const FaderPoint& point) { return !state.selection.selectedDots.contains(point.id); }));
    state.selection.selectedDots.clear();
    if (next) state.selection.selectedDots.insert(*next);
    state.selection.dotCursor = next;
    state.selection.dotAnchor = next;
}

// A click on a selected lane covers the whole selection, a click elsewhere only the clicked lane.
RowDeletion rowDeletion(const FaderTrack& clicked, const std::unordered_set<FaderTrack>& selectedLanes,
                        const AutomationState& automation) {
    RowDeletion deletion;
    if (selectedLanes.contains(clicked)) {
        deletion.rows.assign(selectedLanes.begin(), selectedLanes.end());
        // The set has no defined order; sorting gives the rows a fixed one.
        std::stable_sort(deletion.rows.begin(), deletion.rows.end());
    } else {
        deletion.rows = {clicked};
    }
    deletion.tracks = deletion.rows;
    // Adds a send once, if a non-send row has its type and index. A send that is itself a row is
    // already listed, so it does not set `sends`, and deleting it leaves its channel's other sends
    // alone.
    const auto add = [&](const FaderTrack& track) {
        if (!track.isSend() || listed(deletion.tracks, track)) return;
        const bool ofRow = std::any_of(deletion.rows.begin(), deletion.rows.end(), [&](const FaderTrack& row) {
            return !row.isSend() && row.type == track.type && row.idx == track.idx;
        });
        if (!ofRow) return;
        deletion.tracks.push_back(track);
        deletion.sends = true;
    };
    for (const FaderPoint& point : automation.faderPoints) add(point.track);
    for (const MuteCue& cue : automation.muteCues) add(cue.track);
    for (const FaderTrack& send : automation.faderSetup.shownSends) add(send);
    // Counted once `tracks` is complete, so the totals include the added sends.
    deletion.points = static_cast<std::size_t>(std::count_if(
        automation.faderPoints.begin(), automation.faderPoints.end(),
        [&](const FaderPoint& point) { return listed(deletion.tracks, point.track); }));
    deletion.mutes = static_cast<std::size_t>(std::count_if(automation.muteCues.begin(), automation.muteCues.end(),
                                                            [&](const MuteCue& cue) { return listed(deletion.tracks, cue.track); }));
    return deletion;
}

// `label` appears only when a single row goes; several rows are given by number.
Prompts::Alert deleteRowsAlert(const RowDeletion& deletion, const std::string& label) {
    const std::string k = std::to_string(deletion.rows.size());
    const std::string n = std::to_string(deletion.points);
    const std::string m = std::to_string(deletion.mutes);
    Prompts::Alert alert;
    alert.style = Prompts::Alert::Style::warning;
    alert.message = deletion.rows.size() == 1 ? localized<std::string>("Delete " + label + "?", "Kas kustutan " + label + "?")
                                              : localized<std::string>("Delete " + k + " rows?", "Kas kustutan " + k + " rida?");
    alert.information = localized<std::string>(n + " point(s) and " + m + " mute change(s) will be removed",
                                               "Eemaldatakse " + n + " punkti ja " + m + " mute'i muutust");
    if (deletion.sends) alert.information += localized<std::string>(", including this channel's sends", ", ka selle kanali sendid");
    alert.information += localized<std::string>(". Undo brings them back.", ". Võta tagasi toob need tagasi.");
    alert.buttons = {localized<std::string>("Delete", "Kustuta"), localized<std::string>("Cancel", "Katkesta")};
    // Index of Cancel in `buttons`; laneMenuDeleteRows goes ahead only on index 0, Delete.
    alert.dismissButton = 1;
    return alert;
}

void laneMenuDeleteRows(TimelineModel& model, const FaderTrack& clicked) {
    TimelineViewState& state = model.state();
    const RowDeletion deletion = rowDeletion(clicked, state.selection.selectedLanes, model.automation());
    // Rows without points or mute changes go without a question.
    if (deletion.points + deletion.mutes >= 1) {
        const Prompts::Answer answer = model.prompts().alert(deleteRowsAlert(deletion, model.trackLabel(deletion.rows.front())));
        if (answer.button != 0) return;
    }
    const auto cleared = [&](const FaderTrack& track) { return listed(deletion.tracks, track); };
    // Pushed after the answer, so cancelling leaves no undo step.
    model.pushUndo();
    const AutomationState& automation = model.automation();
    model.replacePoints(kept(automation.faderPoints, [&](const FaderPoint& point) { return !cleared(point.track); }));
    model.replaceMuteCues(kept(automation.muteCues, [&](const MuteCue& cue) { return !cleared(cue.track); }));
    // Waves without a lane belong to no row and stay.
    model.setAudioWaves(kept(model.levels().audioWaves, [&](const AudioWave& wave) { return !wave.lane || !cleared(*wave.lane); }));
    // Edited as a copy and handed back in one call.
    FaderSetup setup = automation.faderSetup;
    setup.autoRanges = kept(setup.autoRanges, [&](const AutoRange& range) { return !cleared(range.track); });
    const auto drop = [&](std::vector<FaderTrack>& list) { list = kept(list, [&](const FaderTrack& t) { return !cleared(t); }); };
    drop(setup.noRead);
    drop(setup.write);
    drop(setup.shownSends);
    model.setFaderSetup(std::move(setup));
    model.removeRows(deletion.tracks);
    // Lanes selected elsewhere stay selected when the clicked lane was not among them.
    for (const FaderTrack& track : deletion.tracks) state.selection.selectedLanes.erase(track);
    state.selection.selectedDots.clear();
}

}  // namespace tickwell::TimelineUndo
