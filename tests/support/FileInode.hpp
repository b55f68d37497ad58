#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace tickwell::testkit {

// The file's inode; 0 when it does not exist. A file replaced whole (a temporary file renamed over
// it) gets a new one, so a test sees whether anything wrote the file between two looks.
inline ino_t inodeOf(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace tickwell::testkit
