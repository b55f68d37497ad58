#pragma once

namespace tickwell {

// The fader automation switch: on, the show's automation plays and records on the console.
enum class FaderMode { off, on };

}  // namespace tickwell
