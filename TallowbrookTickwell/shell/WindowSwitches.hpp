#pragma once

#include <QSize>
#include <optional>

// The environment switches with which a script takes a picture of the window.
namespace tickwell::WindowSwitches {

// The content size that TB_WINDOW asks for ("1200x800"): the value split at each lower-case
// "x", empty pieces dropped, pieces that are not numbers skipped; a size only when exactly two
// numbers remain. None for a null value.
std::optional<QSize> contentSize(const char* tbWindow);

}  // namespace tickwell::WindowSwitches
