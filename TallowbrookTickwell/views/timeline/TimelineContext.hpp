#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "support/UUID.hpp"
#include "views/timeline/TimelineTypes.hpp"

namespace tickwell {

class Controller;
class TimelineSettings;
struct TimelineViewState;

// What the timeline's keyboard, event monitors and menus work on: the Controller's data, the
// view state and the stored display settings that the frame holds, and the operations of the
// timeline's other pieces, which the frame wires in. Main thread.
struct TimelineContext {
    struct Hooks {
        std::function<void()> copySelectedPoints;
        // A paste onto the lane, or without one along the clipboard's own targets.
        std::function<void(std::optional<FaderTrack> onto)> paste;
        // A point under the mouse ("a"); true when one was added.
        std::function<bool(ViewPoint at, const std::vector<LaneBand>& layout)> addPoint;
        // Opens the name field of a marker.
        std::function<void(const UUID& marker)> beginRename;
        // Commits the open wave start field: a readable time moves the wave and closes the field,
        // another one beeps and keeps it.
        std::function<void()> commitWaveStart;
        // The Ctrl key went down or up.
        std::function<void(bool ctrlDown)> updateAddGhost;
        // The view state changed: what shows it is to be drawn again.
        std::function<void()> stateChanged;
    };

    Controller& controller;
    TimelineViewState& state;
    TimelineSettings& settings;
    Hooks hooks;

    // The timeline's frame rate and the engine's time at it (none without a time code).
    int fps() const;
    std::optional<double> engineTime() const;
    // The lanes top to bottom, and those of them that are selected.
    std::vector<FaderTrack> lanes() const;
    std::vector<FaderTrack> selectedLanesInOrder() const;
    // The edit cursor, else the engine's time, else the window's start.
    double cursorTime() const;

    // The window moved or sized, kept within the day.
    void setViewStart(double start);
    void zoom(double factor, std::optional<double> anchor);
    void fitToContent();
    void stateChanged() const;
};

}  // namespace tickwell
