#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "faders/TimeMarker.hpp"
#include "support/UUID.hpp"

namespace tickwell {

class TimelineModel;

// The markers lane's edits of the show's markers. Each writes the whole fader setup back through
// the timeline's model (which saves and replans when it changed) and records no undo step; an id that
// no marker has changes nothing. Main thread.
namespace MarkerEdits {

// Names are cut to this many characters as the engineer sees them.
inline constexpr std::size_t maxNameLength = 60;

// A marker at `seconds` (whole frames at `fps`; before 00:00:00:00 counts as 00:00:00:00), named
// and coloured by the show; its id.
UUID add(TimelineModel& model, double seconds, int fps);

// Puts the marker at `seconds` (as add does) and keeps the list in time order; markers on one
// frame keep their order.
void move(TimelineModel& model, const UUID& id, double seconds, int fps);

// The typed name without spaces and tabs at its ends, cut to maxNameLength; none when nothing
// is left, so that the marker keeps its name.
std::optional<std::string> cleanName(const QString& typed);
void rename(TimelineModel& model, const UUID& id, const QString& typed);

void setColour(TimelineModel& model, const UUID& id, int index);

// The six colour names in palette order, in the language in use.
std::vector<QString> colourNames();

// Where a marker's flag begins in the lane, and whether it is built there at all (a flag reaches
// at most 160 points to the right of its x).
double flagX(const TimeMarker& marker, double viewStart, double span, double width, int fps);
bool flagShown(double x, double width);

}  // namespace MarkerEdits

}  // namespace tickwell
