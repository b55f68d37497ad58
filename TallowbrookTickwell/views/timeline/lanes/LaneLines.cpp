#include "views/timeline/lanes/LaneLines.hpp"

namespace tickwell {

void LaneLines::update(const std::vector<FaderPoint>& points, std::int64_t rev, int fps) {
    // The list's storage joins the key: a list replaced without a new revision is never read
    // through an old line.
    if (rev == rev_ && fps == fps_ && points.data() == data_ && points.size() == size_) return;
    rev_ = rev;
    fps_ = fps;
    data_ = points.data();
    size_ = points.size();
    std::unordered_map<FaderTrack, std::vector<FaderPoint>> byStrip;
    for (const FaderPoint& point : points) byStrip[point.track].push_back(point);
    lines_.clear();
    for (const auto& [track, ofStrip] : byStrip) lines_[track] = FaderPoints::line(ofStrip, track, fps);
}

const std::vector<FaderPoints::Corner>& LaneLines::line(const FaderTrack& track) const {
    static const std::vector<FaderPoints::Corner> none;
    const auto found = lines_.find(track);
    return found == lines_.end() ? none : found->second;
}

std::optional<double> LaneLines::position(const FaderTrack& track, double t) const {
    return FaderPoints::position(t, line(track));
}

}  // namespace tickwell
