/*
 * Checks how fader moves and mute presses made by hand turn into recorded automation while time
 * code runs. A test sets the write, read and latch options, feeds frames to the fader player, then
 * reports hand moves with their clock time. A move opens or extends an entry in recMoves, or puts
 * a hold on the strip. Calling faderHousekeeping plays the part of the regular poll: it ends
 * passes, drops stale holds and refreshes the preview. Results are read back as points, mute cues,
 * offers, notices and held tracks. A recording needs a frame first, and the clock has to advance
 * in step with the code, or the player sees a stop or a jump.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "ControllerFixture.hpp"
#include "faders/FaderLaw.hpp"
#include "faders/FaderPoints.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using Samples = std::vector<FaderRecording::Point>;

// The second field counts from zero, so ch1 is channel 0 and ch3 is channel 2.
const FaderTrack ch1{FaderTrack::channel, 0};
const FaderTrack ch2{FaderTrack::channel, 1};
const FaderTrack ch3{FaderTrack::channel, 2};

// Show time in seconds at 25 fps, counted from 00:00:00:00. The frame 01:00:10:00 gives 3610,
// which is why the expected values below are written as 3600 plus a second.
double seconds(const Timecode& tc) { return FaderPlayer::showSeconds(tc, 25); }

// The ends are compared with a tiny tolerance because the tests build them by adding doubles, such
// as a start plus 1.5. Track, frame rate and the mute flag have to match exactly.
void expectOffer(const AutoOffer& offer, const AutoOffer& expected) {
    EXPECT_EQ(offer.track, expected.track);
    EXPECT_NEAR(offer.from, expected.from, 1e-9);
    EXPECT_NEAR(offer.to, expected.to, 1e-9);
    EXPECT_EQ(offer.fps, expected.fps);
    EXPECT_EQ(offer.mute, expected.mute);
}

// The Controller with automation on and time code fed by hand, one 25 fps frame at a time. The
// clock moves only by hand: the end rules are checked a tenth of a second from their limits.
class ControllerRecording : public testkit::ControllerFixture {
protected:
    ControllerRecording() : ControllerFixture(testkit::ManualClock::Mode::frozen) {}

    void SetUp() override { c.faderAutomation().setFaderMode(FaderMode::on); }
    // The notice test switches the shared language flag. Putting it back here rather than in that
    // test covers a run that ends early on a failed assertion, so later tests still get the
    // English texts they compare with.
    void TearDown() override { LanguageFlag::shared().switchTo(false, false); }

    // A forward frame arriving now.
    void frame(const Timecode& tc) { c.faderPlayer().tick(FrameTick{tc, FrameRate::fps25, 0, 1920, false, false, false}); }
    // Starts from the current setup and changes one field, because setFaderSetup takes a whole
    // setup. Building a fresh one here would throw away the write tracks a test has already set.
    void setLatch(bool latch) {
        FaderSetup setup = c.automationState().faderSetup;
        setup.latch = latch;
        c.faderAutomation().setFaderSetup(setup);
    }
    // A flat line at `db` from 01:00:00:00 to 01:00:30:00.
    void oldLine(const FaderTrack& track, double db) {
        // The points already present are kept, so lines of several tracks can be laid one after
        // another. The new ones are appended at the back, which is why the list is sorted before
        // it is handed over.
        std::vector<FaderPoint> points = c.automationState().faderPoints;
        points.emplace_back(UUID::random(), Timecode{1, 0, 0, 0}, track, db);
        points.emplace_back(UUID::random(), Timecode{1, 0, 30, 0}, track, db);
        c.faderAutomation().setFaderPoints(FaderPoints::sorted(points));
    }
    // The value is a fader position, not dB, so tests compare it with FaderLaw::position of a
    // level. Where the track has no value, -1 comes back in place of an exception.
    double lineAt(const FaderTrack& track, double t) const {
        return FaderPoints::position(t, c.automationState().faderPoints, track, 25).value_or(-1);
    }
    // Keeps the order of the full list. Tests rely on that when they take back() as the end of a
    // recording.
    std::vector<FaderPoint> pointsOf(const FaderTrack& track) const {
        std::vector<FaderPoint> own;
        for (const FaderPoint& point : c.automationState().faderPoints) {
            if (point.track == track) own.push_back(point);
        }
        return own;
    }
    // The lambda returns the set by value, so the caller holds a copy that later frames or moves
    // do not change.
    std::unordered_set<FaderTrack> blocked() const {
        return c.faderPlayer().withState([](const FaderPlayer::State& state) { return state.blocked; });
    }
    const std::vector<AutoOffer>& offers() const { return c.faderEngineState().autoOffer; }

    // Initialised while the fixture is constructed, hence before SetUp, which already switches
    // automation on through it.
    Controller& c = started();
};

TEST_F(ControllerRecording, AFirstMoveWithAKnownLevelBeginsATenthOfASecondEarlierAndLaterMovesAddSamples) {
    c.faderAutomation().setWrite({ch1}, true);
    frame({1, 0, 10, 0});
    // The clock is frozen, so this is also the moment the frame above arrived. The move therefore
    // falls on 3610 exactly, and its start a tenth earlier on 3609.9, which is two and a half
    // frames back. Rounding to a whole frame shifts that by 0.02 s, hence the tolerance of 0.021.
    const auto at = clock.now();
    c.faderAutomation().recordHandMove(ch1, -10, -20, at);
    ASSERT_TRUE(c.faderAutomation().recMoves().contains(ch1));
    const FaderRecMove& move = c.faderAutomation().recMoves().at(ch1);
    EXPECT_NEAR(seconds(move.tc), 3609.9, 0.021) << "a tenth before the move, to the nearest frame";
    EXPECT_EQ(move.fps, 25);
    EXPECT_FALSE(move.latch);
    EXPECT_EQ(move.lastRun, seconds(move.tc));
    // Sample times count from the start of the recording, not from the move. The old level -20
    // stands at 0 and the moved level -10 at 0.1. The move 400 ms later then lands at 0.1 + 0.4 =
    // 0.5.
    EXPECT_EQ(move.points, (Samples{{0, -20}, {0.1, -10}}));
    EXPECT_EQ(blocked(), std::unordered_set<FaderTrack>{ch1}) << "the player must leave the strip to the hand";

    c.faderAutomation().recordHandMove(ch1, -6, -10, at + 400ms);
    EXPECT_EQ(c.faderAutomation().recMoves().at(ch1).points, (Samples{{0, -20}, {0.1, -10}, {0.5, -6}}));
    EXPECT_EQ(c.faderAutomation().recMoves().at(ch1).last, at + 400ms);
}

// With no previous level there is nothing to place a tenth earlier, so the single sample sits at 0
// with the moved level. The test also shows that the latch option is copied into the recording
// when it starts.
TEST_F(ControllerRecording, AFirstMoveWithoutAKnownLevelIsOneSample) {
    c.faderAutomation().setWrite({ch1}, true);
    setLatch(true);
    frame({1, 0, 10, 0});
    c.faderAutomation().recordHandMove(ch1, -10, std::nullopt, clock.now());
    EXPECT_EQ(c.faderAutomation().recMoves().at(ch1).points, (Samples{{0, -10}}));
    EXPECT_TRUE(c.faderAutomation().recMoves().at(ch1).latch);
}

// No frame is fed at first, so the move and the mute press must leave no recording and no cue
// behind, just a notice. Once a frame has arrived, the same move records and the notice is gone.
TEST_F(ControllerRecording, WithoutRunningTimeCodeAMoveOrPressOnlyAsksForItAndTheNextRecordingClearsTheNotice) {
    c.faderAutomation().setWrite({ch1}, true);
    c.faderAutomation().recordHandMove(ch1, -10, -20, clock.now());
    EXPECT_TRUE(c.faderAutomation().recMoves().empty());
    EXPECT_EQ(c.faderEngineState().faderNotice,
              "Recording needs running time code. Start the time code, then move the fader.");
    // Changing the language between the two attempts proves that the mute press sets a text of its
    // own. A notice left over from the fader move would still be the English one.
    LanguageFlag::shared().switchTo(true, false);
    c.faderAutomation().recordHandMute(ch1, true, clock.now());
    EXPECT_TRUE(c.automationState().muteCues.empty());
    EXPECT_EQ(c.faderEngineState().faderNotice,
              "Salvestamiseks peab timecode jooksma. Käivita timecode ja vajuta siis mute'i.");
    frame({1, 0, 10, 0});
    c.faderAutomation().recordHandMove(ch1, -10, -20, clock.now());
    EXPECT_TRUE(c.faderAutomation().recMoves().contains(ch1));
    EXPECT_EQ(c.faderEngineState().faderNotice, std::nullopt);
}

// Three strips stand for three states: ch1 is set to write, ch3 has read switched off, and ch2
// keeps its defaults, under which a move becomes a hold. A hold is kept in two places,
// manualTracks in the engine state and held in the player, and both are checked.
TEST_F(ControllerRecording, AMoveRecordsOnWHoldsOnRAndDoesNothingElsewhereOrWithAutomationOff) {
    c.faderAutomation().setWrite({ch1}, true);
    c.faderAutomation().setRead({ch3}, false);
    frame({1, 0, 10, 0});
    const auto at = clock.now();
    c.faderAutomation().recordHandMove(ch3, -10, -20, at);
    EXPECT_TRUE(c.faderAutomation().recMoves().empty());
    EXPECT_TRUE(c.faderEngineState().manualTracks.empty()) << "a strip without R or W was held";
    c.faderAutomation().recordHandMove(ch2, -10, -20, at);
    EXPECT_TRUE(c.faderAutomation().recMoves().empty());
    EXPECT_EQ(c.faderEngineState().manualTracks, std::unordered_set<FaderTrack>{ch2});
    const auto held = c.faderPlayer().withState([](const FaderPlayer::State& state) { return state.held; });
    EXPECT_EQ(held.size(), 1u);
    EXPECT_EQ(held.at(ch2).at, at);

    c.faderAutomation().setFaderMode(FaderMode::off);
    // A fresh frame is fed so that missing time code cannot be the reason why nothing is recorded.
    // Only the mode is left to explain it.
    frame({1, 0, 11, 0});
    c.faderAutomation().recordHandMove(ch1, -10, -20, clock.now());
    c.faderAutomation().recordHandMute(ch1, true, clock.now());
    EXPECT_TRUE(c.faderAutomation().recMoves().empty());
    EXPECT_TRUE(c.automationState().muteCues.empty());
}

// A Touch recording replaces the old line from its start to its last sample and comes back to
// the old line one second later; the span, outside every area, is offered as one.
TEST_F(ControllerRecording, ATouchRecordingEndsAfterItsLastMoveAndReturnsToTheOldLineASecondLater) {
    c.faderAutomation().setWrite({ch1}, true);
    oldLine(ch1, -30);
    FaderSetup setup = c.automationState().faderSetup;
    // This area ends at 3605, well before the recording starts near 3609.9. The recorded span
    // therefore lies outside it and has to be offered.
    setup.autoRanges = {AutoRange(ch1, {1, 0, 0, 0}, {1, 0, 5, 0}, false)};
    c.faderAutomation().setFaderSetup(setup);
    frame({1, 0, 10, 0});
    const auto at = clock.now();
    // The three moves become samples at 0.1, 0.3 and 0.5 s after the start. The last one repeats
    // the level -5 but still counts as a move, so the wait for the end runs from it.
    c.faderAutomation().recordHandMove(ch1, -10, -30, at);
    c.faderAutomation().recordHandMove(ch1, -5, -10, at + 200ms);
    c.faderAutomation().recordHandMove(ch1, -5, -5, at + 400ms);
    const FaderRecMove move = c.faderAutomation().recMoves().at(ch1);
    const double s0 = seconds(move.tc);
    // Taken before the recording ends, so that the larger value expected below shows that writing
    // the points also marks the timeline as changed.
    const auto rev = c.timelineRev();

    clock.advance(1800ms);  // 1.4 s after the last move
    c.faderAutomation().faderHousekeeping();
    EXPECT_TRUE(c.faderAutomation().recMoves().contains(ch1)) << "ended less than 1.5 s after its last move";
    // Now 2.0 s after the first move and 1.6 s after the last, which is past the limit of 1.5 s.
    // The poll before, at 1.4 s, had to leave the recording open.
    clock.advance(200ms);
    c.faderAutomation().faderHousekeeping();
    EXPECT_TRUE(c.faderAutomation().recMoves().empty());
    EXPECT_TRUE(blocked().empty());
    EXPECT_GT(c.timelineRev(), rev);

    EXPECT_NEAR(lineAt(ch1, s0 + 0.5), FaderLaw::position(-5), 1e-9);
    // One frame, 0.04 s, past the end of the return, so that rounding of the last point to a frame
    // cannot put the probe on the slope.
    EXPECT_NEAR(lineAt(ch1, s0 + 1.5 + 0.04), FaderLaw::position(-30), 1e-9) << "no return to the old line";
    EXPECT_NEAR(lineAt(ch1, 3620), FaderLaw::position(-30), 1e-9);
    for (const FaderPoint& point : pointsOf(ch1)) {
        const double t = seconds(point.tc);
        // The margins of 0.02 s are half a frame. They exclude the recording's own points at both
        // ends of the return, which may be rounded to a frame, and leave the stretch between them
        // to be checked.
        EXPECT_FALSE(t > s0 + 0.5 + 0.02 && t < s0 + 1.5 - 0.02) << "an old point was kept inside the return";
    }
    ASSERT_EQ(offers().size(), 1u);
    expectOffer(offers()[0], {ch1, s0, s0 + 1.5, 25, false});
    // The id has to name a point that is still in the final list, and that point must carry the
    // last recorded level, not the one where the old line is met again.
    const auto recorded = std::find_if(c.automationState().faderPoints.begin(), c.automationState().faderPoints.end(),
                                       [&](const FaderPoint& p) { return p.id == c.faderEngineState().lastRecordedID; });
    ASSERT_NE(recorded, c.automationState().faderPoints.end());
    EXPECT_EQ(recorded->level, -5);
    EXPECT_EQ(recorded->track, ch1);
}

// A Latch recording holds its last level until the time code stops or jumps, then steps back to
// the old line where the old line goes on.
TEST_F(ControllerRecording, ALatchRecordingHoldsItsLevelToWhereTheTimeCodeStoppedOrJumped) {
    const struct {
        const char* name;
        bool jump;
        // Show time in seconds of the last frame before the stop or the jump. The pass must end
        // there, not at the time when the poll notices.
        double end;
    } cases[] = {{"stopped", false, 3614}, {"jumped", true, 3612}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The case works on l throughout. The single offer expected at the end depends on nothing
        // being left from the case before: a leftover span up to 3614 would merge with the second
        // one, which ends at 3612.
        Controller& l = started();
        l.faderAutomation().setFaderMode(FaderMode::on);
        FaderSetup setup;
        setup.write = {ch1};
        setup.latch = true;
        l.faderAutomation().setFaderSetup(setup);
        l.faderAutomation().setFaderPoints({FaderPoint(UUID::random(), {1, 0, 0, 0}, ch1, -30),
                          FaderPoint(UUID::random(), {1, 0, 30, 0}, ch1, -30)});
        const auto tick = [&](int second) {
            l.faderPlayer().tick(FrameTick{{1, 0, second, 0}, FrameRate::fps25, 0, 1920, false, false, false});
        };
        tick(10);
        const auto at = clock.now();
        l.faderAutomation().recordHandMove(ch1, -10, -30, at);
        l.faderAutomation().recordHandMove(ch1, -5, -10, at + 200ms);
        const double s0 = seconds(l.faderAutomation().recMoves().at(ch1).tc);
        const int last = k.jump ? 12 : 14;
        for (int second = 11; second <= last; ++second) {
            // Clock and code both move on by one second, so each frame arrives when it is due.
            // Advancing just one of them would look like a stop or a jump and end the pass early.
            clock.advance(1s);
            tick(second);
            l.faderAutomation().faderHousekeeping();
            ASSERT_TRUE(l.faderAutomation().recMoves().contains(ch1)) << "ended while the time code ran on at " << second;
        }
        EXPECT_EQ(l.faderAutomation().recMoves().at(ch1).lastRun, 3600.0 + last);
        // A second passes without a frame, which is how a stop shows. In the jump case second 20
        // arrives where 13 was due, and the pass must end at 12, the last second that followed on.
        clock.advance(1s);
        if (k.jump) tick(20);
        l.faderAutomation().faderHousekeeping();
        ASSERT_TRUE(l.faderAutomation().recMoves().empty());

        std::vector<FaderPoint> atEnd;
        for (const FaderPoint& point : l.automationState().faderPoints) {
            // The window of 0.01 s is smaller than a frame of 0.04 s, so only points on the end
            // frame itself are collected.
            if (point.track == ch1 && std::abs(seconds(point.tc) - k.end) < 0.01) atEnd.push_back(point);
        }
        // Two points at the same time make a vertical step, and their order matters. The held
        // level -5 comes first and the old level -30 second; the other way round, the line would
        // slope towards -30 before the end and the pass would not hold.
        ASSERT_EQ(atEnd.size(), 2u) << "a hold point and a step back to the old line";
        EXPECT_EQ(atEnd[0].level, -5);
        EXPECT_EQ(atEnd[1].level, -30);
        EXPECT_NEAR(FaderPoints::position(k.end - 0.5, l.automationState().faderPoints, ch1, 25).value_or(-1),
                    FaderLaw::position(-5), 1e-9);
        ASSERT_EQ(l.faderEngineState().autoOffer.size(), 1u);
        expectOffer(l.faderEngineState().autoOffer[0], {ch1, s0, k.end, 25, false});
    }
}

// Frames the reader predicted over a lost word are running code: the Latch pass holds through
// them, and a reverse frame (the code no longer running forward) still ends it.
TEST_F(ControllerRecording, ALatchRecordingHoldsThroughFlywheelFramesButNotAReverseOne) {
    setLatch(true);
    c.faderAutomation().setWrite({ch1}, true);
    const auto tick = [&](int second, bool reverse, bool flywheel) {
        c.faderPlayer().tick(FrameTick{{1, 0, second, 0}, FrameRate::fps25, 0, 1920, reverse, false, flywheel});
    };
    tick(10, false, false);
    c.faderAutomation().recordHandMove(ch1, -10, -30, clock.now());
    for (int second = 11; second <= 14; ++second) {
        clock.advance(1s);
        tick(second, false, second == 12 || second == 13);
        c.faderAutomation().faderHousekeeping();
        ASSERT_TRUE(c.faderAutomation().recMoves().contains(ch1)) << "ended at the frame of second " << second;
        // lastRun follows predicted frames too, here at seconds 12 and 13. It is therefore not by
        // itself the place where a pass ends: in the next test, code that is lost after such
        // frames ends the pass earlier.
        EXPECT_EQ(c.faderAutomation().recMoves().at(ch1).lastRun, 3600.0 + second);
    }
    // One frame of clock time, after which the reverse frame repeats second 14. The pass closes
    // there, and with no old line on the strip the point at 3614 is the last one.
    clock.advance(40ms);
    tick(14, true, false);
    c.faderAutomation().faderHousekeeping();
    EXPECT_TRUE(c.faderAutomation().recMoves().empty());
    ASSERT_FALSE(pointsOf(ch1).empty());
    EXPECT_EQ(seconds(pointsOf(ch1).back().tc), 3614);
}

// Frames predicted over a drop-out keep a Latch pass alive, but they count as run only once the
// code comes back after them: code that stops, jumps or runs back, or automation switched off,
// ends the pass at the last frame read, and the old line after it stays as it was.
TEST_F(ControllerRecording, ALatchPassEndsAtTheLastFrameReadUnlessTheCodeCameBackAfterAPrediction) {
    // What happens after the listed frames. The first three are noticed by the next poll, while
    // switching off must end the pass without one.
    enum class Then { stops, jumps, runsBack, switchedOff };
    struct Frame {
        int second;
        // True for a frame the reader made up over a drop-out. It ends up in the last field of
        // FrameTick.
        bool predicted;
    };
    // Compare the second and third cases. Both predict seconds 12 and 13, but in the second a real
    // frame at 14 confirms them and the pass runs to 14. In the third nothing follows, so the pass
    // falls back to 11, the last frame read.
    const struct {
        const char* what;
        std::vector<Frame> frames;  // after 01:00:10:00, a second apart
        Then then;
        int end;  // the second of 01:00 at which the pass ends
    } cases[] = {
        {"code that stops", {{11, false}, {12, false}}, Then::stops, 12},
        {"code that stops after a drop-out it came back from", {{11, false}, {12, true}, {13, true}, {14, false}}, Then::stops, 14},
        {"code lost for good", {{11, false}, {12, true}, {13, true}}, Then::stops, 11},
        {"code that jumps after a drop-out", {{11, false}, {12, true}, {13, true}}, Then::jumps, 11},
        {"code that runs back after a drop-out", {{11, false}, {12, true}}, Then::runsBack, 11},
        {"automation switched off in a drop-out", {{11, false}, {12, true}}, Then::switchedOff, 11},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Controller& l = started();
        l.faderAutomation().setFaderMode(FaderMode::on);
        FaderSetup setup;
        setup.write = {ch1};
        setup.latch = true;
        l.faderAutomation().setFaderSetup(setup);
        // The previous pass: a point every second at -30 dB.
        std::vector<FaderPoint> previous;
        // The index of a point equals its second, which the slice near the end of the test relies
        // on. A dense line is needed here: with points at the two ends alone, overwriting the
        // stretch after the pass could go unseen.
        for (int second = 0; second <= 30; ++second) previous.emplace_back(UUID::random(), Timecode{1, 0, second, 0}, ch1, -30);
        l.faderAutomation().setFaderPoints(previous);
        // The parameters are not in the order of FrameTick. Here predicted comes first because
        // most frames need just that, while FrameTick takes reverse, restart and then predicted.
        const auto tick = [&](int second, bool predicted, bool reverse = false, bool restart = false) {
            l.faderPlayer().tick(FrameTick{{1, 0, second, 0}, FrameRate::fps25, 0, 1920, reverse, restart, predicted});
        };
        tick(10, false);
        const auto at = clock.now();
        l.faderAutomation().recordHandMove(ch1, -10, -30, at);
        l.faderAutomation().recordHandMove(ch1, -5, -10, at + 200ms);
        for (const Frame& frame : k.frames) {
            clock.advance(1s);
            tick(frame.second, frame.predicted);
            l.faderAutomation().faderHousekeeping();
            ASSERT_TRUE(l.faderAutomation().recMoves().contains(ch1)) << "ended at the frame of second " << frame.second;
        }
        const int last = k.frames.back().second;
        switch (k.then) {
        case Then::stops:
            clock.advance(1s);
            l.faderAutomation().faderHousekeeping();
            break;
        case Then::jumps:
            clock.advance(1s);
            // This jump carries the restart flag, unlike the one in the Latch test above, which
            // shows up by its time alone.
            tick(20, false, false, true);
            l.faderAutomation().faderHousekeeping();
            break;
        case Then::runsBack:
            clock.advance(40ms);
            tick(last, false, true);
            l.faderAutomation().faderHousekeeping();
            break;
        case Then::switchedOff:
            // No poll follows. The pass has to be closed and written by the mode change itself,
            // since recMoves is checked straight after.
            l.faderAutomation().setFaderMode(FaderMode::off);
            break;
        }
        ASSERT_TRUE(l.faderAutomation().recMoves().empty());

        const double end = 3600.0 + k.end;
        std::vector<double> levelsAtEnd;
        std::vector<FaderPoint> after;
        for (const FaderPoint& point : l.automationState().faderPoints) {
            if (point.track != ch1) continue;
            // Points at the end frame and points after it are gathered apart, because the end
            // frame has to hold the step from -5 to -30 while the later ones must be untouched.
            if (std::abs(seconds(point.tc) - end) < 0.01) levelsAtEnd.push_back(point.level);
            if (seconds(point.tc) > end + 0.01) after.push_back(point);
        }
        EXPECT_EQ(levelsAtEnd, (std::vector<double>{-5, -30})) << "a hold point and a step back to the old line at the end";
        // Skips the points from second 0 up to and including the end. With an end at 11 the slice
        // starts at index 12 and holds the 19 points of seconds 12 to 30.
        const std::vector<FaderPoint> untouched(previous.begin() + 1 + k.end, previous.end());
        EXPECT_EQ(after, untouched) << "the previous pass was written over after the end";
    }
}

// The frame at 3611 is the last one before the switch, so the held level -5 must reach exactly
// that far. The strip has to be unblocked as well, or the player would go on leaving it to the
// hand.
TEST_F(ControllerRecording, SwitchingAutomationOffEndsALatchRecordingWhereItRanTo) {
    setLatch(true);
    c.faderAutomation().setWrite({ch1}, true);
    frame({1, 0, 10, 0});
    const auto at = clock.now();
    c.faderAutomation().recordHandMove(ch1, -10, -30, at);
    c.faderAutomation().recordHandMove(ch1, -5, -10, at + 200ms);
    clock.advance(1s);
    frame({1, 0, 11, 0});
    c.faderAutomation().faderHousekeeping();
    c.faderAutomation().setFaderMode(FaderMode::off);
    EXPECT_TRUE(c.faderAutomation().recMoves().empty());
    EXPECT_TRUE(blocked().empty());
    ASSERT_FALSE(pointsOf(ch1).empty());
    EXPECT_EQ(seconds(pointsOf(ch1).back().tc), 3611);
    EXPECT_EQ(pointsOf(ch1).back().level, -5);
}

// A single move with no known level before it gives one sample and no evidence of a change. Touch
// must then leave neither points nor an offer. Latch still writes the level, and since no frame
// has come after the start, the hold has no length and shrinks to one point at the start.
TEST_F(ControllerRecording, ARecordingThatNeverChangedLevelChangesNothingInTouchAndHoldsTheLevelInLatch) {
    for (const bool latch : {false, true}) {
        SCOPED_TRACE(latch ? "Latch" : "Touch");
        Controller& l = started();
        l.faderAutomation().setFaderMode(FaderMode::on);
        FaderSetup setup;
        setup.write = {ch3};
        setup.latch = latch;
        l.faderAutomation().setFaderSetup(setup);
        l.faderPlayer().tick(FrameTick{{1, 0, 10, 0}, FrameRate::fps25, 0, 1920, false, false, false});
        l.faderAutomation().recordHandMove(ch3, -12, std::nullopt, clock.now());
        const Timecode start = l.faderAutomation().recMoves().at(ch3).tc;
        l.faderAutomation().finishAllRecMoves();
        if (!latch) {
            EXPECT_TRUE(l.automationState().faderPoints.empty());
            EXPECT_TRUE(l.faderEngineState().autoOffer.empty());
            continue;
        }
        ASSERT_EQ(l.automationState().faderPoints.size(), 1u);
        EXPECT_EQ(l.automationState().faderPoints[0].tc, start);
        EXPECT_EQ(l.automationState().faderPoints[0].level, -12);
    }
}

// The first recording has its last sample at 0.4 s and returns a second later, so its offer ends
// 1.4 s after its start. The second starts 2 s after the first, which leaves a gap of 0.6 s
// between the two offers, and they become one that reaches to the end of the second.
TEST_F(ControllerRecording, OffersCloseToEachOtherMergeButAMuteOfferNeverJoinsAFaderOffer) {
    c.faderAutomation().setWrite({ch2}, true);
    frame({1, 0, 10, 0});
    const auto at = clock.now();
    c.faderAutomation().recordHandMove(ch2, -10, -20, at);
    c.faderAutomation().recordHandMove(ch2, -5, -10, at + 300ms);
    const double first = seconds(c.faderAutomation().recMoves().at(ch2).tc);
    // Ends the Touch recording at once, without the wait of 1.5 s after the last move that the
    // poll would keep.
    c.faderAutomation().finishAllRecMoves();
    clock.advance(2s);
    frame({1, 0, 12, 0});
    const auto later = clock.now();
    c.faderAutomation().recordHandMove(ch2, -12, -5, later);
    c.faderAutomation().recordHandMove(ch2, -20, -12, later + 300ms);
    const double second = seconds(c.faderAutomation().recMoves().at(ch2).tc);
    c.faderAutomation().finishAllRecMoves();
    ASSERT_EQ(offers().size(), 1u) << "recordings 1.5 s apart";
    expectOffer(offers()[0], {ch2, first, second + 0.4 + 1.0, 25, false});

    c.faderAutomation().recordHandMute(ch2, true, clock.now());
    ASSERT_EQ(offers().size(), 2u);
    // The mute offer covers half a second from the press at 3612. That lies inside the span of the
    // fader offer on the same strip, so overlap alone must not merge them.
    expectOffer(offers()[1], {ch2, 3612, 3612.5, 25, true});
}

TEST_F(ControllerRecording, AMutePressReplacesAChangeWithinThreeTenthsAndShowsTheMuteLane) {
    c.faderAutomation().setWrite({ch1}, true);
    // The clock stands still between the presses, so their distance comes from the time code
    // alone. Seven frames are 0.28 s and replace the earlier cue; the next eight are 0.32 s and
    // add a second one.
    const auto press = [&](Timecode tc, bool muted) {
        frame(tc);
        c.faderAutomation().recordHandMute(ch1, muted, clock.now());
    };
    press({1, 0, 10, 0}, true);
    ASSERT_EQ(c.automationState().muteCues.size(), 1u);
    EXPECT_EQ(c.automationState().faderSetup.muteRows, std::vector<FaderTrack>{ch1});
    EXPECT_EQ(c.automationState().faderSetup.rows, std::vector<FaderTrack>{ch1});
    press({1, 0, 10, 7}, false);  // 0.28 s later
    ASSERT_EQ(c.automationState().muteCues.size(), 1u);
    EXPECT_EQ(c.automationState().muteCues[0].tc, (Timecode{1, 0, 10, 7}));
    EXPECT_FALSE(c.automationState().muteCues[0].on);
    press({1, 0, 10, 15}, true);  // 0.32 s after that
    ASSERT_EQ(c.automationState().muteCues.size(), 2u);
    EXPECT_EQ(c.automationState().muteCues[1].tc, (Timecode{1, 0, 10, 15}));
    EXPECT_TRUE(c.automationState().muteCues[1].on);
}

// The poll counts recorded moves, copies the samples into the preview and raises the timeline
// revision when the preview has grown. A hold adds nothing to either.
TEST_F(ControllerRecording, HousekeepingCountsHandMovesAndRedrawsThePreviewOnlyWhenItGrows) {
    c.faderAutomation().setWrite({ch1}, true);
    frame({1, 0, 10, 0});
    const auto at = clock.now();
    c.faderAutomation().recordHandMove(ch1, -10, -20, at);
    c.faderAutomation().recordHandMove(ch2, -10, -20, at);  // a hold, not a recorded move
    const auto rev = c.timelineRev();
    c.faderAutomation().faderHousekeeping();
    EXPECT_EQ(c.timelineState().handMoveCount, 1);
    const double base = seconds(c.faderAutomation().recMoves().at(ch1).tc);
    const auto& preview = c.timelineState().recPreview;
    ASSERT_EQ(preview.size(), 1u);
    // The preview holds absolute show time and fader position, whereas the recording holds time
    // since its start and dB. The sample at 0.1 with -10 thus appears at base + 0.1 as the
    // position of -10.
    EXPECT_EQ(preview.at(ch1), (std::vector<TimelineState::PreviewPoint>{{base, FaderLaw::position(-20)},
                                                                          {base + 0.1, FaderLaw::position(-10)}}));
    EXPECT_EQ(c.timelineRev(), rev + 1);

    c.faderAutomation().faderHousekeeping();
    EXPECT_EQ(c.timelineRev(), rev + 1) << "an unchanged preview redrew the timeline";
    c.faderAutomation().recordHandMove(ch1, -8, -10, at + 100ms);
    c.faderAutomation().recordHandMove(ch1, -6, -8, at + 200ms);
    c.faderAutomation().faderHousekeeping();
    EXPECT_EQ(c.timelineState().handMoveCount, 3);
    // The old level and three moves make four samples, yet the count above is 3, because the old
    // level is not a move. Two moves between polls cost a single redraw.
    EXPECT_EQ(c.timelineState().recPreview.at(ch1).size(), 4u);
    EXPECT_EQ(c.timelineRev(), rev + 2);
}

// Each case starts with one valid hold, takes away the reason for it and polls once. Both records
// of the hold must then be empty: a strip left in held alone would stay silent in the player while
// the state shows it as free.
TEST_F(ControllerRecording, HoldsAreDroppedOnceTheStripNoLongerPlays) {
    const FaderTrack send{FaderTrack::channel, 0, 3};
    const struct {
        const char* name;
        FaderTrack track;
        std::function<void(Controller&)> change;
    } cases[] = {
        {"R off", ch2, [](Controller& h) { h.faderAutomation().setRead({ch2}, false); }},
        {"W on", ch2, [](Controller& h) { h.faderAutomation().setWrite({ch2}, true); }},
        {"send lane hidden", send, [&](Controller& h) { h.faderAutomation().setSendRow(send, false); }},
        {"automation off", ch2, [](Controller& h) { h.faderAutomation().setFaderMode(FaderMode::off); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Controller& h = started();
        h.faderAutomation().setFaderMode(FaderMode::on);
        // The send needs its lane shown before the move, otherwise there would be no hold for the
        // third case to lose.
        h.faderAutomation().setSendRow(send, true);
        h.faderAutomation().recordHandMove(k.track, -10, -20, clock.now());
        h.faderAutomation().faderHousekeeping();
        ASSERT_EQ(h.faderEngineState().manualTracks, std::unordered_set<FaderTrack>{k.track});
        k.change(h);
        h.faderAutomation().faderHousekeeping();
        EXPECT_TRUE(h.faderEngineState().manualTracks.empty());
        EXPECT_TRUE(h.faderPlayer().withState([](const FaderPlayer::State& state) { return state.held.empty(); }));
    }
}

TEST_F(ControllerRecording, AHoldAFrameLetGoOfEndsAtThePollUnlessTheHandHasMovedAgain) {
    frame({1, 0, 10, 0});
    c.faderAutomation().recordHandMove(ch1, -10, -20, clock.now());
    c.faderAutomation().recordHandMove(ch2, -10, -20, clock.now());
    // A restart of the time code lets go of every hold; the hand moves ch2 again before the poll.
    c.faderPlayer().tick(FrameTick{{1, 0, 20, 0}, FrameRate::fps25, 0, 1920, false, true, false});
    clock.advance(100ms);
    const auto again = clock.now();
    // The player has dropped both holds by now, but the engine state has not followed yet. This
    // move has to take over the release of ch1 and at the same time set a new hold on ch2.
    c.faderAutomation().recordHandMove(ch2, -5, -10, again);
    EXPECT_EQ(c.faderEngineState().manualTracks, (std::unordered_set<FaderTrack>{ch2}))
        << "the release of ch1 was lost, or the new hold of ch2 with it";
    // The release that the restart caused came before the new move, so the poll must not apply it
    // to ch2. The time stored in the hold, again, shows that the new one survived.
    c.faderAutomation().faderHousekeeping();
    EXPECT_EQ(c.faderEngineState().manualTracks, (std::unordered_set<FaderTrack>{ch2}));
    const auto held = c.faderPlayer().withState([](const FaderPlayer::State& state) { return state.held; });
    EXPECT_EQ(held, (std::unordered_map<FaderTrack, FaderPlayer::Hold>{{ch2, {again}}}));
}

TEST_F(ControllerRecording, AHoldAFrameLetGoOfEndsAtThePoll) {
    frame({1, 0, 10, 0});
    c.faderAutomation().recordHandMove(ch1, -10, -20, clock.now());
    c.faderPlayer().tick(FrameTick{{1, 0, 20, 0}, FrameRate::fps25, 0, 1920, false, true, false});
    // The frame empties the hold in the player, but the engine state goes on listing ch1 until the
    // next poll. Code that reads manualTracks between the two sees the older state.
    EXPECT_EQ(c.faderEngineState().manualTracks, (std::unordered_set<FaderTrack>{ch1}));
    c.faderAutomation().faderHousekeeping();
    EXPECT_TRUE(c.faderEngineState().manualTracks.empty());
    EXPECT_TRUE(c.faderPlayer().withState([](const FaderPlayer::State& state) { return state.held.empty(); }));
}

// While the hold lasts, a changed setup is stored but the plan stays at 25 fps. The poll at 2.9 s
// must still leave it, and the one at 3.1 s ends the hold and makes the plan for 30 fps that was
// put off.
TEST_F(ControllerRecording, TheEditingHoldDefersPlansAndEndsByItselfAfterThreeSeconds) {
    c.faderAutomation().holdFaderEditing();
    FaderSetup setup;
    setup.fps = 30;
    c.faderAutomation().setFaderSetup(setup);
    EXPECT_EQ(c.faderAutomation().planFps(), 25) << "planned while the timeline was being dragged";
    clock.advance(2900ms);
    c.faderAutomation().faderHousekeeping();
    EXPECT_EQ(c.faderAutomation().planFps(), 25);
    clock.advance(200ms);
    c.faderAutomation().faderHousekeeping();
    EXPECT_EQ(c.faderAutomation().planFps(), 30) << "the owed plan was not made when the hold ended";

    c.faderAutomation().holdFaderEditing();
    // An explicit end takes effect at once, so the next setup is planned without a poll or any
    // clock time.
    c.faderAutomation().endFaderEditing();
    setup.fps = 24;
    c.faderAutomation().setFaderSetup(setup);
    EXPECT_EQ(c.faderAutomation().planFps(), 24) << "planned at once after the drag ended";
}

// No line and no time code exist here, so returnToLine has no level to go back to. The hold of ch2
// must end all the same and without a poll, while ch3, which was not named, keeps its own.
TEST_F(ControllerRecording, ReturningAStripEndsItsHoldEvenWhereNoLevelIsSent) {
    c.faderAutomation().recordHandMove(ch2, -10, -20, clock.now());
    c.faderAutomation().recordHandMove(ch3, -10, -20, clock.now());
    c.faderAutomation().returnToLine({ch2});
    EXPECT_EQ(c.faderEngineState().manualTracks, std::unordered_set<FaderTrack>{ch3});
}

}  // namespace
}  // namespace tickwell
