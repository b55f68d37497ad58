#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "console/WOIArg.hpp"
#include "console/WOIMessage.hpp"
#include "faders/FaderTrack.hpp"

// Parsers of the console's reports. They never fail: arguments of the wrong kind, short groups
// and strips out of range are skipped, and parsing goes on with the next group.
namespace tickwell::WOI {

// Groups of (name, type, index, level[, ..., pan]) from argument 1 on, each starting at a string:
// strip levels (clamped to -144...+10 dB) and pans (as their stored levels, aux -1).
std::unordered_map<FaderTrack, double> channelValues(std::span<const Arg> args);

// Groups of (name, type, index) from argument 1 on, each starting at a string: strip names.
std::unordered_map<FaderTrack, std::string> channelNames(std::span<const Arg> args);

// Argument 0 the aux number (0...63), argument 1 unused, then (type, index, level) triples:
// the send levels of that aux, clamped.
std::unordered_map<FaderTrack, double> sendValues(std::span<const Arg> args);

// "/Notify/SceneList" [count, (index, name)...] to scene number (index + 1) and name. An empty
// map when the console announces no scenes; absent when this is no usable scene list.
std::optional<std::map<int, std::string>> sceneList(const Message& message);

}  // namespace tickwell::WOI

namespace tickwell {

// "/Notify/Meters" groups of (type, index, unused, level) from argument 1 on: the highest level
// per strip in this report, never below -144 dB and without an upper limit.
std::unordered_map<FaderTrack, double> meterLevels(std::span<const WOI::Arg> args);

}  // namespace tickwell
