#pragma once

#include <QList>
#include <QUrl>

#include "faders/FaderTrack.hpp"
#include "views/timeline/TimelineViewState.hpp"

class QMimeData;

namespace tickwell {

class TimelineModel;

// Drops on a lane's row: the timeline's own waveform rows arrive as their drag URL (with the
// wave's id) and move that waveform behind the lane; audio files arrive as file URLs and are imported with
// the lane as their place, from the edit cursor when one is set, else each by its time stamp or
// the play position. Main thread.
namespace LaneDrop {

// Whether a drag may be dropped on a row: it carries URLs.
bool accepts(const QMimeData& data);

// Each waveform URL with an id takes its own undo snapshot and moves that wave onto `track`; the
// files are queued in one call. True when any URL was dropped, taken or not.
bool dropOnLane(TimelineModel& model, const TimelineViewState::Window& window, const TimelineViewState::Cursor& cursor,
                const QList<QUrl>& urls, const FaderTrack& track);

}  // namespace LaneDrop
}  // namespace tickwell
