#pragma once

#include <QWidget>
#include <memory>

#include "app/controller/StateGroup.hpp"
#include "views/timeline/LaneCommands.hpp"
#include "views/timeline/lanes/LanesFrame.hpp"

class QScrollArea;
class QStackedWidget;

namespace tickwell {

class AddFaderButton;
class Controller;
class EmptyTimelineHint;
class FaderPlayhead;
class HiddenChannelsBar;
class LanesArea;
class TimelineCommands;
class TimelineHeader;
class TimelineModel;
class WidthHandle;
class WindowPlaceWatch;

// The fader timeline of the Faders tab: toolbar, header rows (scene row, markers lane, ruler with
// the names column's header cells), audio-file waveform rows, hidden-channels bar, and the lanes
// with their names column in one vertical scroller under the playhead. It makes the timeline's
// model and hands it to every piece it places; the pieces read and change the view state through
// the model, and hear of each other's changes from it. The frame itself only lays the pieces out
// again when the lanes change, and joins the lanes area to the keys and menus: it is the lanes'
// frame (pointer shape, double-click clock, context menu) and carries out the lanes' operations
// the keys and menus call. Main thread.
class FaderTimelineView : public QWidget, private LanesFrame, private LaneCommands {
    Q_OBJECT

public:
    explicit FaderTimelineView(Controller& controller, QWidget* parent = nullptr);
    ~FaderTimelineView() override;

    TimelineModel& model() { return *model_; }
    // The keyboard, event monitors and context menus.
    TimelineCommands& commands() { return *commands_; }

    // Places of the pieces: each is an empty container with a layout, filled by its piece.
    QWidget* toolbarPlace() const { return toolbarPlace_; }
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

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // LanesFrame
    void setLanesCursor(LanesFrame::Cursor cursor) override;
    TimelineClock::time_point now() const override;
    std::chrono::milliseconds doubleClickInterval() const override;
    void showLanesMenu(const QPoint& global, std::vector<HoverTarget> targets) override;
    // LaneCommands
    void copySelectedPoints() override;
    void paste(std::optional<FaderTrack> onto) override;
    bool addPoint(ViewPoint at, const std::vector<LaneBand>& layout) override;
    void updateAddGhost(bool ctrlDown) override;
    void commitWaveStart() override;

    void modelChanged(StateGroups groups);
    // Lays out what depends on the lanes: the scroller or the hint, the names column's width,
    // the lanes' height, the playhead's place.
    void relayout();
    void measureWidth();
    // Puts the lanes area into its place.
    void placeLanesArea();
    void placePlayhead();
    void noteFrameInWindow();

    std::unique_ptr<TimelineModel> model_;
    std::unique_ptr<TimelineCommands> commands_;
    // Keeps `frameInWindow` on the lanes' place in the window.
    std::unique_ptr<WindowPlaceWatch> lanesWatch_;

    QWidget* toolbarPlace_;
    TimelineHeader* header_ = nullptr;
    QWidget* waveRows_;
    HiddenChannelsBar* hiddenBar_ = nullptr;
    QStackedWidget* lower_;
    QScrollArea* scroll_;
    QWidget* lanesRow_ = nullptr;
    QWidget* namesPlace_;
    WidthHandle* lanesHandle_ = nullptr;
    QWidget* lanesPlace_;
    LanesArea* lanesArea_ = nullptr;
    QWidget* addRow_ = nullptr;
    AddFaderButton* addFader_ = nullptr;
    EmptyTimelineHint* hint_ = nullptr;
    FaderPlayhead* playhead_ = nullptr;
};

}  // namespace tickwell
