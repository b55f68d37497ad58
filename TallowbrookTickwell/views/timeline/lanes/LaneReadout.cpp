/*
 * Turns a mouse height into a fader position and that into a level through the fader law, then
 * joins its text to the clock's; pan lanes go through the same law and differ only in the wording.
 */
#include "views/timeline/lanes/LaneReadout.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "faders/FaderLaw.hpp"
#include "faders/LevelText.hpp"
#include "faders/PanLaw.hpp"
#include "views/timeline/lanes/LaneGeometry.hpp"

namespace tickwell::LaneReadout {

std::string clockText(double seconds) {
    constexpr std::int64_t day = 86400;
    // Flooring first makes -0.5 count as -1, which wraps to 86399 and prints 23:59:59; NaN and
    // infinity print 00:00:00.
    const double whole = std::floor(seconds);
    std::int64_t s = std::isfinite(whole) ? static_cast<std::int64_t>(std::fmod(whole, static_cast<double>(day))) : 0;
    if (s < 0) s += day;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                  static_cast<int>(s % 60));
    return text;
}

std::string levelText(const FaderTrack& track, double level, bool estonian) {
    return track.isPan() ? PanLaw::text(level) : dbText(level, estonian) + " dB";
}

std::string text(const LaneBand& lane, double y, double t, bool estonian) {
    return levelText(lane.track, FaderLaw::db(LaneGeometry::pos(lane, y)), estonian) + "  " + clockText(t);
}

}  // namespace tickwell::LaneReadout
