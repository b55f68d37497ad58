/*
 * Checks the parts of the timeline that need no widget: the starting view state, the stored
 * display settings, the counted texts and the list helpers. The settings tests share a fixture
 * with a settings file in a temporary directory, and either write through TimelineSettings and
 * look at the store, or write into the store and look at what TimelineSettings makes of it. The
 * list tests compare whole vectors, so order counts as well as content.
 */
#include <gtest/gtest.h>

#include "TempDir.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/UserDefaults.hpp"
#include "views/timeline/TimelineTexts.hpp"
#include "views/timeline/TimelineLists.hpp"
#include "views/timeline/TimelineSettings.hpp"
#include "views/timeline/TimelineViewState.hpp"

namespace tickwell {
namespace {

// The order of the members matters: the store opens a file inside dir and settings works on the
// store, and members are built from the top down and destroyed in reverse.
struct TimelineSettingsStore : ::testing::Test {
    testkit::TempDir dir;
    UserDefaults store{dir / "settings.json"};
    TimelineSettings settings{store};
};

TEST(TimelineViewState, AFreshTimelineShowsOneToOneAndHalfAMinuteAndFollows) {
    const TimelineViewState state;
    EXPECT_EQ(state.window.viewStart, 3600);
    EXPECT_EQ(state.window.span, 30);
    EXPECT_EQ(state.window.width, 600);
    EXPECT_FALSE(state.window.fitted);
    EXPECT_TRUE(state.tools.follow);
    EXPECT_FALSE(state.tools.drawMode || state.tools.freeMode);
    EXPECT_FALSE(state.drag.kind.has_value());
    EXPECT_FALSE(state.cursor.editCursor.has_value());
    EXPECT_TRUE(state.selection.selectedDots.empty() && state.selection.selectedLanes.empty());
}

TEST_F(TimelineSettingsStore, ANewInstallationHasTheDefaultDisplaySettings) {
    EXPECT_TRUE(settings.showShape());
    EXPECT_EQ(settings.labelWidth(), 200);
    EXPECT_EQ(settings.waveGain(), 1.0);
    EXPECT_EQ(settings.waveRowH(), 56);
    EXPECT_EQ(settings.defaultH(), 64);
    EXPECT_EQ(settings.heightsText(), "");
    EXPECT_EQ(settings.muteHeightsText(), "");
}

TEST_F(TimelineSettingsStore, ValuesAreStoredUnderTheirKeysAtOnce) {
    settings.setShowShape(false);
    settings.setLabelWidth(321.5);
    settings.setWaveGain(2.5);
    settings.setWaveRowH(80);
    settings.setDefaultH(96);
    settings.setHeightsText("0/3:96");
    settings.setMuteHeightsText("0/3:40");
    // Written out first, because reread is a second store that knows only what it finds in the
    // file.
    store.flush();
    const UserDefaults reread{dir / "settings.json"};
    EXPECT_EQ(reread.flag("faderShowShape"), false);
    EXPECT_EQ(reread.number("faderLabelWidth"), 321.5);
    EXPECT_EQ(reread.number("faderWaveGain"), 2.5);
    EXPECT_EQ(reread.number("faderWaveRowH"), 80);
    EXPECT_EQ(reread.number("faderLaneHeight"), 96);
    EXPECT_EQ(reread.text("faderLaneHeights"), "0/3:96");
    EXPECT_EQ(reread.text("faderMuteHeights"), "0/3:40");
}

TEST_F(TimelineSettingsStore, TheNamesColumnIsDrawnWithinItsLimitsWhileTheStoredWidthStays) {
    // The drawn width is the stored one held between 150 and 400: 120 is drawn as 150 and 900 as
    // 400, while labelWidth() still returns 120 and 900.
    for (const auto& [stored, drawn] : {std::pair{120.0, 150.0}, {150.0, 150.0}, {260.0, 260.0}, {900.0, 400.0}}) {
        settings.setLabelWidth(stored);
        EXPECT_EQ(settings.namesWidth(), drawn) << stored;
        EXPECT_EQ(settings.labelWidth(), stored);
    }
}

TEST_F(TimelineSettingsStore, AStoredValueOfAnotherKindReadsAsItsDefault) {
    store.set("faderLabelWidth", std::string("wide"));
    store.set("faderShowShape", std::string("yes"));
    // NaN has the right type for a height, so here the value itself has to be turned down, not its
    // kind.
    store.set("faderLaneHeight", std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(settings.labelWidth(), 200);
    EXPECT_TRUE(settings.showShape());
    EXPECT_EQ(settings.defaultH(), 64);
}

TEST(TimelineTexts, CountsAndHintsInBothLanguages) {
    struct Case {
        bool estonian;
        QString hidden1, hidden3, point1, points0, hint, drawHint;
    };
    const Case cases[] = {
        {false, "1 hidden channel · Show", "3 hidden channels · Show", "1 point", "0 points",
         "Record moves, or press Add fader and draw with the pencil.", "Press Add fader to choose a fader to draw on."},
        {true, "1 peidetud kanal · Näita", "3 peidetud kanalit · Näita", "1 punkt", "0 punkti",
         "Salvesta liigutusi või vajuta Lisa fader ja joonista pliiatsiga.", "Vajuta Lisa fader, et valida fader, millele joonistada."},
    };
    for (const Case& c : cases) {
        // The language is one flag shared by the whole process, so it is set before the texts are
        // asked for.
        LanguageFlag::shared().switchTo(c.estonian, false);
        EXPECT_EQ(TimelineTexts::hiddenChannels(1), c.hidden1);
        EXPECT_EQ(TimelineTexts::hiddenChannels(3), c.hidden3);
        EXPECT_EQ(TimelineTexts::points(1), c.point1);
        EXPECT_EQ(TimelineTexts::points(0), c.points0);
        EXPECT_EQ(TimelineTexts::emptyHint(false), c.hint);
        EXPECT_EQ(TimelineTexts::emptyHint(true), c.drawHint);
    }
    // A failed EXPECT does not end the test, so this line is still reached and later tests find
    // English again.
    LanguageFlag::shared().switchTo(false, false);
}

TEST(TimelineLists, ClipRangesCutsToTheWindowAndDropsSlivers) {
    using TimelineLists::Range;
    // Against the window 10 to 20, {0, 5} and {30, 40} lie outside and {8, 12} becomes {10, 12}.
    // {19.995, 30} would leave only 0.005 and is dropped as a sliver. {5, 25} becomes {10, 20},
    // which overlaps the first result but is not merged with it.
    const std::vector<Range> ranges{{0, 5}, {8, 12}, {19.995, 30}, {30, 40}, {5, 25}};
    EXPECT_EQ(TimelineLists::clipRanges(ranges, 10, 20), (std::vector<Range>{{10, 12}, {10, 20}}));
    EXPECT_EQ(TimelineLists::clipRanges({{-100, 100}}, 10, 20), (std::vector<Range>{{10, 20}}));
}

TEST(TimelineLists, PointTimesAndWaveStartsKeepTheirOrder) {
    const UUID a = UUID::random();
    const UUID b = UUID::random();
    // The times come out as 3, 1: in the order of the points, not sorted by time.
    EXPECT_EQ(TimelineLists::pointTimes({{a, 3, 0.5}, {b, 1, 0.2}}), (std::vector<double>{3, 1}));
    AudioWave first;
    first.id = a;
    first.take.start = 12;
    AudioWave second;
    second.id = b;
    second.take.start = 4;
    EXPECT_EQ(TimelineLists::waveStarts({first, second}), (std::vector<std::pair<UUID, double>>{{a, 12}, {b, 4}}));
}

}  // namespace
}  // namespace tickwell
