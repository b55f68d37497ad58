/*
 * Checks the name a NamedThread gives the operating system and how its life ends. A table covers
 * the shortening; a running thread then reads its own name back and spins until its destructor
 * asks it to stop.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <string>

#include "platform/NamedThread.hpp"

namespace tickwell {
namespace {

TEST(NamedThread, CutsTheOperatingSystemNameToFifteenBytesWithoutSplittingACharacter) {
    // Counted in UTF-8 bytes: "Väljund käivi" has 13 characters but fills 15 bytes, while
    // "abcdefghijklmnä" needs 16 and is cut to 14.
    const struct {
        std::string label;
        std::string os;
    } rows[] = {
        {"LV1 read", "LV1 read"},
        {"tallowbrook.net", "tallowbrook.net"},
        {"Tallowbrook test LTC", "Tallowbrook tes"},
        {"tickwell.scene-delay", "tickwell.scene-"},
        {"Väljund käivitub", "Väljund käivi"},  // two-byte letters count twice
        {"abcdefghijklmnä", "abcdefghijklmn"},  // "ä" would straddle the limit: left out whole
    };
    for (const auto& row : rows) EXPECT_EQ(NamedThread::osName(row.label), row.os) << row.label;
}

TEST(NamedThread, RunsUnderItsNameAndStopsAndJoinsWhenDestroyed) {
    // Fifteen bytes and the terminating null. The thread writes it and the test reads it after the
    // join, so it needs no lock.
    char name[16] = {};
    std::atomic<bool> stopped = false;
    {
        NamedThread thread("Tallowbrook test LTC", [&](std::stop_token stop) {
            pthread_getname_np(pthread_self(), name, sizeof name);
            while (!stop.stop_requested()) std::this_thread::yield();
            stopped = true;
        });
        EXPECT_EQ(thread.label(), "Tallowbrook test LTC");
        EXPECT_TRUE(thread.joinable());
    }
    EXPECT_TRUE(stopped);
    EXPECT_STREQ(name, "Tallowbrook tes");
}

}  // namespace
}  // namespace tickwell
