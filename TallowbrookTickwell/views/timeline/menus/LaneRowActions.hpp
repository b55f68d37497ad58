#pragma once

#include <vector>

#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"

namespace tickwell {

class TimelineModel;
struct TimelineContext;

// What the lane row menu and the sub-row "−" boxes do. Removing a row hides it and stops its
// automation from playing; it never deletes points or mute changes. A removal that a confirmation
// turns down changes nothing and takes no undo snapshot. Main thread.
class LaneRowActions {
public:
    explicit LaneRowActions(TimelineContext& context);

    // The clicked row, or the selected lanes when it is one of them.
    void deleteRows(const FaderTrack& track);
    // The open panel for an audio file drawn behind this lane.
    void addAudioFileHere(const FaderTrack& track);
    // A point at the engine time (else the edit cursor, else the view's start) with the value the
    // console has now, once it has answered.
    void takeFromConsole(bool multi, const FaderTrack& track);
    void copyRowAutomation(const FaderTrack& track);
    void pasteRowAutomation(bool multi, const FaderTrack& track);
    // Shows or (after asking) removes a channel's mute row or a send's ON/OFF row.
    void toggleMuteRow(const FaderTrack& track, bool shown);
    // Shows or (after asking) removes the pan row `pan`.
    void togglePanRow(const FaderTrack& pan, bool shown);
    // A send or pan row, after asking; it leaves the lane selection.
    void removeSendRow(const FaderTrack& track);
    void hideChannels(const std::vector<FaderTrack>& channels);

    // An audio file on a lane: its start field opened with its start, its start at the cursor,
    // a row of its own above the fader rows, or removed from the show.
    void editWaveStart(const UUID& wave);
    void moveWaveStartToCursor(const UUID& wave);
    void showWaveAsRowAbove(const UUID& wave);
    void removeWave(const UUID& wave);

private:
    TimelineModel& model() const;
    TimelineContext& context_;
};

}  // namespace tickwell
