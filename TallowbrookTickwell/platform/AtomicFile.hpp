#pragma once

#include <filesystem>
#include <string_view>

// Files replaced whole: a reader, or a crash half-way, never sees half a file.
namespace tickwell::AtomicFile {

// Writes `bytes` to a temporary file beside `file`, flushes it to the disk and renames it over
// `file` in one step. False when any step failed; the old file then stays as it was and no
// temporary file is left behind.
bool write(const std::filesystem::path& file, std::string_view bytes);

}  // namespace tickwell::AtomicFile
