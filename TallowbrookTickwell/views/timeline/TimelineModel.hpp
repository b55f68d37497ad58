#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "faders/FaderTrack.hpp"
#include "views/timeline/TimelineTypes.hpp"
#include "views/timeline/TimelineViewModel.hpp"

namespace tickwell {

class AutoScroller;
class Controller;

// The fader timeline's model as its pieces see it: the shared view (`TimelineViewModel`), the
// Controller, what is derived from both (fps, lanes, layout) and the commands the pieces call.
// Made by the timeline's frame and handed to each piece that needs the show; a piece that needs
// only the view gets the view model. Main thread.
class TimelineModel : public TimelineViewModel {
public:
    explicit TimelineModel(Controller& controller);
    ~TimelineModel() override;

    Controller& controller() { return c_; }

    // Derived at each use, never kept.
    int fps() const;
    std::optional<double> engineSeconds() const;
    std::vector<FaderTrack> lanes() const;
    std::vector<LaneBand> layout() const;
    double cursorTime() const;
    std::optional<double> zoomAnchor() const;

    // The window.
    void fitToContent();
    void zoom(double factor, std::optional<double> anchor);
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
    // A lane for `track` from the add-fader pickers; no undo step.
    void addLane(const FaderTrack& track);
    // A marker at the play position, its name field opened.
    void addMarkerAndRename();

    // The end of a lanes-area drag, and the auto-scroll of selecting and painting drags.
    void finishDrag();
    void startAutoScroll(const std::vector<LaneBand>& lay);
    void stopAutoScroll();
    AutoScroller& autoScroller() { return *scroller_; }

    // The timeline came into view: the first showing fits the window to the content (or puts the
    // play position near its left edge) and the automated tracks get their rows.
    void appeared();
    // The scene table changed: another show fits the window to its content and clears the
    // selections.
    void sceneTableChanged();

private:
    Controller& c_;
    std::unique_ptr<AutoScroller> scroller_;
    std::int64_t showGeneration_;
};

}  // namespace tickwell
