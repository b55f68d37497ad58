#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "faders/FaderTrack.hpp"

// The texts every view shows for a strip, pan or send, and the lists of strips and send targets
// that stand in while the console has not reported its own. Pure functions: the caller passes the
// console's names (keyed by the strip without aux), the send targets and the language.
namespace tickwell::StripLabels {

using Names = std::unordered_map<FaderTrack, std::string>;

// An LV1's strips, in strip order: 64 channels, 8 groups, 8 FX, 16 Mon, 8 matrices, L/R, C, Mono.
std::vector<FaderTrack> defaultStrips();

// The aux buses of an LV1's sends: FX 1 to 8, then Mon 1 to 16. Position n is aux number n.
std::vector<FaderTrack> defaultSendTargets();

// "Ch 5", or "Ch 5  Lead vocal" when the console gave the strip a name of its own; a send or pan
// is its strip's label, an arrow with two spaces each side, and the label of its aux.
std::string trackLabel(const FaderTrack& track, std::span<const FaderTrack> targets, const Names& names, bool estonian);

// "Pan" for -1, the label of the send target `aux`, or "Aux n" counted from 1 beyond the targets.
std::string auxLabel(std::int64_t aux, std::span<const FaderTrack> targets, const Names& names, bool estonian);

// The pans and sends that can be automated: for each channel, group and FX strip among `strips`,
// in their order, its pan and then its sends to aux 0 up to `targetCount` - 1.
std::vector<FaderTrack> choices(std::span<const FaderTrack> strips, std::size_t targetCount);

}  // namespace tickwell::StripLabels
