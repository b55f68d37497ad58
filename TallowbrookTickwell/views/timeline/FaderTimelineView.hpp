#pragma once

#include <QFlags>
#include <QWidget>
#include <optional>
#include <vector>

#include "app/controller/Controller.hpp"
#include "views/timeline/ModifierSource.hpp"
#include "views/timeline/TimelineSettings.hpp"
#include "views/timeline/TimelineTypes.hpp"
#include "views/timeline/TimelineViewState.hpp"

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tickwell {

class AddFaderButton;
class AutoScroller;
class EmptyTimelineHint;
class FaderPlayhead;
class HiddenChannelsBar;
class TimelineCommands;
class TimelineHeader;
class WidthHandle;
class WindowPlaceWatch;

// The fader timeline of the Faders tab: toolbar, header rows (scene row, markers lane, ruler with
// the names column's header cells), audio-file waveform rows, hidden-channels bar, and the lanes
// with their names column in one vertical scroller under the playhead. It holds the timeline's
// view state; every piece placed in it reads and writes that state through the frame and tells
// it what it changed (`touched`), and the frame tells every piece (`viewChanged`), so each
// repaints only when what it draws changed. A clock tick moves only the playhead. Main thread.
class FaderTimelineView : public QWidget {
    Q_OBJECT

public:
    // What a change of the view state touched.
    enum class Change : unsigned {
        window = 1u << 0,     // viewStart, span, width
        cursor = 1u << 1,     // editCursor
        selection = 1u << 2,  // selected points, lanes and areas, cursors
        tools = 1u << 3,      // drawMode, freeMode, follow
        hover = 1u << 4,      // hover, readout, ghost
        drag = 1u << 5,       // the drag and what it paints
        lanes = 1u << 6,      // names-column width, lane heights
        markers = 1u << 7,    // renaming, marker drags
        waves = 1u << 8,      // waveform drags and start fields, row height
        popovers = 1u << 9,   // the frame's popovers
    };
    Q_DECLARE_FLAGS(Changes, Change)
    static constexpr Changes everything = Changes::fromInt(0x3FF);

    explicit FaderTimelineView(Controller& controller, QWidget* parent = nullptr);
    ~FaderTimelineView() override;

    Controller& controller() { return c_; }
    TimelineViewState& state() { return state_; }
    const TimelineViewState& state() const { return state_; }
    TimelineSettings& settings() { return settings_; }
    ModifierSource& modifiers() { return modifiers_; }

    // A piece changed the view state: the window is clamped into the day, the reactions run and
    // every piece hears of it.
    void touched(Changes what);

    // Derived at each use, never kept.
    int fps() const;
    std::optional<double> engineSeconds() const;
    std::vector<FaderTrack> lanes() const;
    std::vector<LaneBand> layout() const;
    // The names column's width as drawn (150...400).
    double namesWidth() const;
    double timeAtX(double x) const;
    double xAtTime(double t) const;
    double cursorTime() const;

    // The window.
    void fitToContent();
    void zoom(double factor, std::optional<double> anchor);
    std::optional<double> zoomAnchor() const;
    void setEditCursor(double t);
    // The tools and following, with their reactions.
    void setFollow(bool follow);
    void setDrawMode(bool on);
    void setFreeMode(bool on);

    // Undo and deletions.
    void pushUndo();
    void undo();
    void deleteSelectedPoints();
    void laneMenuDeleteRows(const FaderTrack& clicked);
    // The row clipboard.
    void copyRowAutomation(const FaderTrack& track);
    std::vector<std::pair<FaderTrack, FaderTrack>> pasteTargets(const std::vector<Clip::Item>& items) const;
    // A lane for `track` from the add-fader pickers; no undo step.
    void addLane(const FaderTrack& track);
    // A marker at the play position, its name field opened.
    void addMarkerAndRename();

    // The end of a lanes-area drag, and the auto-scroll of selecting and painting drags.
    void finishDrag();
    void startAutoScroll(const std::vector<LaneBand>& lay);
    void stopAutoScroll();
    AutoScroller& autoScroller() { return *scroller_; }

    // Places of the pieces: each is an empty container with a layout, filled by its piece.
    QWidget* toolbarPlace() const { return toolbarPlace_; }
    QWidget* markersPlace() const;
    QWidget* waveRowsPlace() const { return waveRows_; }
    QWidget* namesPlace() const { return namesPlace_; }
    QWidget* lanesPlace() const { return lanesPlace_; }
    QScrollArea* lanesScroll() const { return scroll_; }
    FaderPlayhead& playhead() { return *playhead_; }
    TimelineHeader& header() { return *header_; }
    HiddenChannelsBar& hiddenBar() { return *hiddenBar_; }
    EmptyTimelineHint& hint() { return *hint_; }
    AddFaderButton& addFaderButton() { return *addFader_; }
    // Whether the lanes (rather than the empty-timeline hint) are shown.
    bool showsLanes() const;
    // The keyboard, event monitors and context menus.
    TimelineCommands& commands() { return *commands_; }

Q_SIGNALS:
    void viewChanged(tickwell::FaderTimelineView::Changes what);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void modelChanged(Controller::Groups groups);
    void setUpOnAppear();
    void showGenerationChanged();
    // Lays out what depends on the lanes: the scroller or the hint, the names column's width,
    // the lanes' height, the playhead's place.
    void relayout();
    void measureWidth();
    // Puts the lanes area into its place.
    void placeLanesArea();
    void placePlayhead();
    void noteFrameInWindow();

    Controller& c_;
    TimelineSettings settings_;
    TimelineViewState state_;
    ModifierSource modifiers_;
    std::unique_ptr<AutoScroller> scroller_;
    std::unique_ptr<TimelineCommands> commands_;
    // Keeps `frameInWindow` on the lanes' place in the window.
    std::unique_ptr<WindowPlaceWatch> lanesWatch_;
    std::int64_t showGeneration_;

    QWidget* toolbarPlace_;
    TimelineHeader* header_;
    QWidget* waveRows_;
    HiddenChannelsBar* hiddenBar_;
    QStackedWidget* lower_;
    QScrollArea* scroll_;
    QWidget* lanesRow_ = nullptr;
    QWidget* namesPlace_;
    WidthHandle* lanesHandle_ = nullptr;
    QWidget* lanesPlace_;
    QWidget* addRow_ = nullptr;
    AddFaderButton* addFader_;
    EmptyTimelineHint* hint_;
    FaderPlayhead* playhead_;
};

}  // namespace tickwell

Q_DECLARE_OPERATORS_FOR_FLAGS(tickwell::FaderTimelineView::Changes)
