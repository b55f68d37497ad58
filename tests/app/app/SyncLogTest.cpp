/*
 * Checks the sync log from the text of a single line up to the file on disk. The formatting,
 * quoting and folder functions are compared with literal strings. The file tests append into a
 * fresh temporary folder and read the whole log back. A fixed moment is passed in so that expected
 * lines can be spelled out; the last test goes without one and so checks only the ending and the
 * length.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "TempDir.hpp"
#include "app/SyncLog.hpp"

namespace tickwell {
namespace {

using namespace std::chrono;
using testkit::TempDir;

// 2026-12-15T05:07:25.900Z
const system_clock::time_point moment = sys_days{year{2026} / 12 / 15} + hours{5} + minutes{7} + milliseconds{25900};

// A file that cannot be opened gives an empty string, so a missing log shows up as a mismatch and
// not as an exception.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SyncLogLine, IsTheUTCTimeToTheSecondASpaceAndTheMessage) {
    // The moment lies 25.9 seconds into its minute and the line says 25: the fraction is cut off,
    // not rounded.
    EXPECT_EQ(SyncLog::line("first list after connect (12 scenes) → reconcile", moment),
              "2026-12-15T05:07:25Z first list after connect (12 scenes) → reconcile\n");
    // An empty message still leaves the space after the time, and month, day and hour are padded
    // to two digits.
    EXPECT_EQ(SyncLog::line("", sys_days{year{1999} / 1 / 2}), "1999-01-02T00:00:00Z \n");
}

TEST(SyncLogLine, EscapesControlCharactersSoThatOneEventStaysOneLine) {
    struct Case {
        std::string message, logged;
    };
    // Newline, return and tab get their short escapes, other control characters their code in hex
    // without leading zeros. The length 19 is given because the text holds a NUL, where a plain
    // literal would end. C2 85 and C2 9B are UTF-8 for the control characters U+0085 and U+009B;
    // U+00A0 lies just past that range and stays. A byte that is not UTF-8 becomes U+FFFD.
    const Case cases[] = {
        {"a\nb\r\nc\td", "a\\nb\\r\\nc\\td"},
        {std::string("nul\0bell\a esc\x1b del\x7f", 19), "nul\\u{0}bell\\u{7} esc\\u{1b} del\\u{7f}"},
        {"next line \xC2\x85, csi \xC2\x9B, nbsp \xC2\xA0", "next line \\u{85}, csi \\u{9b}, nbsp \xC2\xA0"},
        // Quotes and backslashes belong to the caller's quoted names and stay as they are.
        {R"(live list: deleted=["A \"B\""])", R"(live list: deleted=["A \"B\""])"},
        {"broken \xFF byte", "broken \xEF\xBF\xBD byte"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SyncLog::line(c.message, moment), "2026-12-15T05:07:25Z " + c.logged + "\n");
    }
}

TEST(SyncLogQuoted, WritesANameAsAStringLiteralOnOneLine) {
    struct Case {
        std::string name, quoted;
    };
    // Here quotes and backslashes are escaped, which line() leaves alone, so a quoted name put
    // into a message is not escaped twice.
    const Case cases[] = {
        {"Intro", R"("Intro")"},
        {"", R"("")"},
        {R"(Say "hi")", R"("Say \"hi\"")"},
        {R"(back\slash)", R"("back\\slash")"},
        {"two\nlines", R"("two\nlines")"},
        {"Bühne → 2", "\"Bühne → 2\""},
    };
    for (const Case& c : cases) EXPECT_EQ(SyncLog::quoted(c.name), c.quoted);
}

TEST(SyncLogFolder, IsInTheXDGStateLocation) {
    struct Case {
        const char* stateHome;
        const char* home;
        std::filesystem::path folder;
    };
    // Only an absolute state folder counts. Unset, empty and relative ones all fall back to the
    // home folder, and with neither the result is an empty path.
    const Case cases[] = {
        {"/var/state", "/home/eng", "/var/state/TallowbrookTickwell"},
        {nullptr, "/home/eng", "/home/eng/.local/state/TallowbrookTickwell"},
        {"", "/home/eng", "/home/eng/.local/state/TallowbrookTickwell"},
        {"relative/state", "/home/eng", "/home/eng/.local/state/TallowbrookTickwell"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SyncLog::folderFor(c.stateHome, c.home), c.folder);
}

TEST(SyncLog, CreatesTheFolderAndTheFileThenAppendsLineByLine) {
    TempDir dir;
    // Neither level of this path exists yet, so the first append has to make both.
    const auto folder = dir / "state/TallowbrookTickwell";
    SyncLog::append("one", folder, moment);
    SyncLog::append("two", folder, moment + seconds{1});
    EXPECT_EQ(contents(folder / "lv1sync.log"), "2026-12-15T05:07:25Z one\n2026-12-15T05:07:26Z two\n");
}

TEST(SyncLog, StartsAfreshOnlyAfterTheFileGrewBeyondAMillionBytes) {
    TempDir dir;
    const auto file = dir / "lv1sync.log";
    // The limit itself is still appended to; one byte more makes the log start again with just the
    // new line.
    for (const std::uintmax_t size : {SyncLog::restartSize, SyncLog::restartSize + 1}) {
        SCOPED_TRACE(size);
        // Truncating keeps the first round's log out of the second. The temporary stream closes at
        // the end of this statement, so the full size is on disk before the append.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(size, 'x');
        SyncLog::append("next", dir.path(), moment);
        const std::string log = contents(file);
        const std::string line = "2026-12-15T05:07:25Z next\n";
        if (size == SyncLog::restartSize) {
            EXPECT_EQ(log.size(), size + line.size());
            EXPECT_TRUE(log.ends_with(line));
        } else {
            EXPECT_EQ(log, line);
        }
    }
}

TEST(SyncLog, StartsANewFileWhenTheOldOneWasRemoved) {
    TempDir dir;
    SyncLog::append("one", dir.path(), moment);
    // A log that kept its file open between calls would write the second line into the removed
    // file.
    std::filesystem::remove(dir / "lv1sync.log");
    SyncLog::append("two", dir.path(), moment);
    EXPECT_EQ(contents(dir / "lv1sync.log"), "2026-12-15T05:07:25Z two\n");
}

TEST(SyncLog, IgnoresEveryFailure) {
    TempDir dir;
    // The folder is a file; the log is a folder.
    std::ofstream(dir / "file") << "x";
    std::filesystem::create_directories(dir / "folder/lv1sync.log");
    EXPECT_NO_THROW(SyncLog::append("lost", dir / "file", moment));
    // Here the folder cannot even be created, as its parent is a regular file.
    EXPECT_NO_THROW(SyncLog::append("lost", dir / "file/below", moment));
    EXPECT_NO_THROW(SyncLog::append("lost", dir / "folder", moment));
    EXPECT_EQ(contents(dir / "file"), "x");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder/lv1sync.log"));
}

TEST(SyncLog, WritesToTheStateFolderNamedByTheEnvironment) {
    TempDir dir;
    const char* old = std::getenv("XDG_STATE_HOME");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("XDG_STATE_HOME", dir.path().c_str(), 1);
    syncLog("fader link back → chase to line");
    // Unset and empty are told apart, so later tests find the environment as it was.
    if (saved) {
        setenv("XDG_STATE_HOME", saved->c_str(), 1);
    } else {
        unsetenv("XDG_STATE_HOME");
    }
    const std::string log = contents(dir / "TallowbrookTickwell/lv1sync.log");
    EXPECT_TRUE(log.ends_with("Z fader link back → chase to line\n")) << log;
    // The time is the real one, so only the length is compared: the timestamp has a fixed width,
    // and a second line would make the log longer.
    EXPECT_EQ(log.size(), std::string("2026-12-15T05:07:25Z fader link back → chase to line\n").size());
}

}  // namespace
}  // namespace tickwell
