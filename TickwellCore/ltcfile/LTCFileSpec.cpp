/*
 * Derives a file's frame count and last time code from its start, rate and length.
 */
#include "ltcfile/LTCFileSpec.hpp"

#include <cmath>

namespace tickwell::LTCFile {

std::int64_t Spec::frames() const { return static_cast<std::int64_t>(std::round(rate.exact() * seconds)); }

// The start is itself a frame: 250 frames from number 0 end at 249.
Timecode Spec::lastFrame() const { return Timecode::fromFrameNumber(start.frameNumber(rate) + frames() - 1, rate); }

}  // namespace tickwell::LTCFile
