#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "faders/AutoOffer.hpp"
#include "faders/FaderLink.hpp"
#include "faders/FaderMode.hpp"
#include "faders/FaderSetup.hpp"
#include "faders/FaderTrack.hpp"
#include "views/common/StatusPair.hpp"

// What the Faders tab says, as plain functions of the model and the language flag.
namespace tickwell::FaderTabTexts {

using Label = std::function<QString(const FaderTrack&)>;

// The help under the mode buttons: Off, On with Latch, On with Touch.
QString modeHelp(FaderMode mode, bool latch);

// The link's state beside the mode buttons; the first rule that applies wins: nothing while off,
// the missing console choice (outside demonstration mode), then the link's phase.
std::optional<StatusPair> status(FaderMode mode, bool consoleChosen, bool demo, FaderLink::Phase phase);

// The count of hand moves on W rows, only while automation is on and some strip (or every new
// one) is written.
std::optional<QString> writeRowsLine(FaderMode mode, const FaderSetup& setup, std::int64_t handMoves);

// "Taken over by hand: " and the labels, in the order given.
QString takeoverLine(const std::vector<QString>& labels);

// Show seconds as "h:mm:ss", rounded to the second (halves away from zero), 0 below one second;
// hours run on past 24.
QString offerClock(double seconds);

// The question of the auto-offer bar: at most three offers named, the rest counted.
QString autoOfferSentence(const std::vector<AutoOffer>& offers, const Label& label);

// The pause menu's label for the stored group (0: none).
QString pauseLabel(int group);
// One entry of the pause menu; the divider comes after the first.
struct PauseEntry {
    QString text;
    int group = 0;
    friend bool operator==(const PauseEntry&, const PauseEntry&) = default;
};
std::vector<PauseEntry> pauseEntries(int group);

// "1 point", else the count and " points" (table view only).
QString pointCount(std::size_t points);

// The two lines the empty table shows.
QString emptyTable();

}  // namespace tickwell::FaderTabTexts
