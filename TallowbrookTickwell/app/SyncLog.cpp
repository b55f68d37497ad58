/*
 * Turns a message into one timestamped, escaped line and appends it to a log file in the user's
 * state folder. `syncLog` settles the folder and the moment, then `append` makes the folder,
 * removes an oversized file, builds the text with `line` and writes it. No state is held between
 * calls, since the file is opened and closed for each line. File errors are dropped, so a caller
 * never learns that a line was lost.
 */
#include "app/SyncLog.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <span>

#include "support/UTF8.hpp"

namespace tickwell {

namespace {

// Escapes the control characters (C0, DEL and C1) of UTF-8 text as \n, \r, \t or \u{XX}, and,
// for quoted names, quotes and backslashes as well.
std::string escaped(std::string_view text, bool quotesToo) {
    const std::string valid = UTF8::repaired({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size(); ++i) {
        auto c = static_cast<unsigned char>(valid[i]);
        const bool isC1 = c == 0xC2 && i + 1 < valid.size() && static_cast<unsigned char>(valid[i + 1]) <= 0x9F;
        if (isC1) c = static_cast<unsigned char>(valid[++i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F || isC1) {
            out += "\\u{";
            if (c >= 0x10) out += hex[c >> 4];
            out += hex[c & 0xF];
            out += '}';
        } else if (quotesToo && (c == '"' || c == '\\')) {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// `write` may take only part of the bytes, so the rest is offered again, as is a call interrupted
// by a signal. Any other error ends the loop, which can leave part of a line in the file.
void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

void syncLog(std::string_view message) {
    const std::filesystem::path folder = SyncLog::defaultFolder();
    if (!folder.empty()) SyncLog::append(message, folder, std::chrono::system_clock::now());
}

namespace SyncLog {

std::filesystem::path folderFor(const char* stateHome, const char* home) {
    // The XDG rules ignore a relative path in the variable.
    if (stateHome && stateHome[0] == '/') return std::filesystem::path(stateHome) / "TallowbrookTickwell";
    if (home && home[0] != '\0') return std::filesystem::path(home) / ".local/state/TallowbrookTickwell";
    // `syncLog` takes the empty path as the sign to write nothing.
    return {};
}

std::filesystem::path defaultFolder() {
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0') {
        // `pw_dir` points into storage that a later password lookup may overwrite; `folderFor`
        // copies it into a path before that can happen.
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    return folderFor(std::getenv("XDG_STATE_HOME"), home);
}

std::string line(std::string_view message, std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char time[32];
    const std::size_t length = std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%SZ", &utc);
    // Passing false leaves backslashes alone, so names that `quoted` has already escaped are not
    // escaped twice.
    return std::string(time, length) + " " + escaped(message, false) + "\n";
}

std::string quoted(std::string_view name) {
    std::string text(1, '"');
    text += escaped(name, true);
    text += '"';
    return text;
}

namespace {

template <class T, class Write>
std::string listOf(std::span<const T> elements, Write write) {
    std::string text = "[";
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) text += ", ";
        text += write(elements[i]);
    }
    return text + "]";
}

}  // namespace

std::string nameList(std::span<const std::string> names) {
    return listOf(names, [](const std::string& name) { return SyncLog::quoted(name); });
}

std::string numberList(std::span<const std::int64_t> numbers) {
    return listOf(numbers, [](std::int64_t number) { return std::to_string(number); });
}

void append(std::string_view message, const std::filesystem::path& folder, std::chrono::system_clock::time_point now) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = folder / fileName;
    // Started afresh rather than trimmed: after a restart the log holds only the new line.
    std::error_code sizeError;
    // For a missing file `file_size` returns the largest possible value, so `sizeError` has to be
    // tested before the size. The new line is not counted: a file of exactly 1,000,000 bytes is
    // still extended.
    const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    if (!sizeError && size > restartSize) std::filesystem::remove(file, ignored);

    const std::string text = line(message, now);
    // O_APPEND puts each write at the current end of the file, and O_CREAT makes the file again
    // after a removal.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    writeAll(fd, text);
    ::close(fd);
}

}  // namespace SyncLog

}  // namespace tickwell
