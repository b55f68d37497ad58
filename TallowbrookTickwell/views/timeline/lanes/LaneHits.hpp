#pragma once

#include <optional>
#include <vector>

#include "app/controller/AutomationState.hpp"
#include "support/UUID.hpp"
#include "views/timeline/TimelineTypes.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "views/timeline/lanes/LaneLines.hpp"

namespace tickwell {

// Where the mouse is over the lanes area: the point, span, area edge or selection bar under it,
// and where a point added there would go. Reads the view state, the automation and the strips'
// lines; changes nothing. Coordinates are points of the lanes area (x from the lanes' left edge,
// y from the first lane's top), times show seconds. Main thread.
class LaneHits {
public:
    // `lines` must be up to date with `automation`'s points at `fps`.
    LaneHits(const TimelineViewState& state, const AutomationState& automation, const LaneLines& lines, int fps);

    double x(double t) const;
    double t(double x) const;

    struct Dot {
        UUID id;
        FaderTrack track;
    };
    // The nearest point within 9 pt, a selected one winning over an unselected one less than
    // half a point nearer; none in a mute strip.
    std::optional<Dot> dotHit(double x, double y, const std::vector<LaneBand>& lay) const;

    // The muted span (in a mute strip; its end included) and then the automation area (its end
    // excluded) under the mouse.
    std::vector<HoverTarget> targetsHit(double x, double y, const std::vector<LaneBand>& lay) const;

    // The nearest automation-area edge less than 6 pt away, of the mute row in a mute strip.
    std::optional<AreaEdge> areaEdgeHit(double x, double y, const std::vector<LaneBand>& lay) const;

    // The rectangle over a lane's selected points; none unless two points are selected in all
    // and one of them is on this lane.
    std::optional<ViewRect> selectionBar(const LaneBand& lane) const;

    struct BarEdge {
        LaneBand lane;
        UUID id;  // the lane's first selected point
    };
    // The top edge of a selection bar, within 7 pt above or below it.
    std::optional<BarEdge> selectionBarHit(double x, double y, const std::vector<LaneBand>& lay) const;

    // A selected point of the lane whose selection bar (grown 6 pt up and down) holds the mouse.
    std::optional<UUID> selectionBarGrab(double x, double y, const std::vector<LaneBand>& lay) const;

    struct Ghost {
        LaneBand lane;
        double x = 0;
        double y = 0;
        bool onLine = false;  // on the strip's line, else at the mouse height
    };
    // Where a point added at the mouse would go: none with a tool on, outside the lanes, in a mute
    // strip or on an existing point.
    std::optional<Ghost> addGhostHit(double x, double y, const std::vector<LaneBand>& lay) const;

    // The grip of an area edge: the whole mute strip for a mute area, else the bottom of the
    // fader region, at most 24 pt tall; 12 pt wide around the edge. None without the lane.
    std::optional<ViewRect> edgeRect(const AreaEdge& edge, const std::vector<LaneBand>& lay) const;

    static std::optional<LaneBand> laneOf(const FaderTrack& track, const std::vector<LaneBand>& lay);

private:
    const TimelineViewState& state_;
    const AutomationState& automation_;
    const LaneLines& lines_;
    int fps_;
};

}  // namespace tickwell
