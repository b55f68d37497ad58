/*
 * Builds the question asked before a row goes and turns the answer into a go-ahead. Each confirm
 * function takes the label and the current automation from the model, hands them to the matching
 * alert builder, and asks only if an alert came back. The builders work on plain values, so
 * wording and condition can be checked without a model or a prompt. Nothing here removes a row:
 * true only tells the caller to go on.
 */
#include "views/timeline/menus/RowConfirmations.hpp"

#include <algorithm>

#include "platform/LanguageFlag.hpp"
#include "views/timeline/TimelineModel.hpp"

namespace tickwell::RowConfirmations {

namespace {

std::string text(const std::string& english, const std::string& estonian) { return localized(english, estonian); }

Prompts::Alert removeAlert(std::string message, std::string information) {
    Prompts::Alert alert;
    alert.style = Prompts::Alert::Style::warning;
    alert.message = std::move(message);
    alert.information = std::move(information);
    // The order is a rule: confirmed() takes button 0 as consent, so the removing button must stay
    // ahead of the cancelling one.
    alert.buttons = {text("Remove", "Eemalda"), text("Cancel", "Katkesta")};
    return alert;
}

// Serves fader points and mute changes alike, as both carry a `track`. An empty list gives false,
// hence no question.
template <class Entry>
bool hasTrack(const std::vector<Entry>& entries, const FaderTrack& track) {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.track == track; });
}

// Without an alert the answer is true and the prompt is never reached; the test must come first
// because the alert is dereferenced after it.
bool confirmed(TimelineModel& model, const std::optional<Prompts::Alert>& alert) {
    return !alert || model.prompts().alert(*alert).button == 0;
}

}  // namespace

std::optional<Prompts::Alert> muteRowAlert(const FaderTrack& track, const std::string& label,
                                           const std::vector<MuteCue>& mutes) {
    if (!hasTrack(mutes, track)) return std::nullopt;
    // The kind of track changes only the wording; the condition for asking is the same for both.
    const std::string message =
        track.isSend() ? text("Remove the ON/OFF row of " + label + "?", "Kas eemaldan " + label + " ON/OFF rea?")
                       : text("Remove the mute row of " + label + "?", "Kas eemaldan " + label + " mute'i rea?");
    return removeAlert(message, text("Its changes stay but do not play until you bring the row back (Lanes).",
                                     "Muutused jäävad alles, aga ei mängi, kuni rea tagasi tood (Rajad)."));
}

std::optional<Prompts::Alert> sendRowAlert(const FaderTrack& track, const std::string& label,
                                           const std::vector<FaderPoint>& points, const std::vector<MuteCue>& mutes) {
    // Either kind of automation is enough: a row with no points but one mute change still gets the
    // question.
    if (!hasTrack(points, track) && !hasTrack(mutes, track)) return std::nullopt;
    return removeAlert(text("Remove " + label + "?", "Kas eemaldan " + label + "?"),
                       text("Its automation stays but does not play until you bring the row back (Lanes).",
                            "Automaatika jääb alles, aga ei mängi, kuni rea tagasi tood (Rajad)."));
}

bool confirmMuteRowRemoval(TimelineModel& model, const FaderTrack& track) {
    return confirmed(model,
                     muteRowAlert(track, model.trackLabel(track), model.automation().muteCues));
}

bool confirmSendRowRemoval(TimelineModel& model, const FaderTrack& track) {
    const AutomationState& automation = model.automation();
    return confirmed(model,
                     sendRowAlert(track, model.trackLabel(track), automation.faderPoints, automation.muteCues));
}

}  // namespace tickwell::RowConfirmations
