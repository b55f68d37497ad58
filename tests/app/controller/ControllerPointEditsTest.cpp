/*
 * Checks the edits made through faderAutomation() on points, markers and automatic areas, and the
 * list of scene recalls built from the cues. Each test works on a started Controller held by the
 * fixture and reads results back from its state, mostly by index, so list order is tested along
 * with the values. The timeline revision tells whether an edit counted as a change. Questions to
 * the user go to the fixture's prompts, which replay queued answers and keep the alerts for
 * inspection.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ControllerFixture.hpp"
#include "support/Json.hpp"

namespace tickwell {
namespace {

const FaderTrack ch1{FaderTrack::channel, 0};
const FaderTrack ch2{FaderTrack::channel, 1};
const FaderTrack ch4{FaderTrack::channel, 3};

// The number is an index into the alert's buttons: for the delete question below, 0 is Delete and
// 1 is Cancel.
Prompts::Answer answer(std::size_t button) {
    Prompts::Answer chosen;
    chosen.button = button;
    return chosen;
}

class ControllerPointEdits : public testkit::ControllerFixture {
protected:
    // The language flag is shared by the whole process, so a test that switched to Estonian would
    // otherwise leave later tests comparing English texts with Estonian ones.
    void TearDown() override { LanguageFlag::shared().switchTo(false, false); }
    const std::vector<FaderPoint>& points() const { return c.automationState().faderPoints; }
    // Feeds in a locked 25 fps snapshot directly, which gives the Controller a running time
    // without any audio input.
    void runningAt(const Timecode& tc) {
        EngineSnapshot snapshot;
        snapshot.state = LockState::running;
        snapshot.tc = tc;
        snapshot.rate = FrameRate::fps25;
        c.inputsOutputs().applySnapshot(snapshot);
    }

    // Initialised while the fixture is constructed, after the base class, so the Controller is
    // already started when a test body begins.
    Controller& c = started();
    const FaderPoint a{UUID::random(), {1, 0, 10, 0}, ch1, -10};
    const FaderPoint b{UUID::random(), {1, 0, 20, 0}, ch2, -20};
};

TEST_F(ControllerPointEdits, AddingAPointWithoutPointsOrTimeCodeTakesTheFirstStripInSilenceAtOneHour) {
    int commits = 0;
    c.rowCommits().set("level", [&] { ++commits; });
    c.faderAutomation().addPointAtPlayhead();
    EXPECT_EQ(commits, 1) << "typed values were not committed first";
    ASSERT_EQ(points().size(), 1u);
    EXPECT_EQ(points()[0].tc, (Timecode{1, 0, 0, 0}));
    EXPECT_EQ(points()[0].track, c.faderAutomation().consoleTracks().front());
    // This is also the floor to which setPointLevel limits a level.
    EXPECT_EQ(points()[0].level, -144);
    EXPECT_EQ(c.faderEngineState().lastRecordedID, points()[0].id);
}

TEST_F(ControllerPointEdits, AddingAPointCopiesTheLastPointToTheRunningTimeOrElseToItsOwnTime) {
    c.faderAutomation().setFaderPoints({a, b});
    // No time code runs yet, so the copy gets b's own time and lands behind b, at index 2.
    c.faderAutomation().addPointAtPlayhead();
    ASSERT_EQ(points().size(), 3u);
    EXPECT_EQ(points()[2].tc, b.tc);
    EXPECT_EQ(points()[2].track, ch2);
    EXPECT_EQ(points()[2].level, -20);

    // This time lies between a at 10 s and b at 20 s, so the new point must appear at index 1
    // while track and level still come from the end of the list.
    runningAt({1, 0, 15, 5});
    c.faderAutomation().addPointAtPlayhead();
    ASSERT_EQ(points().size(), 4u);
    EXPECT_EQ(points()[1].tc, (Timecode{1, 0, 15, 5})) << "not kept in time order";
    EXPECT_EQ(points()[1].track, ch2);
    EXPECT_EQ(points()[1].level, -20);
    EXPECT_EQ(c.faderEngineState().lastRecordedID, points()[1].id);
}

TEST_F(ControllerPointEdits, EditsKeepLevelsInRangeAndTheListInOrderAndAnEditThatChangesNothingIsNoEdit) {
    c.faderAutomation().setFaderPoints({a, b});
    const auto rev = c.timelineRev();
    c.faderAutomation().setPointTime(a.id, a.tc);
    c.faderAutomation().setPointLevel(a.id, -10);
    // No point has this ID, so the call must leave the revision alone; deletePoint differs in that
    // case.
    c.faderAutomation().setPointTrack(UUID::random(), ch4);
    EXPECT_EQ(c.timelineRev(), rev) << "an edit that changed nothing was saved";

    // Levels are held between -144 and 10: 15 becomes 10 and -200 becomes -144, while -6.5 passes
    // unchanged. NaN needs its own case because its comparisons are all false, so a plain clamp
    // would let it through.
    const struct {
        double level;
        double stored;
    } levels[] = {{15, 10}, {std::numeric_limits<double>::quiet_NaN(), -144}, {-200, -144}, {-6.5, -6.5}};
    for (const auto& k : levels) {
        c.faderAutomation().setPointLevel(a.id, k.level);
        EXPECT_EQ(points()[0].level, k.stored) << k.level;
    }
    // Moving a from 10 s to 30 s takes it past b at 20 s, so its index changes from 0 to 1. Look
    // points up by ID after a time edit.
    c.faderAutomation().setPointTime(a.id, {1, 0, 30, 0});
    EXPECT_EQ(points()[1].id, a.id) << "the edited time was not sorted in";
    c.faderAutomation().setPointTrack(a.id, ch4);
    EXPECT_EQ(points()[1].track, ch4);
    EXPECT_GT(c.timelineRev(), rev);
}

TEST_F(ControllerPointEdits, DeletingAPointSavesEvenWhenNoPointHasTheID) {
    c.faderAutomation().setFaderPoints({a, b});
    auto rev = c.timelineRev();
    c.faderAutomation().deletePoint(UUID::random());
    EXPECT_EQ(points().size(), 2u);
    // Exactly one step up, although both points are still there.
    EXPECT_EQ(c.timelineRev(), rev + 1);
    c.faderAutomation().deletePoint(a.id);
    EXPECT_EQ(points(), std::vector<FaderPoint>{b});
}

TEST_F(ControllerPointEdits, DeletingAllAsksWithTheCountsAndCancelKeepsEverything) {
    c.faderAutomation().askDeleteAllFaderRows();
    EXPECT_TRUE(prompts.alerts.empty()) << "asked with nothing to delete";

    c.faderAutomation().setFaderPoints({a, b, FaderPoint(UUID::random(), {1, 0, 25, 0}, ch1, 0)});
    c.faderAutomation().addFaderRow(ch1);
    // The answer is queued before the question because the results are checked straight after the
    // call, with no event loop turn between.
    prompts.answers.push_back(answer(1));
    c.faderAutomation().askDeleteAllFaderRows();
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(prompts.alerts[0].message, "Delete all fader rows?");
    EXPECT_EQ(prompts.alerts[0].information, "3 point(s) and 0 mute change(s) will be removed from this show.");
    EXPECT_EQ(prompts.alerts[0].buttons, (std::vector<std::string>{"Delete", "Cancel"}));
    EXPECT_EQ(points().size(), 3u);

    // One mute change makes the second question's counts 3 and 1, and shows that deletion clears
    // the mute cues along with the points.
    c.faderAutomation().setMuteCues({MuteCue{UUID::random(), {1, 0, 1, 0}, ch1, true}});
    c.setEstonian(true);
    prompts.answers.push_back(answer(0));
    c.faderAutomation().askDeleteAllFaderRows();
    EXPECT_EQ(prompts.alerts[1].message, "Kas kustutan kõik faderiread?");
    EXPECT_EQ(prompts.alerts[1].information, "Sellest show'st eemaldatakse 3 punkti ja 1 mute'i muutust.");
    EXPECT_EQ(prompts.alerts[1].buttons, (std::vector<std::string>{"Kustuta", "Katkesta"}));
    EXPECT_TRUE(points().empty());
    EXPECT_TRUE(c.automationState().muteCues.empty());
    EXPECT_EQ(c.automationState().faderSetup.rows, std::vector<FaderTrack>{ch1}) << "rows go with the points";
}

TEST_F(ControllerPointEdits, MarkersAreNamedAndColouredByCountAndKeptInTimeOrder) {
    // Name and colour follow the order of making, not of time: the third marker sorts to the front
    // at 5 s, yet stays "Marker 3" with colour 2.
    const UUID first = c.faderAutomation().addMarker({1, 0, 20, 0});
    const UUID second = c.faderAutomation().addMarker({1, 0, 20, 0});
    const UUID third = c.faderAutomation().addMarker({1, 0, 5, 0});
    const std::vector<TimeMarker>& markers = c.automationState().faderSetup.markers;
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0].id, third);
    EXPECT_EQ(markers[0].name, "Marker 3");
    EXPECT_EQ(markers[0].color, 2);
    EXPECT_EQ(markers[1].id, first) << "markers at one time lost the order they were made in";
    EXPECT_EQ(markers[2].id, second);
    EXPECT_EQ(markers[2].name, "Marker 2");
    // Three markers exist already, so these make seven. Colours run from 0 to 5, and the last one,
    // with six before it, gets 6 mod 6 = 0.
    for (int i = 0; i < 4; ++i) c.faderAutomation().addMarker({2, 0, 0, 0}, "cue");
    EXPECT_EQ(c.automationState().faderSetup.markers.back().color, 0) << "the seventh marker starts the colours again";

    c.faderAutomation().deleteMarker(first);
    EXPECT_EQ(c.automationState().faderSetup.markers.size(), 6u);
    EXPECT_EQ(c.automationState().faderSetup.markers[1].id, second);
}

TEST_F(ControllerPointEdits, AcceptingTheOffersMakesThemAreasAndForgetsThem) {
    c.faderAutomation().setFaderMode(FaderMode::on);
    c.faderAutomation().setWrite({ch2}, true);
    // The tick gives the player its position, so it must precede the hand mute: the offer starts
    // at that frame, 1:00:10:00.
    c.faderPlayer().tick(FrameTick{{1, 0, 10, 0}, FrameRate::fps25, 0, 1920, false, false, false});
    c.faderAutomation().recordHandMute(ch2, true, clock.now());
    ASSERT_EQ(c.faderEngineState().autoOffer.size(), 1u);
    c.faderAutomation().acceptAutoOffer();
    EXPECT_TRUE(c.faderEngineState().autoOffer.empty());
    const std::vector<AutoRange>& areas = c.automationState().faderSetup.autoRanges;
    ASSERT_EQ(areas.size(), 1u);
    // At 25 fps half a second is 12.5 frames, which rounds up to 13.
    EXPECT_EQ(areas[0], AutoRange(ch2, {1, 0, 10, 0}, {1, 0, 10, 13}, true)) << "0.5 s, to the nearest frame";
}

TEST_F(ControllerPointEdits, TheSceneRowNamesEachRecallByTheRowsOwnNameTheConsolesOrItsNumber) {
    // Both names are given and "Duet" must win, over "Song 3" here and over the stored "Other".
    SceneCue duet(UUID::random(), {1, 0, 30, 0}, 3, "", "Song 3", "Duet");
    SceneCue ballad(UUID::random(), {1, 0, 45, 0}, 4, "", "Ballad");
    // The cue's own time and the first extra time each give a recall; the second extra time has
    // noTime set and gives none.
    ballad.moreTimes = {CueTime{.id = UUID::random(), .tc = {2, 0, 2, 0}, .delay = std::nullopt, .noTime = std::nullopt},
                        CueTime{.id = UUID::random(), .tc = {3, 0, 2, 0}, .delay = std::nullopt, .noTime = true}};
    SceneCue named(UUID::random(), {1, 1, 0, 0}, 7, "");
    SceneCue bare(UUID::random(), {1, 2, 0, 0}, 12, "");
    SceneCue silent(UUID::random(), {1, 3, 0, 0}, 13, "");
    silent.noTime = true;
    // The console names scene 3 otherwise, and names scene 7.
    store.setJSON("sceneNames", Json::encode(SceneNames{{3, "Other"}, {7, "Seven"}}));
    // This local c hides the fixture's, which had started before the scene names were stored; a
    // fresh start reads them.
    Controller& c = started();
    c.scenes().setCues({duet, ballad, named, bare, silent});
    // Five recalls come from five cues: ballad counts twice and silent, whose noTime is set, not
    // at all. A label is the scene number, two spaces and the name.
    const std::vector<SceneRecallTime> expected{
        {duet.id, {1, 0, 30, 0}, "3  Duet"},
        {ballad.id, {1, 0, 45, 0}, "4  Ballad"},
        {ballad.id, {2, 0, 2, 0}, "4  Ballad"},
        {named.id, {1, 1, 0, 0}, "7  Seven"},
        {bare.id, {1, 2, 0, 0}, "12  Scene 12"},
    };
    EXPECT_EQ(c.faderAutomation().sceneFirings(), expected);
    c.setEstonian(true);
    // The fallback name is made anew on each call in the language shown, so the same cue now reads
    // differently.
    EXPECT_EQ(c.faderAutomation().sceneFirings().back().label, "12  Stseen 12");
}

}  // namespace
}  // namespace tickwell
