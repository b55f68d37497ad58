// The fader timeline's rows and lanes: which strips have a row, which lanes are shown, play (R),
// record (W) or are hidden. Every edit goes through the fader setup's setter.
#include <algorithm>
#include <unordered_set>

#include "app/controller/FaderAutomation.hpp"
#include "faders/StripLists.hpp"

namespace tickwell {

namespace {

bool contains(const std::vector<FaderTrack>& list, const FaderTrack& track) {
    return std::find(list.begin(), list.end(), track) != list.end();
}

// The sends and pans of `strip` among the strips of the points and mute changes (and of
// `shown`, when given).
std::vector<FaderTrack> lanesInUse(const FaderTrack& strip, const std::vector<FaderPoint>& points,
                                   const std::vector<MuteCue>& mutes, const std::vector<FaderTrack>& shown = {}) {
    // A lane is listed once for each point or mute change on it, so the result can hold
    // duplicates. The strip itself is not in it, since a track without an aux is passed over.
    std::vector<FaderTrack> lanes;
    const auto take = [&](const FaderTrack& track) {
        if (track.aux && track.source() == strip.source()) lanes.push_back(track);
    };
    for (const FaderPoint& point : points) take(point.track);
    for (const MuteCue& cue : mutes) take(cue.track);
    for (const FaderTrack& track : shown) take(track);
    return lanes;
}

}  // namespace

// The edit works on a copy and setFaderSetup compares it with the current setup, so an edit that
// changes nothing neither saves nor replans. One that does change something replans once, however
// many lists it touched.
template <class Edit>
void FaderAutomation::editFaderSetup(Edit edit) {
    FaderSetup setup = automation_.faderSetup;
    edit(setup);
    setFaderSetup(std::move(setup));
}

// The console values are read for the track as given, but the row belongs to its source strip:
// adding a send brings up the row of the channel it comes from.
void FaderAutomation::addFaderRow(const FaderTrack& track) {
    assertMain();
    readConsoleValues(false, {track});
    editFaderSetup([&](FaderSetup& setup) {
        if (!contains(setup.rows, track.source())) setup.rows = StripLists::added(std::move(setup.rows), track.source());
    });
}

// R is stored the other way round, as the list of strips that do not play. Switching R on
// therefore takes tracks off the list, and switching it off adds them.
void FaderAutomation::setRead(const std::vector<FaderTrack>& tracks, bool on) {
    assertMain();
    editFaderSetup([&](FaderSetup& setup) {
        setup.noRead = on ? StripLists::removed(std::move(setup.noRead), tracks)
                          : StripLists::united(std::move(setup.noRead), tracks);
    });
}

void FaderAutomation::setWrite(const std::vector<FaderTrack>& tracks, bool on) {
    assertMain();
    // A strip that starts recording must not go on fading under the engineer's hand.
    if (on) faderLink_.cancelFades(tracks);
    editFaderSetup([&](FaderSetup& setup) {
        setup.write = on ? StripLists::united(std::move(setup.write), tracks)
                         : StripLists::removed(std::move(setup.write), tracks);
    });
}

// writeNew extends W to strips that are not in `rows` and have no automation yet; isWriteTrack
// applies it. Switching off empties the whole write list, including strips that `rows` does not
// name.
void FaderAutomation::setWriteAll(bool on, const std::vector<FaderTrack>& rows) {
    assertMain();
    if (on) faderLink_.cancelFades(rows);
    editFaderSetup([&](FaderSetup& setup) {
        setup.writeNew = on;
        setup.write = on ? StripLists::united(std::move(setup.write), rows) : std::vector<FaderTrack>{};
    });
}

void FaderAutomation::setMuteRow(const FaderTrack& track, bool shown) {
    assertMain();
    // A pan has no mute to show, so the request is dropped in both directions.
    if (track.isPan()) return;
    editFaderSetup([&](FaderSetup& setup) {
        if (!shown) {
            setup.muteRows = StripLists::removed(std::move(setup.muteRows), {&track, 1});
            return;
        }
        setup.muteRows = StripLists::added(std::move(setup.muteRows), track);
        // A send's mute row sits in the send's lane under its source strip, so the lane must be
        // shown and the strip opened as well. Hiding the mute row leaves both as they are.
        if (track.isSend()) {
            setup.shownSends = StripLists::added(std::move(setup.shownSends), track);
            setup.open = StripLists::added(std::move(setup.open), track.source());
        }
        setup.rows = StripLists::added(std::move(setup.rows), track.source());
    });
}

// Showing a send also opens its strip and gives it a row, or the lane would have no place to
// appear. Hiding takes away just the lane; the row and its open state stay.
void FaderAutomation::setSendRow(const FaderTrack& track, bool shown) {
    assertMain();
    if (shown) readConsoleValues(false, {track});
    editFaderSetup([&](FaderSetup& setup) {
        if (!shown) {
            setup.shownSends = StripLists::removed(std::move(setup.shownSends), {&track, 1});
            return;
        }
        setup.shownSends = StripLists::added(std::move(setup.shownSends), track);
        setup.open = StripLists::added(std::move(setup.open), track.source());
        setup.rows = StripLists::added(std::move(setup.rows), track.source());
    });
}

// Hides whole strips; sends and pans in `tracks` are skipped and follow their strip. A hidden
// strip and its lanes lose R and W, and hiddenRead remembers which strips had R, so that
// unhideTracks can give it back.
void FaderAutomation::hideTracks(const std::vector<FaderTrack>& tracks) {
    assertMain();
    editFaderSetup([&](FaderSetup& setup) {
        // R is asked of this copy, so the answer does not depend on what the loop has already
        // changed in the setup.
        const FaderSetup before = setup;
        std::vector<FaderTrack> removed;
        for (const FaderTrack& strip : tracks) {
            if (strip.aux) continue;
            removed.push_back(strip);
            const std::vector<FaderTrack> lanes =
                lanesInUse(strip, automation_.faderPoints, automation_.muteCues, before.shownSends);
            removed.insert(removed.end(), lanes.begin(), lanes.end());
            // A strip that is already hidden keeps its entry and its remembered R; adding it again
            // would list it twice. Its lanes are still switched off below.
            if (contains(setup.hidden, strip)) continue;
            setup.hidden.push_back(strip);
            if (before.reads(strip)) setup.hiddenRead.push_back(strip);
        }
        setup.noRead = StripLists::united(std::move(setup.noRead), removed);
        setup.write = StripLists::removed(std::move(setup.write), removed);
        setup = setup.cleaned();
    });
}

// R returns to the strips that had it when hidden, while one that was off stays off. W does not
// come back: it has to be set again, so that unhiding a strip cannot start recording over its
// line.
void FaderAutomation::unhideTracks(const std::vector<FaderTrack>& tracks) {
    assertMain();
    editFaderSetup([&](FaderSetup& setup) {
        for (const FaderTrack& track : tracks) {
            if (!contains(setup.hidden, track)) continue;
            setup.hidden = StripLists::removed(std::move(setup.hidden), {&track, 1});
            if (!contains(setup.hiddenRead, track)) continue;
            std::vector<FaderTrack> lanes = lanesInUse(track, automation_.faderPoints, automation_.muteCues);
            lanes.push_back(track);
            setup.noRead = StripLists::removed(std::move(setup.noRead), lanes);
            setup.hiddenRead = StripLists::removed(std::move(setup.hiddenRead), {&track, 1});
        }
        setup = setup.cleaned();
    });
}

// The open list holds source strips, as the other edits add track.source(). A caller passes the
// strip itself; a send would be looked up and added as an entry of its own.
void FaderAutomation::toggleRowOpen(const FaderTrack& track) {
    assertMain();
    editFaderSetup([&](FaderSetup& setup) {
        const auto entry = std::find(setup.open.begin(), setup.open.end(), track);
        if (entry != setup.open.end()) {
            setup.open.erase(entry);
        } else {
            setup.open = StripLists::added(std::move(setup.open), track);
        }
    });
}

// Gives a row to each strip that has points or mute changes but none yet. Sends and pans count for
// their source, so points on two sends of one channel make one row. Strips the user hid are left
// out, or they would come back.
void FaderAutomation::addRowsForAutomatedTracks() {
    assertMain();
    std::unordered_set<FaderTrack> candidates;
    for (const FaderPoint& point : automation_.faderPoints) candidates.insert(point.track.source());
    for (const MuteCue& cue : automation_.muteCues) candidates.insert(cue.track.source());
    const FaderSetup& current = automation_.faderSetup;
    std::erase_if(candidates, [&](const FaderTrack& strip) {
        return contains(current.rows, strip) || contains(current.hidden, strip);
    });
    if (candidates.empty()) return;
    const std::vector<FaderTrack> added(candidates.begin(), candidates.end());
    editFaderSetup([&](FaderSetup& setup) { setup.rows = StripLists::united(std::move(setup.rows), added); });
}

// Only the rows go: points, mute changes and R and W stay, so addRowsForAutomatedTracks brings
// back a removed strip that has automation.
void FaderAutomation::removeRows(const std::vector<FaderTrack>& tracks) {
    assertMain();
    editFaderSetup([&](FaderSetup& setup) { setup.rows = StripLists::removed(std::move(setup.rows), tracks); });
}

// Called before a recording or mute press is stored, to make the result visible: the source strip
// gets a row, and a send also gets its lane and an open strip.
void FaderAutomation::showRecordedTrack(const FaderTrack& track) {
    assertMain();
    editFaderSetup([&](FaderSetup& setup) {
        setup.rows = StripLists::added(std::move(setup.rows), track.source());
        // Without this, a strip that was W merely for being empty would drop out of W as soon as
        // its first point is stored, and the next pass would not record.
        if (setup.writeNew) setup.write = StripLists::added(std::move(setup.write), track);
        if (track.isSend()) {
            setup.shownSends = StripLists::added(std::move(setup.shownSends), track);
            setup.open = StripLists::added(std::move(setup.open), track.source());
        }
    });
}

// A strip is W when listed, or when writeNew is set and it has neither points nor mute changes.
// The match is on the track itself, not its source: an empty send still counts as new when its
// channel has points. Removing a strip from the write list is thus not enough to end W while
// writeNew is set and it is empty.
bool FaderAutomation::isWriteTrack(const FaderTrack& track) const {
    const FaderSetup& setup = automation_.faderSetup;
    if (setup.writes(track)) return true;
    if (!setup.writeNew) return false;
    const auto own = [&](const auto& item) { return item.track == track; };
    return std::none_of(automation_.faderPoints.begin(), automation_.faderPoints.end(), own) &&
           std::none_of(automation_.muteCues.begin(), automation_.muteCues.end(), own);
}

}  // namespace tickwell
