#pragma once

#include <filesystem>
#include <string>

namespace tickwell::testkit {

// Session files for the tests, made with SQLite itself.
namespace EmoFile {

// The tables and columns of a console session file that the program reads.
extern const char* const schema;

// A database at `path` made by running the SQL script; fails the test on an SQL error.
void write(const std::filesystem::path& path, const std::string& sql);

}  // namespace EmoFile

}  // namespace tickwell::testkit
