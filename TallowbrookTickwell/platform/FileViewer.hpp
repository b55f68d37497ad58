#pragma once

#include <filesystem>

// The desktop's file viewer.
namespace tickwell::FileViewer {

// Shows `file` selected in the file manager, through the freedesktop FileManager1 interface on
// the session bus. Where no file manager answers there (no session bus, no such service, an
// error), opens the folder that holds the file with the desktop's default handler (xdg-open)
// instead. Main thread; returns at once, the answer is awaited on the event loop.
void reveal(const std::filesystem::path& file);

}  // namespace tickwell::FileViewer
