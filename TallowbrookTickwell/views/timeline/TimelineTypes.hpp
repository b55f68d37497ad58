#pragma once

#include <QColor>

#include "views/common/Palette.hpp"

namespace tickwell {

inline constexpr QColor timelineBlue = hexColor(0x5AA9F0);

}  // namespace tickwell
