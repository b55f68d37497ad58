/*
 * Drives the scheduler one timecode tick at a time and checks what it sends, holds back or merely
 * offers. The first tick only sets the position; a later forward tick passes the firings since
 * that position and returns at most one to send. Delayed firings wait as pending until poll finds
 * the driver's clock at their due time, while restarts and flywheel ticks offer a catch-up instead
 * of sending. Tests therefore tick once just before a row, and set driver.now before the tick that
 * schedules a delay, since the due time is counted from it.
 */
#include <gtest/gtest.h>

#include "SceneRows.hpp"
#include "SchedulerDriver.hpp"
#include "scenes/SceneScheduler.hpp"

namespace tickwell {
namespace {

using testkit::extra;
using testkit::row;
using testkit::SchedulerDriver;
using testkit::sceneOf;

// A typed empty scene number, to compare with sceneOf when there is no firing.
constexpr std::optional<std::int64_t> none = std::nullopt;

// The delay is in seconds and covers the row's main time only; an extra time brings its own delay
// or has none.
SceneCue delayed(Timecode tc, std::int64_t scene, std::int64_t delay) {
    SceneCue cue = row(tc, scene);
    cue.delay = delay;
    return cue;
}

// The passed range excludes the previous tick and includes the current one. From 10:00:04:00 to
// 10:00:06:00 both rows are passed, yet only the later one, scene 2, is returned and remembered as
// last sent.
TEST(SceneScheduler, SendsOnlyTheLastFiringOfAPassedRange) {
    struct Case {
        Timecode from, to;
        std::optional<std::int64_t> sent;
    };
    const Case cases[] = {
        {{10, 0, 4, 0}, {10, 0, 6, 0}, 2},
        {{10, 0, 5, 0}, {10, 0, 6, 0}, 2},
        {{10, 0, 4, 24}, {10, 0, 5, 0}, 1},  // a firing at the tick's own key is passed
        {{10, 0, 5, 0}, {10, 0, 5, 5}, none},  // one at the previous tick's key is not passed again
        {{10, 0, 5, 10}, {10, 0, 7, 0}, none},
        {{10, 0, 3, 0}, {10, 0, 4, 0}, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.text(false) + " to " + c.to.text(false));
        SchedulerDriver driver({row({10, 0, 5, 0}, 1), row({10, 0, 5, 10}, 2)});
        // The first tick sends nothing even where it lands exactly on scene 1 at 10:00:05:00, as
        // two of the cases do.
        EXPECT_FALSE(driver.frame(c.from));
        EXPECT_EQ(sceneOf(driver.frame(c.to)), c.sent);
        EXPECT_EQ(sceneOf(driver.status().lastSent), c.sent);
    }
}

TEST(SceneScheduler, OfRowsAtOneTimeTheLastInTheTableWins) {
    // Scene 3 stands last in the table but fires at 09:00, so table order decides only between
    // rows of equal time.
    SchedulerDriver driver({row({10, 0, 0, 0}, 1), row({10, 0, 0, 0}, 2), row({9, 0, 0, 0}, 3)});
    driver.frame({9, 59, 59, 24});
    EXPECT_EQ(sceneOf(driver.frame({10, 0, 0, 0})), 2);

    // Enough rows that the sort cannot keep their order by accident.
    std::vector<SceneCue> many;
    // Multiples of 3 fire at 10:00 and the rest at 11:00, interleaved in the table. The last row
    // of each group is scene 60 and scene 59, so a sort that did not keep equal times in table
    // order could return another one.
    for (int scene = 1; scene <= 60; ++scene) many.push_back(row({scene % 3 == 0 ? 10 : 11, 0, 0, 0}, scene));
    SchedulerDriver crowded(many);
    crowded.frame({9, 59, 59, 24});
    EXPECT_EQ(sceneOf(crowded.frame({10, 0, 0, 0})), 60);
    EXPECT_EQ(sceneOf(crowded.frame({11, 0, 0, 0})), 59);
}

TEST(SceneScheduler, SendsEveryFiringOnceAsTheClockRuns) {
    // The later row comes first in the table, so the order of sending has to come from the times
    // and not from the table.
    SceneCue second = row({10, 0, 5, 0}, 2);
    second.moreTimes = {extra({10, 0, 8, 12})};
    SchedulerDriver driver({second, row({10, 0, 0, 0}, 1)});
    std::vector<std::int64_t> sent;
    for (Timecode tc{9, 59, 59, 0}; tc != Timecode{10, 0, 10, 0}; tc = tc.next(FrameRate::fps25)) {
        if (const SceneFiring firing = driver.frame(tc)) sent.push_back(firing->scene);
    }
    EXPECT_EQ(sent, (std::vector<std::int64_t>{1, 2, 2}));
    // A firing carries the time that triggered it, here the extra time and not the row's main time
    // of 10:00:05:00.
    EXPECT_EQ(driver.status().lastSent->tc, (Timecode{10, 0, 8, 12}));
    EXPECT_FALSE(driver.status().next);
    EXPECT_FALSE(driver.status().catchUp);
}

TEST(SceneScheduler, NextIsTheFirstFiringAfterThePosition) {
    SchedulerDriver driver({row({10, 0, 0, 0}, 1), row({11, 0, 0, 0}, 2)});
    EXPECT_EQ(sceneOf(driver.status().next), 1);
    driver.frame({10, 0, 0, 0});
    EXPECT_EQ(sceneOf(driver.status().next), 2);
    // A flywheel tick leaves the position at 10:00:00:00, so next stays as it was.
    driver.flywheel({10, 30, 0, 0});
    EXPECT_EQ(sceneOf(driver.status().next), 2);
    driver.frame({11, 0, 0, 0});
    EXPECT_EQ(sceneOf(driver.status().next), none);
    // A reverse tick forgets the position instead of moving it. Next therefore falls back to the
    // first firing of the table, as before the first tick, although scene 2 at 11:00 would be the
    // one after 10:59:59:24.
    driver.reverse({10, 59, 59, 24});
    EXPECT_EQ(sceneOf(driver.status().next), 1);

    SchedulerDriver empty({});
    empty.frame({10, 0, 0, 0});
    EXPECT_FALSE(empty.status().next);
}

// The catch-up is the latest firing at or before the position, but only within the position's own
// hour. At 10:20 a row at 10:10 is offered, one at 09:59 is not although it is just 21 minutes
// old, and one at 10:30 still lies ahead.
TEST(SceneScheduler, OffersOnlyAFiringOfTheSameHourAsCatchUpOnTheFirstTick) {
    SchedulerDriver both({row({9, 59, 0, 0}, 1), row({10, 10, 0, 0}, 2)});
    EXPECT_FALSE(both.frame({10, 20, 0, 0}));
    EXPECT_EQ(sceneOf(both.status().catchUp), 2);

    SchedulerDriver otherHour({row({9, 59, 0, 0}, 1)});
    EXPECT_FALSE(otherHour.frame({10, 20, 0, 0}));
    EXPECT_FALSE(otherHour.status().catchUp);

    SchedulerDriver before({row({10, 30, 0, 0}, 1)});
    before.frame({10, 20, 0, 0});
    EXPECT_FALSE(before.status().catchUp);
}

TEST(SceneScheduler, OffersNoCatchUpThatTheConsoleAlreadyShows) {
    struct Case {
        const char* what;
        std::optional<std::int64_t> consoleScene;
        bool sentBefore;
        std::optional<std::int64_t> offered;
    };
    // A known console scene outranks the scheduler's memory of what it sent: with the console on
    // scene 3, scene 4 is offered even if it was sent before. Only while the console is unknown
    // does the last sent row hold back the offer.
    const Case cases[] = {
        {"console shows the scene", 4, false, none},
        {"console shows another scene", 3, false, 4},
        {"console shows another scene, row sent before", 3, true, 4},
        {"console unknown, row sent before", none, true, none},
        {"console unknown, nothing sent", none, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SchedulerDriver driver({row({10, 0, 0, 0}, 4)});
        driver.frame({9, 59, 59, 24});
        if (c.sentBefore) {
            ASSERT_EQ(sceneOf(driver.frame({10, 0, 0, 0})), 4);
        }
        if (c.consoleScene) driver.scheduler.setConsoleScene(*c.consoleScene);
        // The restart lands 30 seconds after the row, so whatever the case, the row can only be
        // offered and not sent.
        EXPECT_FALSE(driver.restart({10, 0, 30, 0}));
        EXPECT_EQ(sceneOf(driver.status().catchUp), c.offered);
    }
}

TEST(SceneScheduler, HoldsADelayedFiringUntilItIsDue) {
    struct Case {
        std::int64_t delay;
        std::optional<double> due;  // none: sent at once
    };
    // The due time is the clock at the tick plus the delay, capped at 60 seconds: from 100.0 a
    // delay of 5 gives 105.0, while 60 and 90 both give 160.0. Zero and negative delays send at
    // once.
    const Case cases[] = {{5, 105.0}, {1, 101.0}, {59, 159.0}, {60, 160.0}, {90, 160.0}, {0, std::nullopt}, {-2, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        SchedulerDriver driver({delayed({10, 0, 0, 0}, 7, c.delay)});
        driver.frame({9, 59, 59, 24});
        driver.now = 100.0;
        const SceneFiring atOnce = driver.frame({10, 0, 0, 0});
        if (!c.due) {
            EXPECT_EQ(sceneOf(atOnce), 7);
            EXPECT_FALSE(driver.status().pending);
            continue;
        }
        EXPECT_FALSE(atOnce);
        EXPECT_EQ(sceneOf(driver.status().pending), 7);
        EXPECT_EQ(driver.status().pendingDue, c.due);
        // A waiting firing does not count as sent until poll hands it out.
        EXPECT_FALSE(driver.status().lastSent);

        driver.now = *c.due - 0.01;
        EXPECT_FALSE(driver.poll());
        // The due moment itself is enough; the clock need not have gone past it.
        driver.now = *c.due;
        EXPECT_EQ(sceneOf(driver.poll()), 7);
        EXPECT_EQ(sceneOf(driver.status().lastSent), 7);
        EXPECT_FALSE(driver.status().pending);
        EXPECT_FALSE(driver.status().pendingDue);
        // Poll hands a firing out once and clears it, so a second call at the same clock returns
        // nothing.
        EXPECT_FALSE(driver.poll());
    }
}

TEST(SceneScheduler, AnExtraTimesOwnDelayReplacesTheRowsDelay) {
    SceneCue rowDelayed = delayed({10, 0, 0, 0}, 1, 5);
    // The extra time has no delay of its own and does not inherit the row's 5 seconds, so it is
    // sent at once.
    rowDelayed.moreTimes = {extra({10, 1, 0, 0})};
    SchedulerDriver atOnce({rowDelayed});
    atOnce.frame({10, 0, 59, 24});
    EXPECT_EQ(sceneOf(atOnce.frame({10, 1, 0, 0})), 1);

    SceneCue extraDelayed = row({10, 0, 0, 0}, 2);
    extraDelayed.moreTimes = {extra({10, 1, 0, 0}, 12)};
    SchedulerDriver later({extraDelayed});
    later.frame({10, 0, 59, 24});
    later.now = 50;
    EXPECT_FALSE(later.frame({10, 1, 0, 0}));
    // The extra time's 12 seconds count from the clock at its tick: 50 + 12 = 62.
    EXPECT_EQ(later.status().pendingDue, 62.0);
}

// With scene 7 waiting, a report counts as a change by hand if it names neither the console scene
// known so far nor scene 7 itself. After 3, a repeated 3 or a 7 keeps the firing and a 5 drops it.
// With no scene known so far, a report of 3 drops it too.
TEST(SceneScheduler, DropsAPendingFiringWhenTheConsoleIsChangedByHand) {
    struct Case {
        std::optional<std::int64_t> consoleWhenScheduled;
        std::int64_t reported;
        bool kept;
    };
    const Case cases[] = {
        {3, 3, true}, {3, 7, true}, {3, 5, false}, {none, 7, true}, {none, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.consoleWhenScheduled.value_or(0)) + " then " + std::to_string(c.reported));
        SchedulerDriver driver({delayed({10, 0, 0, 0}, 7, 5)});
        if (c.consoleWhenScheduled) driver.scheduler.setConsoleScene(*c.consoleWhenScheduled);
        driver.frame({9, 59, 59, 24});
        driver.frame({10, 0, 0, 0});
        ASSERT_TRUE(driver.status().pending);
        driver.scheduler.setConsoleScene(c.reported);
        EXPECT_EQ(static_cast<bool>(driver.status().pending), c.kept);
        EXPECT_EQ(driver.status().pendingDue.has_value(), c.kept);
        EXPECT_EQ(driver.status().consoleScene, c.reported);
    }
}

TEST(SceneScheduler, AConsoleReportOfTheCatchUpSceneClearsIt) {
    SchedulerDriver driver({row({10, 0, 0, 0}, 4)});
    driver.frame({10, 0, 10, 0});
    ASSERT_EQ(sceneOf(driver.status().catchUp), 4);
    // A report of some other scene does not settle the catch-up, because scene 4 is still not
    // showing.
    driver.scheduler.setConsoleScene(3);
    EXPECT_EQ(sceneOf(driver.status().catchUp), 4);
    driver.scheduler.setConsoleScene(4);
    EXPECT_FALSE(driver.status().catchUp);
}

// Reversing forgets the position, so the next forward tick acts like a first one. It lands at
// 10:00:00:10, past both rows, and offers the later one, scene 2, without sending it or scheduling
// scene 1 again.
TEST(SceneScheduler, AReverseTickDropsPendingAndCatchUpAndTheNextForwardTickOnlyOffers) {
    SchedulerDriver driver({delayed({10, 0, 0, 0}, 1, 5), row({10, 0, 0, 5}, 2)});
    driver.frame({9, 59, 59, 24});
    driver.frame({10, 0, 0, 0});
    ASSERT_TRUE(driver.status().pending);

    EXPECT_FALSE(driver.reverse({9, 59, 59, 24}));
    EXPECT_FALSE(driver.status().pending);
    EXPECT_FALSE(driver.status().pendingDue);
    EXPECT_FALSE(driver.status().catchUp);
    EXPECT_EQ(sceneOf(driver.status().next), 1);

    EXPECT_FALSE(driver.frame({10, 0, 0, 10}));
    EXPECT_EQ(sceneOf(driver.status().catchUp), 2);
    EXPECT_FALSE(driver.status().lastSent);
}

// Flywheel ticks look ahead from the last real position without moving it. Since that stays at
// 10:00:00:00, the real tick at 10:00:02:00 still has the row at 10:00:01:00 in its range and
// sends it, which also clears the offer.
TEST(SceneScheduler, FlywheelTicksOfferWhatTheyPassAndTheFirstRealTickSendsIt) {
    SchedulerDriver driver({row({10, 0, 1, 0}, 1)});
    driver.frame({10, 0, 0, 0});
    for (Timecode tc{10, 0, 0, 1}; tc != Timecode{10, 0, 2, 0}; tc = tc.next(FrameRate::fps25)) {
        EXPECT_FALSE(driver.flywheel(tc));
    }
    EXPECT_EQ(sceneOf(driver.status().catchUp), 1);
    EXPECT_EQ(sceneOf(driver.status().next), 1);  // the position waits for real code
    EXPECT_EQ(sceneOf(driver.frame({10, 0, 2, 0})), 1);
    EXPECT_FALSE(driver.status().catchUp);
}

TEST(SceneScheduler, AFiringSentByHandDuringFlywheelIsNotSentAgain) {
    SchedulerDriver driver({row({10, 0, 1, 0}, 1)});
    driver.frame({10, 0, 0, 0});
    driver.flywheel({10, 0, 1, 5});
    ASSERT_TRUE(driver.status().catchUp);
    // The position is still before the row, so the next real tick passes it again. Being marked as
    // last sent is what keeps it from going out twice.
    driver.scheduler.markSent(*driver.status().catchUp);
    EXPECT_FALSE(driver.frame({10, 0, 1, 6}));
    EXPECT_FALSE(driver.status().catchUp);
    EXPECT_EQ(sceneOf(driver.status().lastSent), 1);
}

TEST(SceneScheduler, ARestartEndingAFlywheelOnlyOffersTheCatchUp) {
    SchedulerDriver driver({row({10, 0, 1, 0}, 1)});
    driver.frame({10, 0, 0, 0});
    driver.flywheel({10, 0, 1, 5});
    // A restart sets a new position without passing the range before it, so the row stays an
    // offer, where an ordinary tick at this point would have sent it.
    EXPECT_FALSE(driver.restart({10, 0, 1, 6}));
    EXPECT_EQ(sceneOf(driver.status().catchUp), 1);
    EXPECT_FALSE(driver.status().lastSent);
}

TEST(SceneScheduler, ADelayedFiringPassedInFlywheelIsScheduledByTheFirstRealTick) {
    SchedulerDriver driver({delayed({10, 0, 1, 0}, 1, 3)});
    driver.frame({10, 0, 0, 0});
    driver.flywheel({10, 0, 1, 5});
    driver.now = 20;
    EXPECT_FALSE(driver.frame({10, 0, 1, 6}));
    EXPECT_EQ(sceneOf(driver.status().pending), 1);
    // The delay runs from the first real tick, not from the flywheel tick that passed the row: 20
    // + 3 = 23.
    EXPECT_EQ(driver.status().pendingDue, 23.0);
    EXPECT_FALSE(driver.status().catchUp);
}

TEST(SceneScheduler, ALoopThatStepsBackWithoutRestartSendsTheFiringAgain) {
    SchedulerDriver driver({row({10, 0, 1, 0}, 1)});
    driver.frame({10, 0, 0, 24});
    ASSERT_EQ(sceneOf(driver.frame({10, 0, 1, 0})), 1);
    // An ordinary tick to an earlier time moves the position back. Without a flywheel in between,
    // being the last sent row does not stop a firing from going out again.
    driver.frame({10, 0, 0, 0});
    EXPECT_EQ(sceneOf(driver.frame({10, 0, 1, 0})), 1);
}

// Normally a row marked as sent is skipped on the first real tick after a flywheel. Here scene 1
// is still waiting, and skipping scene 2 would leave that older firing to go out after it. So
// scene 2 is sent again and takes the place of the pending one.
TEST(SceneScheduler, AfterFlywheelAFiringMarkedSentIsSentAnywayWhileAnotherWaits) {
    const SceneCue marked = row({10, 0, 3, 0}, 2);
    SchedulerDriver driver({delayed({10, 0, 1, 0}, 1, 30), marked});
    driver.frame({10, 0, 0, 0});
    driver.scheduler.markSent(marked);
    driver.frame({10, 0, 1, 0});
    ASSERT_EQ(sceneOf(driver.status().pending), 1);
    driver.flywheel({10, 0, 3, 5});
    EXPECT_EQ(sceneOf(driver.frame({10, 0, 3, 6})), 2);
    EXPECT_FALSE(driver.status().pending);
}

TEST(SceneScheduler, FlywheelOffersNothingTheConsoleShowsOrThatWasSent) {
    SchedulerDriver shown({row({10, 0, 1, 0}, 1)});
    shown.scheduler.setConsoleScene(1);
    shown.frame({10, 0, 0, 0});
    shown.flywheel({10, 0, 1, 5});
    EXPECT_FALSE(shown.status().catchUp);

    // Sent, then the code steps back before it and flywheels over it again.
    SchedulerDriver sent({row({10, 0, 1, 0}, 1)});
    sent.frame({10, 0, 0, 24});
    ASSERT_TRUE(sent.frame({10, 0, 1, 0}));
    // The restart puts the position back before the row while lastSent still holds it. The
    // flywheel then finds the row already sent and offers nothing, and the real tick that ends the
    // flywheel does not send it either.
    sent.restart({9, 59, 0, 0});
    sent.flywheel({10, 0, 1, 5});
    EXPECT_FALSE(sent.status().catchUp);
    EXPECT_FALSE(sent.frame({10, 0, 1, 6}));
}

TEST(SceneScheduler, WhileDisarmedSendsNothingButFollowsThePosition) {
    // The last argument starts the driver disarmed.
    SchedulerDriver driver({row({10, 0, 0, 0}, 1), delayed({10, 0, 5, 0}, 2, 1)}, false);
    driver.frame({9, 59, 59, 24});
    EXPECT_FALSE(driver.frame({10, 0, 6, 0}));
    EXPECT_FALSE(driver.status().pending);
    EXPECT_FALSE(driver.status().catchUp);

    // Arming needs no tick to produce an offer, because the position moved on to 10:00:06:00 while
    // disarmed. Scene 2 is offered directly and its delay of 1 second is not started.
    driver.scheduler.setArmed(true);
    EXPECT_EQ(sceneOf(driver.status().catchUp), 2);
    EXPECT_FALSE(driver.status().next);
}

TEST(SceneScheduler, DisarmingDropsThePendingFiringForGood) {
    SchedulerDriver driver({delayed({10, 0, 0, 0}, 1, 2)});
    driver.frame({9, 59, 59, 24});
    driver.now = 10;
    driver.frame({10, 0, 0, 0});
    ASSERT_TRUE(driver.status().pending);
    driver.scheduler.setArmed(false);
    EXPECT_FALSE(driver.status().pending);
    EXPECT_FALSE(driver.status().catchUp);
    // The firing was due at 12, so at 30 a poll would return it if it had survived either the
    // disarming or the arming again.
    driver.now = 30;
    EXPECT_FALSE(driver.poll());
    driver.scheduler.setArmed(true);
    EXPECT_FALSE(driver.poll());
}

// Only an ordinary tick on the very same frame leaves a waiting firing alone. A restart drops it
// even on that frame, and so does a step back.
TEST(SceneScheduler, StartsJumpsAndStepsBackKeepPendingOnlyOnTheSameFrame) {
    struct Case {
        const char* what;
        Timecode tc;
        bool restart;
        bool kept;
    };
    const Case cases[] = {
        {"the same frame again", {10, 0, 0, 0}, false, true},
        {"the same frame as a restart", {10, 0, 0, 0}, true, false},
        {"a step back", {9, 59, 59, 0}, false, false},
        {"a jump forward", {10, 30, 0, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SchedulerDriver driver({delayed({10, 0, 0, 0}, 1, 5)});
        driver.frame({9, 59, 59, 24});
        driver.frame({10, 0, 0, 0});
        ASSERT_TRUE(driver.status().pending);
        EXPECT_FALSE(c.restart ? driver.restart(c.tc) : driver.frame(c.tc));
        EXPECT_EQ(static_cast<bool>(driver.status().pending), c.kept);
        // With nothing pending what should be active is offered instead.
        const bool offered = c.tc.h == 10;
        // The row is at 10:00:00:00, so a position within hour 10 is at or after it and in the
        // same hour, which makes it the catch-up. At 09:59:59 it still lies ahead and nothing is
        // offered.
        EXPECT_EQ(sceneOf(driver.status().catchUp), c.kept || !offered ? none : std::optional<std::int64_t>(1));
    }
}

// At most one firing waits at a time. Scene 2 has no delay, yet sending it still drops scene 1,
// and scene 3 then gets a due time of its own: 7 + 4 = 11.
TEST(SceneScheduler, ANewerFiringReplacesAWaitingOne) {
    SchedulerDriver driver({delayed({10, 0, 0, 0}, 1, 10), row({10, 0, 1, 0}, 2), delayed({10, 0, 2, 0}, 3, 4)});
    driver.frame({9, 59, 59, 24});
    driver.frame({10, 0, 0, 0});
    ASSERT_EQ(sceneOf(driver.status().pending), 1);
    EXPECT_EQ(sceneOf(driver.frame({10, 0, 1, 0})), 2);
    EXPECT_FALSE(driver.status().pending);
    driver.now = 7;
    driver.frame({10, 0, 2, 0});
    EXPECT_EQ(sceneOf(driver.status().pending), 3);
    EXPECT_EQ(driver.status().pendingDue, 11.0);
}

TEST(SceneScheduler, TableEditsKeepAPendingFiringWhileItsRowStillFiresItsScene) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*edit)(std::vector<SceneCue>&);
        bool kept;
    };
    // The waiting firing is matched to the new table by row id, and the row must still have a time
    // and the same scene. Its place in the table, its time, delay and note may change.
    const Case cases[] = {
        {"time changed", [](std::vector<SceneCue>& t) { t[0].tc = {11, 0, 0, 0}; }, true},
        {"delay changed", [](std::vector<SceneCue>& t) { t[0].delay = 30; }, true},
        {"note changed", [](std::vector<SceneCue>& t) { t[0].note.assign(1, 'x'); }, true},
        {"moved in the table", [](std::vector<SceneCue>& t) { std::swap(t[0], t[1]); }, true},
        {"made untimed", [](std::vector<SceneCue>& t) { t[0].noTime = true; }, false},
        {"scene changed", [](std::vector<SceneCue>& t) { t[0].scene = 8; }, false},
        {"row deleted", [](std::vector<SceneCue>& t) { t.erase(t.begin()); }, false},
        {"row re-created with a new id", [](std::vector<SceneCue>& t) { t[0].id = UUID::random(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SceneCue> table{delayed({10, 0, 0, 0}, 7, 5), row({10, 30, 0, 0}, 2)};
        SchedulerDriver driver(table);
        driver.frame({9, 59, 59, 24});
        driver.now = 1;
        driver.frame({10, 0, 0, 0});
        const SchedulerStatus before = driver.status();
        ASSERT_TRUE(before.pending);

        c.edit(table);
        driver.scheduler.setCues(table);
        if (c.kept) {
            EXPECT_EQ(driver.status().pending, before.pending);  // the firing as it was scheduled
            // The due time stays at 1 + 5 = 6 even where the row's delay was changed to 30 or its
            // time to 11:00.
            EXPECT_EQ(driver.status().pendingDue, 6.0);
        } else {
            EXPECT_FALSE(driver.status().pending);
            EXPECT_FALSE(driver.status().pendingDue);
        }
    }
}

TEST(SceneScheduler, TableEditsLeaveSentAndCatchUpButMoveNext) {
    std::vector<SceneCue> table{row({10, 0, 0, 0}, 1), row({10, 5, 0, 0}, 2)};
    SchedulerDriver driver(table);
    driver.frame({9, 59, 59, 24});
    driver.frame({10, 0, 0, 0});
    driver.restart({10, 1, 0, 0});
    // The first restart offers nothing, since the console is unknown and scene 1 was sent last.
    // Reporting scene 9 lets the second restart offer scene 1, so that lastSent and catchUp are
    // both set before the edit.
    driver.scheduler.setConsoleScene(9);
    driver.restart({10, 1, 0, 1});
    const SchedulerStatus before = driver.status();
    ASSERT_EQ(sceneOf(before.lastSent), 1);
    ASSERT_EQ(sceneOf(before.catchUp), 1);

    table.erase(table.begin());
    table.push_back(row({10, 2, 0, 0}, 3));
    driver.scheduler.setCues(table);
    EXPECT_EQ(driver.status().lastSent, before.lastSent);
    EXPECT_EQ(driver.status().catchUp, before.catchUp);
    // The position is 10:01:00:01, so the new row at 10:02 comes before the one at 10:05. The
    // erased row stays in lastSent and catchUp, but next is worked out from the new table.
    EXPECT_EQ(sceneOf(driver.status().next), 3);
}

TEST(SceneScheduler, ARequeuedFiringBecomesTheCatchUpWhileArmed) {
    SchedulerDriver driver({row({10, 0, 0, 0}, 1)});
    driver.frame({9, 59, 59, 24});
    const SceneFiring sent = driver.frame({10, 0, 0, 0});
    ASSERT_TRUE(sent);
    driver.scheduler.requeue(sent);
    // Requeuing takes back the record of sending, so the same firing moves from lastSent to
    // catchUp.
    EXPECT_FALSE(driver.status().lastSent);
    EXPECT_EQ(driver.status().catchUp, sent);

    driver.scheduler.setArmed(false);
    // Disarming has already cleared the catch-up, and while disarmed requeue does not set a new
    // one.
    driver.scheduler.requeue(sent);
    EXPECT_FALSE(driver.status().catchUp);
}

TEST(SceneScheduler, MarkingARowSentClearsPendingAndCatchUp) {
    SchedulerDriver driver({delayed({10, 0, 0, 0}, 1, 5), row({10, 30, 0, 0}, 2)});
    driver.frame({9, 59, 59, 24});
    driver.frame({10, 0, 0, 0});
    // Requeuing a firing that was never sent is a short way to have a catch-up and a pending
    // firing at the same time.
    driver.scheduler.requeue(driver.status().next);
    ASSERT_EQ(sceneOf(driver.status().pending), 1);
    ASSERT_EQ(sceneOf(driver.status().catchUp), 2);

    // This row is not in the driver's table. Marking it still works and gives back a firing equal
    // to the whole row, extra times included.
    SceneCue byHand = row({12, 0, 0, 0}, 9, "Bows");
    byHand.moreTimes = {extra({12, 1, 0, 0})};
    const SceneFiring marked = driver.scheduler.markSent(byHand);
    ASSERT_TRUE(marked);
    EXPECT_EQ(*marked, byHand);
    EXPECT_EQ(driver.status().lastSent, marked);
    EXPECT_FALSE(driver.status().pending);
    EXPECT_FALSE(driver.status().pendingDue);
    EXPECT_FALSE(driver.status().catchUp);
}

TEST(SceneScheduler, CancelPendingDropsTheWaitingFiring) {
    SchedulerDriver driver({delayed({10, 0, 0, 0}, 1, 5)});
    driver.frame({9, 59, 59, 24});
    driver.frame({10, 0, 0, 0});
    ASSERT_TRUE(driver.status().pending);
    driver.scheduler.cancelPending();
    EXPECT_FALSE(driver.status().pending);
    EXPECT_FALSE(driver.status().pendingDue);
    // With the clock far past the 5 second delay, poll would return the firing if it were still
    // held.
    driver.now = 100;
    EXPECT_FALSE(driver.poll());
}

// Two statuses are equal when their firings have equal contents, even if they come from different
// lists. Only next is set here, so the changed note is enough to make the statuses differ through
// it.
TEST(SchedulerStatus, ComparesFiringsByValue) {
    const std::vector<SceneCue> table{row({10, 0, 0, 0}, 1)};
    SchedulerDriver driver(table);
    const SchedulerStatus before = driver.status();
    driver.scheduler.setCues(table);  // the same rows in a new list
    EXPECT_EQ(driver.status(), before);

    std::vector<SceneCue> renamed = table;
    renamed[0].note = "renamed";
    driver.scheduler.setCues(renamed);
    EXPECT_NE(driver.status(), before);
    EXPECT_EQ(SchedulerStatus(), SchedulerStatus());
}

}  // namespace
}  // namespace tickwell
