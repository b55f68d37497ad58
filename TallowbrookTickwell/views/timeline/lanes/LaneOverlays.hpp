#pragma once

#include <QRectF>
#include <optional>
#include <string>
#include <vector>

#include "views/timeline/TimelineTypes.hpp"
#include "views/timeline/TimelineViewState.hpp"

class QPainter;

namespace tickwell {

struct AutomationState;
class LaneHits;

// What the lanes area shows over its lanes, bottom to top: the rubber band, the readout label,
// the grip of the hovered area edge, the add ghost and the hovered point. A plain value worked
// out from the view state, so that the overlay repaints only when one of them changed and a
// change of any of them never repaints a lane. Main thread.
struct LaneOverlays {
    struct Readout {
        ViewPoint at;  // the label's top-left corner
        std::string text;
        friend bool operator==(const Readout&, const Readout&) = default;
    };
    struct EdgeGrip {
        QRectF line;  // the edge over the fader region or the mute strip
        QRectF grip;
        friend bool operator==(const EdgeGrip&, const EdgeGrip&) = default;
    };
    struct Dot {
        ViewPoint centre;
        bool selected = false;
        friend bool operator==(const Dot&, const Dot&) = default;
    };

    std::optional<ViewRect> rubber;
    std::optional<Readout> readout;
    std::optional<EdgeGrip> edge;
    std::optional<ViewPoint> ghost;  // the ghost's centre
    std::optional<Dot> dot;

    // The overlays of `state` over the lanes `lay`; `hits` must be current.
    static LaneOverlays of(const TimelineViewState& state, const AutomationState& automation, const LaneHits& hits,
                           const std::vector<LaneBand>& lay, int fps);

    void paint(QPainter& painter) const;

    friend bool operator==(const LaneOverlays&, const LaneOverlays&) = default;
};

}  // namespace tickwell
