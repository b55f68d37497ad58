#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "faders/FaderPoint.hpp"
#include "faders/FaderPoints.hpp"
#include "faders/FaderTrack.hpp"

namespace tickwell {

// Each strip's line (its points in time order, in seconds and fader positions), worked out once
// per revision of the point list: a hover event asks for the line under the mouse several
// times, and sorting the whole show's points for each question would cost milliseconds with
// tens of thousands of points. Main thread.
class LaneLines {
public:
    // The lines of `points` at `fps`; `rev` is the Controller's timeline revision, which moves
    // with every change of the point list.
    void update(const std::vector<FaderPoint>& points, std::int64_t rev, int fps);

    // The strip's line; empty when it has no points.
    const std::vector<FaderPoints::Corner>& line(const FaderTrack& track) const;

    // The strip's line at `t`: absent before its first point or without points, linear between
    // two points, the last point's position after it.
    std::optional<double> position(const FaderTrack& track, double t) const;

private:
    std::unordered_map<FaderTrack, std::vector<FaderPoints::Corner>> lines_;
    std::int64_t rev_ = -1;
    int fps_ = 0;
    const FaderPoint* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace tickwell
