/*
 * Checks the three operations on strip lists: adding one strip, uniting two lists and removing a
 * set of strips. Adding and uniting return a sorted list without duplicates, whereas removing
 * leaves the order it was given, so the inputs are deliberately out of order. Entries count as
 * equal only if the send or pan part matches too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AutomationTestSupport.hpp"
#include "FaderTrackPrinting.hpp"
#include "faders/StripLists.hpp"

namespace tickwell {
namespace {

using testkit::channel1;
using testkit::channel1Pan;
using testkit::channel2;
using testkit::group1;
using Strips = std::vector<FaderTrack>;

const FaderTrack channel5{FaderTrack::channel, 4};
const FaderTrack channel1Send2{FaderTrack::channel, 0, 2};

TEST(StripLists, AddingAppendsOnlyANewStripAndSortsTheList) {
    EXPECT_EQ(StripLists::added({group1, channel2}, channel1), (Strips{channel1, channel2, group1}));
    EXPECT_EQ(StripLists::added({channel1, channel2}, channel1), (Strips{channel1, channel2}));
    // A strip and its own pan are different entries.
    EXPECT_EQ(StripLists::added({channel1}, channel1Pan), (Strips{channel1, channel1Pan}));
}

TEST(StripLists, UnitingGivesEachStripOnceInStripOrder) {
    const Strips more{channel5, channel2, channel5};
    // The second list repeats channel5 and shares channel2 with the first, so duplicates within a
    // list and across both must collapse.
    EXPECT_EQ(StripLists::united({group1, channel2}, more), (Strips{channel2, channel5, group1}));
    EXPECT_EQ(StripLists::united({}, Strips{channel1Send2, channel1}), (Strips{channel1, channel1Send2}));
}

TEST(StripLists, RemovingDropsEveryEqualEntryAndKeepsTheOrderOfTheRest) {
    const Strips gone{channel1, channel1Send2};
    // Both copies of channel1 go, but its pan stays because it is a different entry. Group1
    // remains in front, which a sorted result would not allow.
    EXPECT_EQ(StripLists::removed({group1, channel1, channel5, channel1, channel1Pan}, gone),
              (Strips{group1, channel5, channel1Pan}));
    // Removing a strip that is not in the list changes nothing.
    EXPECT_EQ(StripLists::removed({channel5, channel2}, Strips{group1}), (Strips{channel5, channel2}));
}

}  // namespace
}  // namespace tickwell
