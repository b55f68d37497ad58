#pragma once

#include <span>
#include <vector>

#include "faders/FaderTrack.hpp"

// Stored lists of strips in their normal form, and the edits of the lists of the fader setup.
namespace tickwell::StripLists {

// Without repeats (the first stays) and in strip order; a strip and its own pan keep their order.
std::vector<FaderTrack> uniqueSorted(std::vector<FaderTrack> strips);

// The list with `strip` appended when no equal entry is there, then put in strip order.
std::vector<FaderTrack> added(std::vector<FaderTrack> list, const FaderTrack& strip);

// The set union of the list and `strips`, in strip order.
std::vector<FaderTrack> united(std::vector<FaderTrack> list, std::span<const FaderTrack> strips);

// The list without any entry equal to one of `strips`; the rest keep their order.
std::vector<FaderTrack> removed(std::vector<FaderTrack> list, std::span<const FaderTrack> strips);

}  // namespace tickwell::StripLists
