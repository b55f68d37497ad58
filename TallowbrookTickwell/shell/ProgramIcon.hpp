#pragma once

#include <QIcon>

// The program's icon on its windows, which taskbars that do not match windows to desktop entries
// (XFCE's and MATE's on X11) show: the installed icon theme's, so that a theme or a distributor may
// replace it, else the pictures built into the program. Main thread, after the application object.
namespace tickwell::ProgramIcon {

// The icon's name in icon themes, as the desktop entry gives it.
inline constexpr const char* themeName = "tallowbrook-tickwell";

QIcon icon();

// The pictures built into the program, one per size the package installs up to 256 pixels.
QIcon builtIn();

}  // namespace tickwell::ProgramIcon
