/*
 * Finds the automation of a channel whose lanes are not on the timeline and words it for the names
 * column. removedSends and removedMuteLanes compare what has automation with the lists of shown
 * lanes, and of joins their results. badge and summary turn these into short texts, flags and
 * tooltips, while bringBack is the one function here that changes the model, showing the given
 * lanes again.
 */
#include "views/timeline/names/RemovedLanes.hpp"

#include <algorithm>
#include <unordered_set>

#include "platform/LanguageFlag.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/TimelineModel.hpp"

namespace tickwell::RemovedLanes {
namespace {

bool listed(const std::vector<FaderTrack>& list, const FaderTrack& track) {
    return std::find(list.begin(), list.end(), track) != list.end();
}

// Compares type and index but not the aux, so a channel's sends match it as well as the channel
// itself.
bool ofChannel(const FaderTrack& track, const FaderTrack& channel) {
    return track.type == channel.type && track.idx == channel.idx;
}

std::vector<FaderTrack> sorted(std::vector<FaderTrack> tracks) {
    std::sort(tracks.begin(), tracks.end());
    return tracks;
}

std::string text(const std::string& english, const std::string& estonian) { return localized(english, estonian); }

// Each label on a line of its own after a newline. Appended piece by piece: GCC 12 at -O3 warns
// falsely about "\n" + std::string.
std::string joinedLabels(const std::vector<FaderTrack>& tracks, const TimelineModel& model) {
    std::string out;
    for (const FaderTrack& track : tracks) {
        out += '\n';
        out += model.trackLabel(track);
    }
    return out;
}

}  // namespace

// Of three sends with automation of which one is listed in shownSends, the other two are returned,
// in sorted order.
std::vector<FaderTrack> removedSends(const FaderTrack& channel, const AutomationState& automation) {
    const auto automated = LaneLayout::sendsWithAutomation(channel, automation);
    std::vector<FaderTrack> out;
    for (const FaderTrack& track : automated) {
        if (!listed(automation.faderSetup.shownSends, track)) out.push_back(track);
    }
    return sorted(std::move(out));
}

std::vector<FaderTrack> removedMuteLanes(const FaderTrack& channel, const AutomationState& automation) {
    std::unordered_set<FaderTrack> tracks;
    for (const MuteCue& cue : automation.muteCues) {
        // Lets through the channel's own mute and the ON/OFF of its sends, but not pan. Cues that
        // switch off count too, since cue.on is not looked at.
        if (ofChannel(cue.track, channel) && !cue.track.isPan() && !listed(automation.faderSetup.muteRows, cue.track)) {
            tracks.insert(cue.track);
        }
    }
    // The set drops the repeats of a track with several cues but has no fixed order. Sorting makes
    // equal states give equal lists, so comparing row models finds no false difference.
    return sorted({tracks.begin(), tracks.end()});
}

std::vector<RemovedLane> of(const FaderTrack& row, const AutomationState& automation) {
    // A send row has no lanes under it, so only the channel's row reports removed ones.
    if (row.isSend()) return {};
    std::vector<RemovedLane> out;
    // Sends come before mute strips. A send can appear twice, once as each kind, when both its row
    // and its ON/OFF strip are off the timeline.
    for (const FaderTrack& track : removedSends(row, automation)) out.push_back({RemovedLane::Kind::send, track});
    for (const FaderTrack& track : removedMuteLanes(row, automation)) out.push_back({RemovedLane::Kind::mute, track});
    return out;
}

Badge badge(const FaderTrack& channel, const AutomationState& automation) {
    // The number on the badge counts sends with automation, while removed also counts mute strips:
    // two removed sends and a removed mute give "Lanes 2" with a tooltip that says 3.
    const std::size_t automated = LaneLayout::sendsWithAutomation(channel, automation).size();
    const std::size_t removed = of(channel, automation).size();
    const std::size_t folded = LaneLayout::foldedSends(channel, automation).size();
    Badge out;
    out.text = automated == 0 ? text("Lanes", "Rajad") : text("Lanes ", "Rajad ") + std::to_string(automated);
    out.removed = removed >= 1;
    out.folded = folded >= 1;
    // Removed lanes take the tooltip ahead of folded ones, because they do not play; both flags
    // can still be set together.
    if (removed >= 1) {
        out.help = text("Lanes: " + std::to_string(removed) + " with automation removed (not playing). Click to choose.",
                        "Rajad: " + std::to_string(removed) + " automaatikaga eemaldatud (ei mängi). Klõpsa, et valida.");
    } else if (folded >= 1) {
        out.help = text("Lanes: " + std::to_string(folded) + " sends folded, still playing. Click to choose.",
                        "Rajad: " + std::to_string(folded) + " sendi kokku pandud, mängivad edasi. Klõpsa, et valida.");
    } else {
        out.help = text("Automation lanes under this channel: mute, pan and sends (with their ON/OFF).",
                        "Automaatika rajad selle kanali all: mute, panoraam ja sendid (koos ON/OFF-iga).");
    }
    return out;
}

// The first case that applies wins: removed lanes, folded sends, the row's own points, its mute
// cues, then "empty". With 2 lanes removed and 30 points the text is "2 removed · Bring back", and
// the points are not mentioned.
Summary summary(const FaderTrack& row, const std::vector<RemovedLane>& removed, std::size_t points,
                const TimelineModel& model) {
    const AutomationState& automation = model.automation();
    Summary out;
    if (!removed.empty()) {
        out.kind = Summary::Kind::bringBack;
        out.text = std::to_string(removed.size()) + text(" removed · Bring back", " eemaldatud · Too tagasi");
        out.help = text("Removed lanes with automation (do not play):", "Eemaldatud automaatikaga rajad (ei mängi):");
        for (const RemovedLane& lane : removed) {
            // Passing one lane at a time puts each label on its own line and lets the suffix below
            // land on that same line.
            out.help += joinedLabels({lane.track}, model);
            if (lane.kind == RemovedLane::Kind::mute) out.help += lane.track.isSend() ? " ON/OFF" : " mute";
        }
        return out;
    }
    // Folding concerns the sends under a channel, so a send row goes straight on to its own
    // content.
    if (!row.isSend()) {
        if (const std::vector<FaderTrack> folded = LaneLayout::foldedSends(row, automation); !folded.empty()) {
            out.kind = Summary::Kind::show;
            out.text = std::to_string(folded.size()) + text(" playing · Show", " mängib · Näita");
            out.help = text("Folded sends with automation (they keep playing):",
                            "Kokku pandud automaatikaga sendid (mängivad edasi):") +
                       joinedLabels(folded, model);
            return out;
        }
    }
    // Matches the row's exact track, so a channel does not count the ON/OFF cues of its sends.
    const bool mutes = std::any_of(automation.muteCues.begin(), automation.muteCues.end(),
                                   [&](const MuteCue& cue) { return cue.track == row; });
    const std::string pointsText = std::to_string(points) + text(" pts", " p");
    // From here on kind keeps its default, as these texts only describe the row; mute cues are
    // named only when there are no points.
    if (points > 0) {
        out.text = pointsText;
    } else if (mutes) {
        out.text = row.isSend() ? "ON/OFF" : "mute";
    } else {
        out.text = text("empty", "tühi");
    }
    return out;
}

void bringBack(TimelineModel& model, const std::vector<RemovedLane>& removed) {
    // One snapshot ahead of the loop, so that it holds the state from before the first lane
    // returns.
    model.pushUndo();
    for (const RemovedLane& lane : removed) {
        if (lane.kind == RemovedLane::Kind::mute) {
            model.setMuteRow(lane.track, true);
        } else {
            model.setSendRow(lane.track, true);
        }
    }
}

}  // namespace tickwell::RemovedLanes
