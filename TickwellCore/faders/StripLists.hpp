#pragma once

#include <vector>

#include "faders/FaderTrack.hpp"

// Stored lists of strips in their normal form.
namespace tickwell::StripLists {

// Without repeats (the first stays) and in strip order; a strip and its own pan keep their order.
std::vector<FaderTrack> uniqueSorted(std::vector<FaderTrack> strips);

}  // namespace tickwell::StripLists
