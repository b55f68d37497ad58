/*
 * Pulls plain times and ranges out of the timeline's richer lists, each result in the order of its
 * source.
 */
#include "views/timeline/TimelineLists.hpp"

#include <algorithm>

namespace tickwell::TimelineLists {

std::vector<double> pointTimes(const std::vector<FaderPoints::Corner>& corners) {
    std::vector<double> times;
    times.reserve(corners.size());
    for (const FaderPoints::Corner& corner : corners) times.push_back(corner.t);
    return times;
}

std::vector<Range> clipRanges(const std::vector<Range>& ranges, double a, double b) {
    std::vector<Range> cut;
    for (const Range& range : ranges) {
        // For the window 5 to 10, a range 2 to 8 becomes 5 to 8. A range 1 to 3 becomes 5 to 3,
        // whose negative length fails the test below, so ranges outside need no check of their
        // own.
        const Range piece{std::max(range.from, a), std::min(range.to, b)};
        if (piece.to - piece.from > 0.01) cut.push_back(piece);
    }
    return cut;
}

std::vector<std::pair<UUID, double>> waveStarts(const std::vector<AudioWave>& waves) {
    std::vector<std::pair<UUID, double>> starts;
    starts.reserve(waves.size());
    for (const AudioWave& wave : waves) starts.emplace_back(wave.id, wave.take.start);
    return starts;
}

}  // namespace tickwell::TimelineLists
