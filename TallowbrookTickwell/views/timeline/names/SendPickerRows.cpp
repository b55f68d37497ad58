/*
 * Works out what the send picker lists for a channel and carries out its ticks. rows() compares
 * the fader setup, which says which sub-rows are shown, with the mute changes and fader points,
 * which decide the dots. The two toggle functions look up the present state in the same setup and
 * ask the model for the opposite, with a question before a row is hidden. Nothing is stored here,
 * so the caller has to fetch the rows again after a change.
 */
#include "views/timeline/names/SendPickerRows.hpp"

#include <algorithm>

#include "platform/LanguageFlag.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/menus/RowConfirmations.hpp"

namespace tickwell::SendPickerRows {
namespace {

bool listed(const std::vector<FaderTrack>& list, const FaderTrack& track) {
    return std::find(list.begin(), list.end(), track) != list.end();
}

// Works for mute changes and fader points alike: an entry type needs only a `track` to compare.
template <class Entry>
bool holds(const std::vector<Entry>& entries, const FaderTrack& track) {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.track == track; });
}

}  // namespace

std::string title(const FaderTrack& channel, const TimelineModel& model) {
    const std::string label = model.trackLabel(channel);
    return localized("Lanes of " + label, label + " rajad");
}

// The order of the result is the order on screen. Both rows at the front are there even when the
// model has no send targets.
std::vector<Row> rows(const FaderTrack& channel, const TimelineModel& model) {
    const AutomationState& automation = model.automation();
    const FaderSetup& setup = automation.faderSetup;
    std::vector<Row> out;
    Row mute;
    mute.kind = Row::Kind::mute;
    mute.track = channel;
    mute.label = "Mute";
    mute.shown = listed(setup.muteRows, channel);
    mute.dot = holds(automation.muteCues, channel);
    out.push_back(mute);
    Row pan;
    pan.kind = Row::Kind::pan;
    pan.track = FaderTrack::pan(channel);
    pan.label = localized<std::string>("Pan", "Panoraam");
    pan.shown = listed(setup.shownSends, pan.track);
    pan.dot = holds(automation.faderPoints, pan.track);
    out.push_back(pan);
    const std::vector<FaderTrack> targets = model.sendTargets();
    for (std::size_t aux = 0; aux < targets.size(); ++aux) {
        Row send;
        // The third value is the target's place in sendTargets(), so the third target of a channel
        // gives a send with 2 there. The label comes from the target, not from the channel. `kind`
        // is left at its default, send.
        send.track = FaderTrack{channel.type, channel.idx, static_cast<std::int64_t>(aux)};
        send.label = model.trackLabel(targets[aux]);
        send.shown = listed(setup.shownSends, send.track);
        send.onOffShown = listed(setup.muteRows, send.track);
        send.onOffChanges = holds(automation.muteCues, send.track);
        // Either sort of automation lights the send's dot, so mute changes show up both here and
        // in the colour of the ON/OFF text.
        send.dot = send.onOffChanges || holds(automation.faderPoints, send.track);
        out.push_back(send);
    }
    return out;
}

// Showing a row never asks. Hiding goes through the confirmation, and when that returns false the
// model is left untouched, so the row stays listed and ticked.
void toggleMuteRow(TimelineModel& model, const FaderTrack& track) {
    if (!listed(model.automation().faderSetup.muteRows, track)) {
        model.setMuteRow(track, true);
    } else if (RowConfirmations::confirmMuteRowRemoval(model, track)) {
        model.setMuteRow(track, false);
    }
}

// Same steps as toggleMuteRow(), but on the list of shown pans and sends and with that list's own
// question.
void toggleSendRow(TimelineModel& model, const FaderTrack& track) {
    if (!listed(model.automation().faderSetup.shownSends, track)) {
        model.setSendRow(track, true);
    } else if (RowConfirmations::confirmSendRowRemoval(model, track)) {
        model.setSendRow(track, false);
    }
}

// Looks for a shown sub-lane with the channel's type and index; the tracks cannot be compared
// whole, as a send also carries its target's number. False when nothing is shown.
bool foldEnabled(const FaderTrack& channel, const FaderSetup& setup) {
    return std::any_of(setup.shownSends.begin(), setup.shownSends.end(), [&](const FaderTrack& track) {
        return track.type == channel.type && track.idx == channel.idx && track.isSend();
    });
}

std::string muteRowHelp() {
    return localized<std::string>("Shows the mute automation row under the channel. It does not mute the channel by itself.",
                                  "Toob kanali alla mute'i automaatika rea. See ise kanalit ei mute'i.");
}
std::string mutesDotHelp() { return localized<std::string>("Has mute changes", "Mute'i muutused olemas"); }
std::string automationDotHelp() { return localized<std::string>("Has automation", "Automaatika olemas"); }
std::string onOffHelp() {
    return localized<std::string>("ON/OFF automation row of this send (also shows the send row).",
                                  "Selle sendi ON/OFF automaatika rida (toob ka sendi rea nähtavale).");
}
std::string foldHelp() {
    return localized<std::string>("Show or hide this channel's send rows", "Näita või peida selle kanali sendiread");
}

}  // namespace tickwell::SendPickerRows
