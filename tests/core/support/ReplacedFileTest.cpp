/*
 * Tests replacing a file through a temporary one beside it: construct a ReplacedFile for the
 * target, write the bytes, then commit. Until the commit the target keeps its old content, and
 * destruction without one removes the temporary file. The tests observe this from outside, through
 * folder listings, permissions and file content. Process ids matter because they are part of the
 * temporary name and decide which leftovers may be deleted.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FileBytes.hpp"
#include "TempDir.hpp"
#include "support/ReplacedFile.hpp"

namespace tickwell {
namespace {

using Bytes = std::vector<std::uint8_t>;
using std::filesystem::perms;

void replace(const std::filesystem::path& target, const Bytes& bytes) {
    ReplacedFile file(target);
    file.writeAll(bytes);
    file.commit();
}

// A process id that no process holds now: a child that has ended and been reaped.
pid_t endedProcess() {
    // The child leaves through _exit so that it neither runs the test program's exit handlers nor
    // flushes its copy of the output buffers. Until waitpid reaps it, the ended child would still
    // hold its id.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A directory lists its entries in no fixed order, so both sides of a comparison have to be
// sorted.
std::vector<std::string> sortedNames(const std::filesystem::path& folder) {
    std::vector<std::string> names = testkit::entryNames(folder);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReplacedFile, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
    testkit::TempDir folder;
    const auto show = folder / "Gala.tbtickwell";
    const perms shared = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
    for (const perms mode : {shared, perms::owner_read | perms::owner_write, perms::owner_all | perms::group_read}) {
        // From the second round on the file already exists with the previous round's mode; the
        // explicit permissions call sets the one that the next replace must keep.
        replace(show, {'1'});
        std::filesystem::permissions(show, mode);
        replace(show, {'2'});
        EXPECT_EQ(std::filesystem::status(show).permissions(), mode);
    }
    // The umask belongs to the whole process, so it is put back right after the write and before
    // anything is checked.
    const mode_t saved = ::umask(027);
    replace(folder / "new.json", {'n'});
    ::umask(saved);
    // A new file starts from 0666, and 0666 without the bits of 027 is 0640.
    EXPECT_EQ(std::filesystem::status(folder / "new.json").permissions(),
              perms::owner_read | perms::owner_write | perms::group_read);
}

TEST(ReplacedFile, WritesThroughAHiddenFileThatSaysWhoseItIs) {
    testkit::TempDir folder;
    const auto target = folder / "levels.json";
    ReplacedFile file(target);
    file.writeAll(Bytes{'[', ']'});
    // Before the commit the folder holds just the temporary file; the target's name does not exist
    // yet.
    const std::vector<std::string> names = testkit::entryNames(folder.path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with(".levels.json.tickwell-" + std::to_string(::getpid()) + "-")) << names[0];
    file.commit();
    EXPECT_EQ(testkit::entryNames(folder.path()), std::vector<std::string>{"levels.json"});
    EXPECT_EQ(testkit::readBytes(target), (Bytes{'[', ']'}));
}

TEST(ReplacedFile, RemovesOnlyTheStaleTemporaryFilesOfItsTarget) {
    testkit::TempDir folder;
    const auto target = folder / "Gala.tbtickwell";
    const std::string dead = std::to_string(endedProcess());
    // The parent's id stands for a foreign process that is still running, whose temporary file
    // must survive.
    const std::string parent = std::to_string(::getppid());  // alive, and not this process
    // A leftover is stale when its process has ended or when it bears this process's own id.
    const std::vector<std::string> stale{".Gala.tbtickwell.tickwell-" + dead + "-123",
                                         ".Gala.tbtickwell.tickwell-" + std::to_string(::getpid()) + "-9"};
    // Each name misses one condition: a living foreign owner, another target, no leading dot, no
    // number after the prefix, or a different pattern altogether.
    const std::vector<std::string> kept{
        ".Gala.tbtickwell.tickwell-" + parent + "-77",  // a write in progress in another process
        ".Other.tbtickwell.tickwell-" + dead + "-5",     // another target's
        "Gala.tbtickwell.tickwell-" + dead + "-5",       // not hidden: the user's
        ".Gala.tbtickwell.tickwell-notes",               // no process id
        "Gala.tbtickwell.XXXXXX",
    };
    for (const auto& name : stale) testkit::writeBytes(folder / name, Bytes(1000, 'x'));
    for (const auto& name : kept) testkit::writeBytes(folder / name, Bytes(10, 'k'));

    // No separate cleanup call exists here: an ordinary replacement of the target clears the
    // leftovers.
    replace(target, {'s'});

    std::vector<std::string> expected = kept;
    expected.push_back("Gala.tbtickwell");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sortedNames(folder.path()), expected);
}

TEST(ReplacedFile, ALongNameStillFitsItsTemporaryFile) {
    testkit::TempDir folder;
    // The name has 240 + 11 = 251 characters, under the usual limit of 255. The leading dot and
    // ".tickwell-" alone would bring the temporary name to 262, so it cannot carry the target's
    // name in full.
    const auto target = folder / (std::string(240, 'a') + ".tbtickwell");
    replace(target, {'1'});
    replace(target, {'2'});
    EXPECT_EQ(testkit::readBytes(target), Bytes{'2'});
    EXPECT_EQ(testkit::entryNames(folder.path()).size(), 1u);
}

TEST(ReplacedFile, ADropBeforeCommitKeepsTheTargetAndLeavesNothing) {
    testkit::TempDir folder;
    const auto target = folder / "waves.json";
    replace(target, {'o', 'l', 'd'});
    {
        // The inner scope ends without a commit, so the destructor has to discard the new bytes.
        ReplacedFile file(target);
        file.writeAll(Bytes{'n', 'e', 'w'});
    }
    EXPECT_EQ(testkit::readBytes(target), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(testkit::entryNames(folder.path()), std::vector<std::string>{"waves.json"});
    // A missing folder is reported by the constructor, before anything is written.
    EXPECT_THROW(ReplacedFile(folder / "no-folder" / "x.json"), std::system_error);
}

}  // namespace
}  // namespace tickwell
