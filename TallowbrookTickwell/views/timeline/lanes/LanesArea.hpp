#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "views/timeline/ModifierSource.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/TimelineSettings.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "views/timeline/lanes/LaneEditor.hpp"
#include "views/timeline/lanes/LaneOverlays.hpp"
#include "views/timeline/lanes/LanesCanvas.hpp"

namespace tickwell {

class LaneView;

// The lanes of the fader timeline, right of the names column: one lane per entry of the lane
// layout, each painted by its own view from its `LanesCanvas`, and over them one overlay with
// the rubber band, readout, edge grip, add ghost and hovered point. It carries the hover and the
// one drag gesture of the lanes (through `LaneEditor`). The timeline's model holds the view
// state; the frame hands in what only it knows (`LanesFrame`); the area rebuilds its lanes' values
// on every change of the show or the view state, and a lane paints again only when its value changed, so hover,
// the playhead and overlay changes never repaint a lane. Main thread.
class LanesArea : public QWidget {
    Q_OBJECT

public:
    LanesArea(TimelineModel& model, const ModifierSource& keys, LanesFrame& frame, QWidget* parent = nullptr);
    ~LanesArea() override;

    // Builds the lanes' values and the overlays again from the show and the view state.
    void refresh();

    LaneEditor& editor() { return editor_; }
    // The lane views in layout order, and the overlay's current value (for tests).
    std::vector<const LaneView*> laneViews() const;
    const LaneOverlays& overlays() const { return overlays_; }
    const std::vector<LaneBand>& lay() const { return lay_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Overlay;
    // The show's data as the lanes share it, rebuilt only when it changed.
    struct Shared {
        std::int64_t rev = -1;
        int fps = 0;
        bool showShape = false;
        std::unordered_map<FaderTrack, LanesCanvas::Shared<std::vector<FaderPoint>>> points;
        std::unordered_map<FaderTrack, LanesCanvas::Shared<std::vector<MuteCue>>> mutes;
        std::unordered_map<FaderTrack, LanesCanvas::Shared<std::vector<AudioWave>>> waves;
        std::unordered_map<FaderTrack, LanesCanvas::Shared<std::vector<TimelineState::PreviewPoint>>> recLines;
        LanesCanvas::Shared<std::vector<LevelTake>> inputs;
        LanesCanvas::Shared<std::vector<LevelTake>> shapes;
        LanesCanvas::Shared<FaderSetup> setup;
        LanesCanvas::Shared<std::vector<double>> sceneTimes;
        LanesCanvas::Shared<std::vector<LanesCanvas::MarkerLine>> markerLines;
        LanesCanvas::Shared<std::unordered_set<UUID>> selected;
    };
    void updateShared(int fps);
    LanesCanvas canvasFor(const LaneBand& band, int fps) const;
    void modelChanged(StateGroups groups);
    LaneEditor::DragValue dragValue(QPointF at) const;
    // After an event of the mouse: the area shows it and every piece hears of it.
    void afterEvent();

    TimelineModel& model_;
    TimelineViewState& state_;
    const TimelineSettings& settings_;
    LanesFrame& frame_;
    LaneEditor editor_;
    Shared shared_;
    std::vector<LaneBand> lay_;
    std::unordered_map<FaderTrack, LaneView*> views_;
    Overlay* overlay_;
    LaneOverlays overlays_;
    std::optional<QPointF> pressAt_;
};

}  // namespace tickwell
