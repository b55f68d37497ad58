/*
 * Builds the fader tracks, points and mute cues that timeline tests work on, so that a test names
 * just the values it cares about.
 */
#pragma once

#include <string>

#include "faders/FaderPoint.hpp"
#include "faders/FaderTrack.hpp"
#include "faders/MuteCue.hpp"
#include "support/UUID.hpp"
#include "time/Timecode.hpp"

namespace tickwell::testkit {

inline FaderTrack channel(std::int64_t idx) { return {FaderTrack::channel, idx, std::nullopt}; }
inline FaderTrack send(std::int64_t idx, std::int64_t aux) { return {FaderTrack::channel, idx, aux}; }
inline FaderTrack panOf(std::int64_t idx) { return {FaderTrack::channel, idx, FaderTrack::panAux}; }

// A fresh id is drawn on every call, so two points with equal track, time and level still differ.
inline FaderPoint point(const FaderTrack& track, Timecode tc, double level = -10) {
    return FaderPoint(UUID::random(), tc, track, level);
}
inline MuteCue mute(const FaderTrack& track, Timecode tc, bool on = true) { return MuteCue{UUID::random(), tc, track, on}; }

}  // namespace tickwell::testkit
