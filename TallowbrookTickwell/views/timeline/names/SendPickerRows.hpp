#pragma once

#include <string>
#include <vector>

#include "faders/FaderSetup.hpp"
#include "faders/FaderTrack.hpp"

namespace tickwell {

class TimelineModel;

// The send picker of a channel as plain rows, and what its ticks and the row's fold chevron do.
// The rows are read afresh from the timeline's model at every use, so they follow changes made
// anywhere. Hiding a sub-row that holds automation asks first; none of it takes an undo snapshot.
// Main thread.
namespace SendPickerRows {

struct Row {
    enum class Kind { mute, pan, send };
    Kind kind = Kind::send;
    FaderTrack track;  // the sub-lane it shows or hides
    std::string label;
    bool shown = false;
    bool dot = false;  // mute changes (red, mute row) or automation (green)
    // A send's ON/OFF strip.
    bool onOffShown = false;
    bool onOffChanges = false;  // drawn red
    friend bool operator==(const Row&, const Row&) = default;
};

std::string title(const FaderTrack& channel, const TimelineModel& model);
// The channel's mute row, its pan row, then one send row per send target.
std::vector<Row> rows(const FaderTrack& channel, const TimelineModel& model);

// A tick of a mute or ON/OFF strip (`track` the channel or the send).
void toggleMuteRow(TimelineModel& model, const FaderTrack& track);
// A tick of a pan or send row.
void toggleSendRow(TimelineModel& model, const FaderTrack& track);

// The fold chevron is there (and clickable) only while the channel has a shown pan or send.
bool foldEnabled(const FaderTrack& channel, const FaderSetup& setup);

std::string muteRowHelp();
std::string mutesDotHelp();
std::string automationDotHelp();
std::string onOffHelp();
std::string foldHelp();

}  // namespace SendPickerRows
}  // namespace tickwell
