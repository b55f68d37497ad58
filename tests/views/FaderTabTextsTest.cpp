/*
 * Checks the texts and the plain setup edits behind the faders tab without opening a window: each
 * case passes values in and compares the string, list or changed setup that comes back. The texts
 * depend on one shared language flag that is read when a function is called, so every expectation
 * after estonian() is for Estonian words. An empty optional means either that no line is to be
 * shown or that the typed text was refused, and the cases tell these apart from an empty string or
 * a zero. The scene fade cases start from one small two-scene setup and pass changed copies along,
 * as the sheet's edits do.
 */
#include <gtest/gtest.h>

#include "TabTextsTesting.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/Palette.hpp"
#include "views/faders/FaderSearch.hpp"
#include "views/faders/FaderTabTexts.hpp"
#include "views/faders/SceneFadeSheet.hpp"

namespace tickwell {
namespace {

using Phase = FaderLink::Phase;

// The index counts from 0 and the label from 1, so index 0 reads "Ch 1" in the expected texts
// below.
const FaderTrack ch1{FaderTrack::channel, 0};
const FaderTrack ch2{FaderTrack::channel, 1};
const FaderTrack ch3{FaderTrack::channel, 2};

// The sentence and the search take their label function as an argument, and the cases pass this
// one. It leaves out which aux a send goes to, so channel 0 with aux 3 reads "Ch 1 → Aux".
QString plainLabel(const FaderTrack& track) {
    QString label = QString::fromStdString(track.shortLabel());
    if (track.aux) label += QStringLiteral(" \u2192 Aux");
    return label;
}

// Each suite runs in English unless a case switches, and leaves English behind.
struct FadersTabTexts : testkit::TabTexts {};
struct FaderPickerSearch : testkit::TabTexts {};
struct SceneFadeSheetEdits : testkit::TabTexts {};

TEST_F(FadersTabTexts, TheStatusLineTakesTheFirstRuleThatApplies) {
    LanguageFlag::shared().switchTo(false, false);
    struct Case {
        FaderMode mode;
        bool chosen;
        bool demo;
        Phase phase;
        std::optional<StatusPair> expected;
    };
    // With automation on, the rules are tried in this order: no console chosen outside the
    // demonstration, link lost, link connected, and connecting for what remains.
    const StatusPair choose{QStringLiteral("Choose LV1 console on the Scenes tab"), Palette::amber};
    const StatusPair lost{QStringLiteral("LV1 connection lost, retrying"), Palette::red};
    const StatusPair on{QStringLiteral("Automation on"), Palette::amber};
    const StatusPair connecting{QStringLiteral("Connecting to LV1"), Palette::grey};
    // The order shows where two rules apply at once. With nothing chosen and the link lost, the
    // request to choose wins over the red line. In the demonstration the same missing choice is
    // passed over, and the lost link shows. With the mode off there is no status at all, even when
    // connected.
    const std::vector<Case> cases{
        {FaderMode::off, false, false, Phase::lost, std::nullopt},
        {FaderMode::off, true, true, Phase::connected, std::nullopt},
        {FaderMode::on, false, false, Phase::lost, choose},
        {FaderMode::on, false, false, Phase::connected, choose},
        {FaderMode::on, false, true, Phase::lost, lost},
        {FaderMode::on, false, true, Phase::connected, on},
        {FaderMode::on, true, false, Phase::lost, lost},
        {FaderMode::on, true, false, Phase::connected, on},
        {FaderMode::on, true, false, Phase::connecting, connecting},
        {FaderMode::on, true, false, Phase::off, connecting},
    };
    for (const Case& c : cases) {
        // The message prints the inputs, because a failure inside the loop would otherwise not
        // tell which row it came from.
        EXPECT_EQ(FaderTabTexts::status(c.mode, c.chosen, c.demo, c.phase), c.expected)
            << "chosen " << c.chosen << " demo " << c.demo << " phase " << static_cast<int>(c.phase);
    }
    estonian();
    EXPECT_EQ(FaderTabTexts::status(FaderMode::on, false, false, Phase::off)->text, QStringLiteral("Vali LV1 pult vahelehel Stseenid"));
    EXPECT_EQ(FaderTabTexts::status(FaderMode::on, true, false, Phase::off)->text, QStringLiteral("Ühendan LV1-ga"));
}

TEST_F(FadersTabTexts, TheModeHelpFollowsTheModeAndTheWriteMode) {
    // The second argument is true for Latch and false for Touch. It chooses the ending of the On
    // text, while the Off text begins alike in both.
    EXPECT_TRUE(FaderTabTexts::modeHelp(FaderMode::off, true).startsWith(QStringLiteral("Off: Tickwell does not read")));
    EXPECT_TRUE(FaderTabTexts::modeHelp(FaderMode::on, true).endsWith(QStringLiteral("until the time code stops or W is off (Latch).")));
    EXPECT_TRUE(FaderTabTexts::modeHelp(FaderMode::on, false).contains(QStringLiteral("(Touch)")));
    estonian();
    EXPECT_TRUE(FaderTabTexts::modeHelp(FaderMode::off, false).startsWith(QStringLiteral("Väljas: Tickwell ei loe")));
}

TEST_F(FadersTabTexts, TheWriteRowsLineNeedsAutomationOnAndAWrittenStripOrWriteNew) {
    FaderSetup none;
    FaderSetup written;
    written.write = {ch1};
    FaderSetup fresh;
    fresh.writeNew = true;
    // No line at all differs from a line that counts 0: the last case below still shows "0",
    // because writing new strips is on and moves may yet come.
    EXPECT_FALSE(FaderTabTexts::writeRowsLine(FaderMode::on, none, 4));
    EXPECT_FALSE(FaderTabTexts::writeRowsLine(FaderMode::off, written, 4));
    EXPECT_EQ(FaderTabTexts::writeRowsLine(FaderMode::on, written, 4), QStringLiteral("Fader moves from LV1 on W rows: 4"));
    EXPECT_EQ(FaderTabTexts::writeRowsLine(FaderMode::on, fresh, 0), QStringLiteral("Fader moves from LV1 on W rows: 0"));
}

TEST_F(FadersTabTexts, OfferTimesRoundToTheSecondAndRunPastADay) {
    // Seconds are rounded before they are split: 3599.5 becomes 3600 and carries into the hour,
    // while 3661.49 becomes 3661, which is 1:01:01. Times below zero show as zero. Hours do not
    // wrap at 24, so 90000 s is 25:00:00.
    const std::vector<std::pair<double, const char*>> cases{
        {3599.5, "1:00:00"}, {3661.49, "1:01:01"}, {-2, "0:00:00"}, {0.4, "0:00:00"}, {90000, "25:00:00"}, {59.5, "0:01:00"},
    };
    for (const auto& [seconds, expected] : cases) EXPECT_EQ(FaderTabTexts::offerClock(seconds), QString::fromUtf8(expected)) << seconds;
}

TEST_F(FadersTabTexts, TheOfferNamesThreeStripsWithTheirKindAndCountsTheRest) {
    const FaderTrack send{FaderTrack::channel, 0, 3};
    // The last field marks a recorded mute instead of a level. It reads "mute" on a strip and
    // "OFF" on a send, and a level move has no word at all.
    const std::vector<AutoOffer> three{{ch1, 60, 90, 25, true}, {send, 60, 90, 25, true}, {ch2, 3599.5, 3661.49, 25, false}};
    EXPECT_EQ(FaderTabTexts::autoOfferSentence(three, plainLabel),
              QStringLiteral("Recorded outside the automation area: Ch 1 mute 0:01:00\u20130:01:30, Ch 1 \u2192 Aux OFF "
                             "0:01:00\u20130:01:30, Ch 2 1:00:00\u20131:01:01. Make it an automation area?"));
    // The rest is counted by offer and not by strip: both added offers are on Ch 3, yet the text
    // says "2 more".
    std::vector<AutoOffer> five = three;
    five.push_back({ch3, 1, 2, 25, false});
    five.push_back({ch3, 5, 6, 25, false});
    const QString english = FaderTabTexts::autoOfferSentence(five, plainLabel);
    EXPECT_TRUE(english.contains(QStringLiteral("1:01:01 and 2 more. Make"))) << english.toStdString();
    EXPECT_FALSE(english.contains(QStringLiteral("Ch 3")));
    estonian();
    const QString estonian = FaderTabTexts::autoOfferSentence(five, plainLabel);
    EXPECT_TRUE(estonian.startsWith(QStringLiteral("Salvestatud väljaspool automaatika ala: Ch 1 mute")));
    EXPECT_TRUE(estonian.contains(QStringLiteral(" ja veel 2. Kas teen automaatika alaks?")));
}

TEST_F(FadersTabTexts, ThePauseMenuMarksTheStoredGroupOnly) {
    EXPECT_EQ(FaderTabTexts::pauseLabel(0), QStringLiteral("Pause: off"));
    EXPECT_EQ(FaderTabTexts::pauseLabel(3), QStringLiteral("Pause: Mute Group 3"));
    EXPECT_EQ(FaderTabTexts::pauseLabel(12), QStringLiteral("Pause: Mute Group 12"));
    // Collects the group number of each entry that carries the tick, so one comparison shows both
    // that the right entry is marked and that no other one is.
    const auto checked = [](int group) {
        std::vector<int> marked;
        for (const auto& entry : FaderTabTexts::pauseEntries(group)) {
            if (entry.text.startsWith(QStringLiteral("\u2713 "))) marked.push_back(entry.group);
        }
        return marked;
    };
    EXPECT_EQ(checked(0), std::vector<int>{0});
    EXPECT_EQ(checked(3), std::vector<int>{3});
    // A stored group beyond the menu's eight still has its label on the button, but no entry can
    // carry the tick.
    EXPECT_TRUE(checked(12).empty());
    const auto entries = FaderTabTexts::pauseEntries(3);
    // "Off" and eight groups make nine entries, so an entry's position equals its group number,
    // with 0 for off.
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries[0].text, QStringLiteral("Off"));
    EXPECT_EQ(entries[3].text, QStringLiteral("\u2713 Mute Group 3"));
    estonian();
    EXPECT_EQ(FaderTabTexts::pauseLabel(0), QStringLiteral("Paus: väljas"));
    EXPECT_EQ(FaderTabTexts::pauseLabel(2), QStringLiteral("Paus: Mute Group 2"));
    EXPECT_EQ(FaderTabTexts::pauseEntries(0)[0].text, QStringLiteral("\u2713 Väljas"));
}

TEST_F(FadersTabTexts, PointCountsSayOnePointAndOtherwiseCount) {
    EXPECT_EQ(FaderTabTexts::pointCount(1), QStringLiteral("1 point"));
    // Zero takes the plural form in English, and the same form as larger counts in Estonian.
    EXPECT_EQ(FaderTabTexts::pointCount(0), QStringLiteral("0 points"));
    EXPECT_EQ(FaderTabTexts::pointCount(12), QStringLiteral("12 points"));
    estonian();
    EXPECT_EQ(FaderTabTexts::pointCount(1), QStringLiteral("1 punkt"));
    EXPECT_EQ(FaderTabTexts::pointCount(0), QStringLiteral("0 punkti"));
}

TEST_F(FaderPickerSearch, EveryWordMustOccurInTheLabelInAnyOrderAndCase) {
    std::vector<FaderTrack> strips;
    // Indexes 0 to 59 give the labels "Ch 1" to "Ch 60".
    for (int i = 0; i < 60; ++i) strips.push_back({FaderTrack::channel, i});
    const auto labels = [](const std::vector<FaderTrack>& tracks) {
        std::vector<QString> out;
        for (const auto& t : tracks) out.push_back(QString::fromStdString(t.shortLabel()));
        return out;
    };
    const auto find = [&](const char* query) { return labels(FaderSearch::filtered(strips, QString::fromUtf8(query), plainLabel)); };
    // A word may sit anywhere in the label, so "5" finds 5, 15, 25, 35 and 45 as well as 50 to 59,
    // fifteen strips in all. They keep the order of the list passed in.
    EXPECT_EQ(find("ch 5"), (std::vector<QString>{"Ch 5", "Ch 15", "Ch 25", "Ch 35", "Ch 45", "Ch 50", "Ch 51", "Ch 52", "Ch 53", "Ch 54", "Ch 55",
                                                  "Ch 56", "Ch 57", "Ch 58", "Ch 59"}));
    EXPECT_EQ(find("5 ch"), find("ch 5"));
    EXPECT_EQ(find("CH   5"), find("ch 5"));
    // Blanks hold no word to look for, so they filter nothing out.
    EXPECT_EQ(find("   ").size(), strips.size());
    EXPECT_TRUE(find("mon").empty());
    // Exclusion works apart from the query: the query is empty here, and the two excluded strips
    // are still left out.
    const auto excluded = FaderSearch::filtered(strips, QString(), plainLabel, {ch1, ch2});
    EXPECT_EQ(excluded.size(), strips.size() - 2);
    EXPECT_EQ(excluded.front(), ch3);
}

TEST_F(FaderPickerSearch, SectionsComeInKindOrderWithPansAndSendsUnderTheirStrip) {
    const FaderTrack lr{FaderTrack::lr, 0};
    const FaderTrack mono{FaderTrack::mono, 0};
    const FaderTrack matrix{FaderTrack::matrix, 0};
    const FaderTrack mon{FaderTrack::mon, 2};
    const FaderTrack send{FaderTrack::channel, 2, 4};
    const FaderTrack fx{FaderTrack::fx, 0};
    // A kind that none of the named sections claims. It must not vanish from the list, so it ends
    // up in the last section.
    const FaderTrack odd{17, 0};
    const auto sections = FaderSearch::sections({lr, send, matrix, mon, ch1, mono, fx, odd});
    // Sections without entries are left out, so a position in this list is not the section's order
    // number. The last section here is at position 4, while its title below is asked for by order
    // 5.
    ASSERT_EQ(sections.size(), 5u);
    EXPECT_EQ(sections[0].order, 0);
    // A send belongs to the section of its channel, and entries keep the order they were passed
    // in.
    EXPECT_EQ(sections[0].entries, (std::vector{send, ch1}));
    EXPECT_EQ(sections[1].entries, std::vector{fx});
    EXPECT_EQ(sections[2].entries, std::vector{mon});
    EXPECT_EQ(sections[3].entries, std::vector{matrix});
    EXPECT_EQ(sections[4].entries, (std::vector{lr, mono, odd}));
    EXPECT_EQ(FaderSearch::sectionTitle(3), QStringLiteral("MONITORS"));
    estonian();
    EXPECT_EQ(FaderSearch::sectionTitle(5), QStringLiteral("PÕHI"));
    EXPECT_EQ(FaderSearch::sectionTitle(0), QStringLiteral("SISENDID"));
    LanguageFlag::shared().switchTo(false, false);
}

SceneFadeSetup twoScenes() {
    SceneFadeSetup setup;
    setup.file = "show.emo";
    // Channel 1 is the only strip with a level in both scenes, and it changes from -10 to -5.
    // Channels 2 and 3 are each in one scene only, which lets the cases check that strips are
    // gathered over all scenes.
    setup.scenes = {SceneLevels{0, "Intro", {{ch1, -10}, {ch2, -20}}}, SceneLevels{1, "Verse", {{ch1, -5}, {ch3, -20}}}};
    setup.safe = {ch3};
    return setup.cleaned();
}

TEST_F(SceneFadeSheetEdits, FadeTimesAreReadAsTypedAndAnEmptySceneTimeGivesTheDefaultBack) {
    SceneFadeSetup setup = twoScenes();
    // An empty default is a real choice of 0 seconds. An empty scene time, further down, removes
    // the scene's own entry instead.
    EXPECT_EQ(SceneFadeSheet::withDefaultFade(setup, QString())->defaultFade, 0);
    EXPECT_EQ(SceneFadeSheet::withDefaultFade(setup, QStringLiteral("2,5 s"))->defaultFade, 2.5);
    // An empty result tells the caller that the text was refused, so the old setup can stay as it
    // is.
    EXPECT_FALSE(SceneFadeSheet::withDefaultFade(setup, QStringLiteral("soon")));
    setup = *SceneFadeSheet::withSceneFade(setup, QStringLiteral("1,5s"), "Verse");
    EXPECT_EQ(setup.fades.at("Verse"), 1.5);
    // Times outside the range are moved to its ends, 0 and 600 seconds, and not refused.
    EXPECT_EQ(SceneFadeSheet::withSceneFade(setup, QStringLiteral("900"), "Intro")->fades.at("Intro"), 600);
    EXPECT_EQ(SceneFadeSheet::withSceneFade(setup, QStringLiteral("-3"), "Intro")->fades.at("Intro"), 0);
    EXPECT_FALSE(SceneFadeSheet::withSceneFade(setup, QStringLiteral("x"), "Verse"));
    EXPECT_FALSE(SceneFadeSheet::withSceneFade(setup, QStringLiteral("   "), "Verse")->fades.contains("Verse"));
    estonian();
    EXPECT_EQ(SceneFadeSheet::fadeTime(1.5), QStringLiteral("1,5"));
    LanguageFlag::shared().switchTo(false, false);
    EXPECT_EQ(SceneFadeSheet::fadeTime(3), QStringLiteral("3.0"));
}

TEST_F(SceneFadeSheetEdits, ToggledStripsLeaveWhollyAndJoinAtTheEnd) {
    SceneFadeSetup setup = twoScenes();
    setup = SceneFadeSheet::withTracks(setup, {ch1, ch2});
    // The flag tells what the strip is now and not what it should become: true takes it out, false
    // puts it in.
    setup = SceneFadeSheet::toggled(setup, ch1, true);
    EXPECT_EQ(setup.tracks, std::vector{ch2});
    setup = SceneFadeSheet::toggled(setup, ch1, false);
    EXPECT_EQ(SceneFadeSheet::chosenCount(setup), 2u);
    // The strips on offer come from the scenes' levels, so they include channel 3, which is safe
    // and not chosen.
    EXPECT_EQ(SceneFadeSheet::strips(setup), (std::vector{ch1, ch2, ch3}));
    EXPECT_TRUE(SceneFadeSheet::withEnabled(setup, true).enabled);
}

TEST_F(SceneFadeSheetEdits, MissingScenesAreTheConsolesNamedScenesTheFileLacksInIndexOrder) {
    const SceneFadeSetup setup = twoScenes();
    // Scenes are compared by name, so "Intro" counts as present although its index differs from
    // the file's. The unnamed scene is skipped, and the second "Outro" is listed again.
    const std::map<int, std::string> console{{3, "Outro"}, {1, "Intro"}, {2, ""}, {4, "Bridge"}, {5, "Outro"}};
    EXPECT_EQ(SceneFadeSheet::missingSceneNames(console, setup), (std::vector<std::string>{"Outro", "Bridge", "Outro"}));
    // With no scene list from the console, or no file read, there is nothing to compare, and no
    // scene is reported as missing.
    EXPECT_TRUE(SceneFadeSheet::missingSceneNames(std::nullopt, setup).empty());
    EXPECT_TRUE(SceneFadeSheet::missingSceneNames(console, SceneFadeSetup{}).empty());
    const std::vector<std::string> eight{"a", "b", "c", "d", "e", "f", "g", "h"};
    // Only the first six names are shown, and nothing in the line tells that "g" and "h" were left
    // out.
    EXPECT_EQ(SceneFadeSheet::missingLine(eight),
              QStringLiteral("Not in the file (read it again after saving the session): a, b, c, d, e, f"));
}

TEST_F(SceneFadeSheetEdits, TheFileLineNamesTheFileAndCountsTheScenes) {
    EXPECT_FALSE(SceneFadeSheet::fileLine(SceneFadeSetup{}));
    const QString line = *SceneFadeSheet::fileLine(twoScenes());
    EXPECT_TRUE(line.startsWith(QStringLiteral("show.emo  \u00B7  "))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral("  \u00B7  2 scenes"))) << line.toStdString();
}

}  // namespace
}  // namespace tickwell
