/*
 * Turns a click on a row's R, W or HAND button into one call on the timeline model for a list of
 * strips. The click handlers get that list from targets(); R and W first read the clicked row's
 * own state and send its opposite to the whole list. The help texts come in English or Estonian.
 */
#include "views/timeline/names/RowButtons.hpp"

#include "platform/LanguageFlag.hpp"
#include "views/timeline/TimelineModel.hpp"

namespace tickwell::RowButtons {

// The whole selection when the row is in it, in no fixed order as it comes from a hash set;
// otherwise the row alone, and the selection is left out.
std::vector<FaderTrack> targets(const FaderTrack& row, const std::unordered_set<FaderTrack>& selectedLanes) {
    if (selectedLanes.contains(row)) return {selectedLanes.begin(), selectedLanes.end()};
    return {row};
}

// With A reading and B not, both selected, a click on A turns both off and a click on B turns both
// on.
void clickRead(TimelineModel& model, const FaderTrack& row, const std::unordered_set<FaderTrack>& selectedLanes) {
    const bool on = model.automation().faderSetup.reads(row);
    model.setRead(targets(row, selectedLanes), !on);
}

void clickWrite(TimelineModel& model, const FaderTrack& row, const std::unordered_set<FaderTrack>& selectedLanes) {
    const bool on = model.automation().faderSetup.writes(row);
    model.setWrite(targets(row, selectedLanes), !on);
}

void clickHand(TimelineModel& model, const FaderTrack& row, const std::unordered_set<FaderTrack>& selectedLanes) {
    model.returnToLine(targets(row, selectedLanes));
}

std::string readHelp() {
    return localized<std::string>("R (read): this row plays. Off = Tickwell leaves this fader alone.",
                                  "R (mängi): see rida mängib. Väljas = Tickwell seda faderit ei liiguta.");
}

std::string writeHelp() {
    return localized<std::string>("W (write): your moves of this fader on LV1 are written here.",
                                  "W (salvesta): selle faderi liigutused LV1-l kirjutatakse siia.");
}

std::string handHelp() {
    return localized<std::string>(
        "Taken over by hand: the fader stays where you left it until the next automation point. Click = back to the "
        "line now (1 s).",
        "Käsitsi üle võetud: fader jääb sinna, kuhu jätsid, kuni automaatika järgmise punktini. Klõps = kohe joonele "
        "tagasi (1 s).");
}

std::string handText() { return localized<std::string>("HAND", "KÄSI"); }

}  // namespace tickwell::RowButtons
