/*
 * Makes areas from plain seconds, on channel 1 and for the fader unless the caller says otherwise,
 * with both ends at 25 fps.
 */
#pragma once

#include "AutomationTestSupport.hpp"
#include "faders/AutoRange.hpp"
#include "faders/FaderPoints.hpp"

namespace tickwell::testkit {

// Area tests run at 25 fps.
inline Timecode at(double seconds) { return FaderPoints::tc(seconds, 25); }

inline AutoRange area(double from, double to, bool mute = false, FaderTrack track = channel1) {
    return {track, at(from), at(to), mute};
}

}  // namespace tickwell::testkit
