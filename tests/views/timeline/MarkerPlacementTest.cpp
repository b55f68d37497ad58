/*
 * Checks where a new marker goes and how far the view scrolls to show it. Each case feeds
 * markerTime an engine snapshot, an optional edit cursor and a window of start and span, at 25
 * frames a second. The time found there is what scrollFor would be asked to bring into view.
 */
#include <gtest/gtest.h>

#include "views/timeline/keys/MarkerPlacement.hpp"

namespace tickwell {
namespace {

using namespace MarkerPlacement;

EngineSnapshot engine(LockState state, std::optional<Timecode> tc) {
    EngineSnapshot snapshot;
    snapshot.state = state;
    snapshot.tc = tc;
    return snapshot;
}

TEST(MarkerPlacement, TakesTheFirstTimeThatExists) {
    struct Case {
        const char* name;
        EngineSnapshot engine;
        std::optional<double> editCursor;
        Window window;
        Timecode expected;
    };
    // The order is running time code, then the edit cursor, then any engine time code, then the
    // window's centre. In the centre case 3600 + 30 / 2 = 3615 s, which is 01:00:15:00.
    const Case cases[] = {
        {"running code beats the edit cursor", engine(LockState::running, Timecode{1, 2, 3, 4}), 90.0, {3600, 30},
         {1, 2, 3, 4}},
        {"locking: the edit cursor", engine(LockState::locking, Timecode{1, 0, 0, 0}), 90.0, {3600, 30}, {0, 1, 30, 0}},
        {"flywheel: the edit cursor", engine(LockState::flywheel, Timecode{1, 0, 0, 0}), 90.0, {3600, 30}, {0, 1, 30, 0}},
        {"a negative cursor counts as zero", engine(LockState::noSignal, std::nullopt), -4.0, {3600, 30}, {0, 0, 0, 0}},
        {"locking without cursor: the engine, not the centre", engine(LockState::locking, Timecode{1, 0, 0, 0}),
         std::nullopt, {100, 30}, {1, 0, 0, 0}},
        {"no time: the view's centre", engine(LockState::noSignal, std::nullopt), std::nullopt, {3600, 30},
         {1, 0, 15, 0}},
        {"running without time code: the cursor", engine(LockState::running, std::nullopt), 500.0, {100, 30},
         {0, 8, 20, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(markerTime(c.engine, c.editCursor, c.window, 25), c.expected) << c.name;
}

TEST(MarkerPlacement, ScrollsOnlyWhenTheMarkerIsOutOfView) {
    // The time lands a tenth of the span from the left: 500 - 3 = 497. Both edges, 100 and 130,
    // count as in view and give no scroll.
    EXPECT_EQ(scrollFor(500, {100, 30}), 497.0);
    EXPECT_EQ(scrollFor(90, {100, 30}), 87.0);
    EXPECT_EQ(scrollFor(100, {100, 30}), std::nullopt);
    EXPECT_EQ(scrollFor(130, {100, 30}), std::nullopt);
}

}  // namespace
}  // namespace tickwell
