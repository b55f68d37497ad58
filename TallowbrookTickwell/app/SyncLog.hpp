#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tickwell {

// Appends one line, "time message", to the console synchronisation log in the default folder.
// Never fails: a line that cannot be written is lost. Called on the main thread.
void syncLog(std::string_view message);

namespace SyncLog {

inline constexpr const char* fileName = "lv1sync.log";
// A log that has grown beyond this many bytes starts afresh with the next line.
inline constexpr std::uintmax_t restartSize = 1'000'000;

// The program's folder in the XDG state location: $XDG_STATE_HOME (when it is an absolute path)
// or else ~/.local/state, followed by "TallowbrookTickwell". Empty when there is no home.
std::filesystem::path defaultFolder();
std::filesystem::path folderFor(const char* stateHome, const char* home);

// `syncLog` into the given folder at the given moment.
void append(std::string_view message, const std::filesystem::path& folder, std::chrono::system_clock::time_point now);

// The line for a message, ending in a line feed: the UTC time to the second in ISO 8601, a space
// and the message with its control characters escaped, so that one event stays one line.
std::string line(std::string_view message, std::chrono::system_clock::time_point now);

// A name as a quoted string literal for a log line: in double quotes, with quotes, backslashes
// and control characters escaped.
std::string quoted(std::string_view name);

// Lists as log lines write them: the elements in square brackets, separated by ", "; names
// quoted, numbers in decimal. "[]" when empty.
std::string nameList(std::span<const std::string> names);
std::string numberList(std::span<const std::int64_t> numbers);

}  // namespace SyncLog

}  // namespace tickwell
