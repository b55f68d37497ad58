/*
 * Drives a writer that runs handed-over writes off the calling thread, then a function that
 * replaces a file in one step. The writer tests share one pattern: a first write is held inside
 * its own body, more are handed over behind it, and the recorded numbers show which ran and in
 * what order. Waiting until the first write is really running comes before the next is handed
 * over, or the outcome would depend on timing. The file tests look at the folder as well as the
 * content.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "Eventually.hpp"
#include "TempDir.hpp"
#include "platform/AtomicFile.hpp"
#include "platform/SerialWriter.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::eventually;

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes that the writer ran, in order; the first one can be held until the test lets it go.
struct Writes {
    std::mutex mutex;
    std::vector<int> ran;
    std::promise<void> release;
    // Initialised from `release`, so it has to be declared after it.
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> holding = false;

    // The returned write keeps a pointer to this object, so a `Writes` is declared before the
    // writer that runs it and outlives it.
    SerialWriter::Write write(int n, bool hold = false) {
        return [this, n, hold] {
            if (hold) {
                holding = true;
                released.wait();
            }
            // Taken after the hold, so `get()` can still be called while a write is held.
            std::lock_guard guard(mutex);
            ran.push_back(n);
        };
    }
    std::vector<int> get() {
        std::lock_guard guard(mutex);
        return ran;
    }
};

TEST(SerialWriter, AWriteHandedOverWhileOthersWaitMakesThemGiveWay) {
    Writes writes;
    {
        SerialWriter writer("test.writer");
        writer.write(writes.write(1, true));
        // Without this wait, write 2 could arrive before write 1 has started and push it out too.
        ASSERT_TRUE(eventually([&] { return writes.holding.load(); }));
        writer.write(writes.write(2));
        writer.write(writes.write(3));
        writes.release.set_value();
        ASSERT_TRUE(eventually([&] { return writes.get().size() == 2; }));
    }
    // The slow first write ends before the newest runs; the one in between never does.
    EXPECT_EQ(writes.get(), (std::vector<int>{1, 3}));
}

TEST(SerialWriter, WritingNowWaitsForTheWriteInProgressAndDropsTheWaitingOnes) {
    Writes writes;
    SerialWriter writer("test.writer");
    writer.write(writes.write(1, true));
    ASSERT_TRUE(eventually([&] { return writes.holding.load(); }));
    writer.write(writes.write(2));
    std::thread releaser([&] {
        // `writeNow` blocks the test's thread, so another thread has to let write 1 go; the pause
        // gives the call time to begin waiting.
        std::this_thread::sleep_for(50ms);
        writes.release.set_value();
    });
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id ranOn;
    writer.writeNow([&] {
        ranOn = std::this_thread::get_id();
        writes.write(9)();
    });
    releaser.join();
    EXPECT_EQ(ranOn, caller);
    // Time for write 2 to show up, in case it was postponed and not dropped.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(writes.get(), (std::vector<int>{1, 9}));
}

// Finishing waits for what was handed over before it, even when another thread hands over a
// newer write meanwhile that makes the waiting one give way: the newer one carries it.
TEST(SerialWriter, FinishingWaitsForTheWriteThatCarriesWhatWasHandedOverBeforeIt) {
    Writes writes;
    SerialWriter writer("test.writer");
    writer.write(writes.write(1, true));
    ASSERT_TRUE(eventually([&] { return writes.holding.load(); }));
    writer.write(writes.write(2));
    std::atomic<bool> finished = false;
    std::vector<int> ranWhenFinished;
    std::thread finisher([&] {
        writer.finish();
        // Copied right after `finish()` returns, so a write that ran later would be missing here.
        // The test reads it after the join.
        ranWhenFinished = writes.get();
        finished = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(finished.load()) << "finished while the writes were held";
    writer.write(writes.write(3));
    writes.release.set_value();
    finisher.join();
    EXPECT_EQ(ranWhenFinished, (std::vector<int>{1, 3}));
    writer.finish();  // nothing waits: returns at once
}

TEST(SerialWriter, RunsTheNewestWaitingWriteWhenDestroyed) {
    Writes writes;
    {
        SerialWriter writer("test.writer");
        writer.write(writes.write(1, true));
        ASSERT_TRUE(eventually([&] { return writes.holding.load(); }));
        writer.write(writes.write(2));
        writes.release.set_value();
    }
    EXPECT_EQ(writes.get(), (std::vector<int>{1, 2}));
}

TEST(AtomicFile, ReplacesTheFileWholeAndLeavesNothingBeside) {
    testkit::TempDir dir;
    const auto file = dir / "levels.json";
    ASSERT_EQ(AtomicFile::write(file, "[1,2,3]"), std::error_code{});
    ASSERT_EQ(AtomicFile::write(file, "[4]"), std::error_code{});
    EXPECT_EQ(contents(file), "[4]");
    // Counts the folder's entries: one means that no temporary file stayed behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(AtomicFile, AFailedWriteSaysWhyAndKeepsTheOldFile) {
    testkit::TempDir dir;
    EXPECT_EQ(AtomicFile::write(dir / "no-folder" / "inputs.json", "[]"), std::errc::no_such_file_or_directory);
    const auto file = dir / "waves.json";
    ASSERT_EQ(AtomicFile::write(file, "[old]"), std::error_code{});
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::error_code error = AtomicFile::write(file, "[new]");
    // Given back before the checks, so that the folder can be emptied whatever they find.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(error, std::errc::permission_denied);
    EXPECT_EQ(contents(file), "[old]");
}

}  // namespace
}  // namespace tickwell
