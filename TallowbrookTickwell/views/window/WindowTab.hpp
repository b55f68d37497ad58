#pragma once

namespace tickwell {

// The window's tabs by the number the window keeps; the LV1 setup help has no button and opens
// only at start.
namespace WindowTab {

inline constexpr int clock = 0;
inline constexpr int scenes = 1;
inline constexpr int outputs = 2;
inline constexpr int ltcFiles = 3;
inline constexpr int setupHelp = 4;
inline constexpr int faders = 5;

// The first tab, from the value of TB_TAB (null when unset): "scenes", "outputs", "ltc",
// "setup" or "faders", exactly; anything else opens the Clock tab.
int initial(const char* tbTab);

}  // namespace WindowTab

}  // namespace tickwell
