#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "faders/FaderTrack.hpp"

namespace tickwell {

class TimelineModel;

// What the R, W and HAND buttons of a lane row do. They act on the row's strip, or on every
// selected lane when the row is one of them; R and W bring all of those to the opposite of the
// clicked row's state (never toggling each). They change only the fader setup and the hold by
// hand, and take no undo snapshot. Main thread.
namespace RowButtons {

std::vector<FaderTrack> targets(const FaderTrack& row, const std::unordered_set<FaderTrack>& selectedLanes);

void clickRead(TimelineModel& model, const FaderTrack& row, const std::unordered_set<FaderTrack>& selectedLanes);
void clickWrite(TimelineModel& model, const FaderTrack& row, const std::unordered_set<FaderTrack>& selectedLanes);
// The held strips go back to their automation line over 1 s.
void clickHand(TimelineModel& model, const FaderTrack& row, const std::unordered_set<FaderTrack>& selectedLanes);

// The buttons' help texts, in the language in use.
std::string readHelp();
std::string writeHelp();
std::string handHelp();
std::string handText();

}  // namespace RowButtons
}  // namespace tickwell
