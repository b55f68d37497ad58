#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// Stored things that could not be read are kept beside where they were, under names that say
// so, rather than being replaced by the next write: the engineer may still need what they hold.
namespace tickwell::AsideFile {

// Moves `file` to "<file>.unreadable" (or "<file>.unreadable-2", -3, … when taken: an older copy
// is never replaced). The new path, or none when the file could not be moved.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file);

// Writes `bytes` to a new file named as moveAside() would name `file`. The path written, or none.
std::optional<std::filesystem::path> write(const std::filesystem::path& file, std::string_view bytes);

}  // namespace tickwell::AsideFile
