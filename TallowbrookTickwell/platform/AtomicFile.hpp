#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

// Files replaced whole: a reader, or a crash half-way, never sees half a file.
namespace tickwell::AtomicFile {

// Writes `bytes` through a ReplacedFile (a temporary file beside `file`, flushed to the disk and
// renamed over it; the mode kept; stale temporary files removed). Returns the first failure,
// empty when the file was replaced; after a failure the old file stays as it was and no
// temporary file is left behind.
[[nodiscard]] std::error_code write(const std::filesystem::path& file, std::string_view bytes);

}  // namespace tickwell::AtomicFile
