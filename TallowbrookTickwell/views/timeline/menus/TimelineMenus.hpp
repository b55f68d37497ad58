#pragma once

#include <QPointer>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "views/timeline/TimelineTypes.hpp"
#include "views/timeline/menus/LaneEdits.hpp"
#include "views/timeline/menus/LaneRowActions.hpp"
#include "views/timeline/menus/MenuEntry.hpp"

class QPoint;
class QWidget;

namespace tickwell {

struct TimelineContext;
class WaveStartPopup;

// The timeline's context menus and the wave start popup. A menu is built from the state at the
// moment it is asked for: the lanes' menu names the spans under the point of the click that
// opened it, not the last hover. Main thread.
class TimelineMenus {
public:
    explicit TimelineMenus(TimelineContext& context);
    ~TimelineMenus();
    TimelineMenus(const TimelineMenus&) = delete;
    TimelineMenus& operator=(const TimelineMenus&) = delete;

    std::vector<MenuEntry> pointsMenu(std::vector<HoverTarget> targets);
    std::vector<MenuEntry> rowMenu(const FaderTrack& track);
    // Each shows its menu at `global` (screen coordinates) and returns once it closed; an empty
    // menu is not shown.
    void showPointsMenu(const QPoint& global, std::vector<HoverTarget> targets, QWidget* parent);
    void showRowMenu(const QPoint& global, const FaderTrack& track, QWidget* parent);

    // The wave start field belongs on this row: a wave's start is being edited and the wave lies
    // on the row's lane.
    bool waveStartEditorShown(const FaderTrack& row) const;
    // Closing the field forgets which wave was edited; opening is done by "Start time…".
    void setWaveStartEditorShown(bool shown);
    // Pops the field out beside `row` when it belongs there and is not open yet.
    void showWaveStartEditor(const QWidget& row, const FaderTrack& track);
    WaveStartPopup* waveStartPopup() const;

    LaneEdits& edits() { return edits_; }
    LaneRowActions& rowActions() { return rowActions_; }

private:
    void showMenu(const QPoint& global, const std::vector<MenuEntry>& entries, QWidget* parent);

    TimelineContext& context_;
    LaneEdits edits_;
    LaneRowActions rowActions_;
    QPointer<WaveStartPopup> popup_;
};

}  // namespace tickwell
