/*
 * Builds the timeline's context menus as lists of entries and checks their wording, order and
 * effects on a real controller. An entry carries its text, kind, flags and possibly nested
 * entries; choosing one puts the list into a real menu, triggers the matching action and lets
 * queued events run, after which the tests read state, selection and undo count. Questions to the
 * user go to a scripted list of answers that also records each alert. Menus are snapshots of the
 * moment they were built, so a test asks for a new one after changing the state. Some tests call
 * the row actions directly to reach cases without going through a menu.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>

#include "TimelineCommandTesting.hpp"
#include "faders/AutoRanges.hpp"
#include "faders/MuteTimeline.hpp"
#include "views/timeline/menus/TimelineMenu.hpp"
#include "views/timeline/menus/TimelineMenus.hpp"
#include "views/timeline/menus/WaveStartPopup.hpp"
#include "waves/LevelShape.hpp"

namespace tickwell {
namespace {

using testkit::button;
using testkit::ch1;
using testkit::ch2;
using testkit::ch3;
using testkit::muteAt;
using testkit::pan1;
using testkit::pointAt;
using testkit::send1;

// Flattens one level of a menu into texts that can be compared as a list. Dividers become a dash
// so that their place is checked too; nested entries are left out and need a call of their own.
QStringList texts(const std::vector<MenuEntry>& entries) {
    QStringList list;
    for (const MenuEntry& entry : entries)
        list << (entry.kind == MenuEntry::Kind::divider ? QStringLiteral("—") : entry.text);
    return list;
}

// Returns a reference into the list it was given. With a freshly built menu as the argument, the
// result lives until the end of the full expression, so use it there or keep the list in a
// variable first.
const MenuEntry& entry(const std::vector<MenuEntry>& entries, const QString& text) {
    for (const MenuEntry& e : entries) {
        if (e.text == text) return e;
    }
    // Throwing ends the test with the missing text in the message, since there is no entry to
    // refer to.
    throw std::logic_error("no entry " + text.toStdString());
}

// A flat level shape on ch1 with ten values a second: take(100, 40) holds 400 values and reaches
// from 100 to 140 s.
LevelTake take(double start, double seconds) {
    LevelTake level;
    level.id = UUID::random();
    level.start = start;
    level.rate = 10;
    level.tracks = {ch1};
    level.data = {LevelBytes(std::vector<std::uint8_t>(static_cast<std::size_t>(seconds * 10), 100))};
    return level;
}

AudioWave wave(const std::string& name, std::optional<FaderTrack> lane, double start = 10) {
    AudioWave made;
    made.id = UUID::random();
    made.name = name;
    // The take supplies the id and the start; its track, rate and data are replaced below, so the
    // one second asked for here does not set the wave's length.
    made.take = take(start, 1);
    made.take.tracks = {AudioWave::track};
    made.take.rate = AudioWave::rate;
    made.take.data = {LevelBytes(std::vector<std::uint8_t>(50, 100))};
    // With nullopt the wave belongs to no lane and is a row of its own.
    made.lane = lane;
    return made;
}

struct TimelineMenusOnAShow : testkit::TimelineTest {
    void make() { made(); }
    // Chooses the entry through a real menu, as the engineer does.
    void choose(const std::vector<MenuEntry>& entries, const QString& text) {
        // Only the top level of the list is searched. To choose from a submenu, pass the nested
        // entries of its parent.
        TimelineMenu menu(entries);
        for (QAction* action : menu.actions()) {
            if (action->text() == text) {
                action->trigger();
                // Work that the action has queued runs now, while the menu still exists, so
                // callers can check the result on the next line.
                testkit::drainEvents();
                return;
            }
        }
        // FAIL needs a function returning void, and it leaves just this helper; the calling test
        // carries on.
        FAIL() << "no entry " << text.toStdString();
    }
};

TEST_F(TimelineMenusOnAShow, LanesMenuShowsOnlyWhatCanAct) {
    make();
    // Nothing selected, nothing under the click and no waves: the menu has no entries at all, not
    // even disabled ones.
    EXPECT_TRUE(menus().pointsMenu({}).empty());

    const FaderPoint a = pointAt(ch1, 1);
    const FaderPoint b = pointAt(ch2, 1.5);
    const FaderPoint c = pointAt(ch2, 2);
    controller->faderAutomation().setFaderPoints({a, b, c});
    state().selection.selectedDots = {a.id};
    EXPECT_EQ(texts(menus().pointsMenu({})), (QStringList{"Copy points (Ctrl+C)", "Delete point"}));
    // An area belongs to one strip, so two points on different strips can be copied and deleted
    // but not turned into an area.
    state().selection.selectedDots = {a.id, b.id};  // one point on each of two strips
    EXPECT_EQ(texts(menus().pointsMenu({})), (QStringList{"Copy points (Ctrl+C)", "Delete 2 points"}));
    state().selection.selectedDots = {b.id, c.id};
    // A clip that holds a whole row is not offered for pasting at the cursor. Once the flag is
    // cleared below, the same clip is.
    state().cursor.clip = Clip{.items = {}, .span = 0, .whole = true};
    EXPECT_EQ(texts(menus().pointsMenu({})),
              (QStringList{"Make automation area", "Copy points (Ctrl+C)", "Delete 2 points"}));
    state().cursor.clip->whole = false;
    EXPECT_EQ(texts(menus().pointsMenu({})), (QStringList{"Make automation area", "Copy points (Ctrl+C)",
                                                          "Paste at the cursor (Ctrl+V)", "Delete 2 points"}));
    EXPECT_TRUE(entry(menus().pointsMenu({}), "Delete 2 points").destructive);

    // Clears what earlier steps set up, so that the entries that follow come from the waves alone.
    state().selection.selectedDots.clear();
    state().cursor.clip.reset();
    controller->wavesAndLevels().setLevelTakes({take(100, 40)});
    EXPECT_EQ(texts(menus().pointsMenu({})),
              (QStringList{"Waveform zoom", "Delete shape in view", "Delete all shape…"}));
    // The level shape goes before the input waveform arrives, so each kind of shape shows its own
    // entries without the other's.
    controller->wavesAndLevels().setLevelTakes({});
    controller->wavesAndLevels().setInputTakes({take(100, 40)});
    controller->wavesAndLevels().setAudioWaves({wave("a.wav", std::nullopt)});
    // Provides the time the audio files would be moved to, which their entry names.
    state().cursor.editCursor = 50;
    EXPECT_EQ(texts(menus().pointsMenu({})),
              (QStringList{"Waveform zoom", "Audio files to the cursor (together)", "Delete input waveform in view"}));

    // Texts are chosen while a menu is being built, so the switch shows in the next menu without
    // any other refresh.
    LanguageFlag::shared().switchTo(true, false);
    EXPECT_EQ(texts(menus().pointsMenu({})),
              (QStringList{"Waveformi suurendus", "Helifailid kursorile (koos)", "Kustuta nähtav waveform"}));
}

// The menus as they open, in both languages: destructive entries are drawn in red, the others in
// the text colour, under the program's style sheet.
TEST_F(TimelineMenusOnAShow, PicturesOfTheMenusWithDestructiveEntriesInRed) {
    make();
    const FaderPoint a = pointAt(ch1, 1);
    const FaderPoint b = pointAt(ch2, 1.5);
    controller->faderAutomation().setFaderPoints({a, b, pointAt(ch3, 1)});
    for (const bool estonian : {false, true}) {
        LanguageFlag::shared().switchTo(estonian, false);
        const QString language = estonian ? QStringLiteral("et") : QStringLiteral("en");
        state().selection.selectedDots = {a.id, b.id};
        state().selection.selectedLanes.clear();
        // Both lists are built after the language switch, and ch3 is not selected, so the second
        // one is the menu of a single row.
        const std::pair<const char*, std::vector<MenuEntry>> shown[] = {{"points", menus().pointsMenu({})},
                                                                        {"row", menus().rowMenu(ch3)}};
        for (const auto& [name, entries] : shown) {
            TimelineMenu menu(entries);
            // popup returns at once, whereas exec would wait for a choice; the events drained next
            // let the menu appear before its picture is taken.
            menu.popup(QPoint(40, 40));
            testkit::drainEvents();
            const QImage picture = testkit::grabbed(menu);
            picture.save(QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-menu-%1-%2.png").arg(QLatin1String(name), language));
            for (QAction* action : menu.actions()) {
                // Separators have no text to measure, and submenu titles are left out of the
                // colour check.
                if (action->isSeparator() || action->menu()) continue;
                const bool destructive = entry(entries, action->text()).destructive;
                SCOPED_TRACE(action->text().toStdString());
                const QColor ink = testkit::ink(picture, menu.actionGeometry(action), Palette::panel);
                // Works in both directions: a destructive entry must be within 40 of the red, and
                // an ordinary entry must not be.
                EXPECT_EQ(testkit::distance(ink, Palette::red) < 40, destructive) << ink.name().toStdString();
            }
            menu.close();
        }
    }
}

TEST_F(TimelineMenusOnAShow, SpansUnderTheClickComeFirstInTheirWording) {
    make();
    // One target for each wording. On a send a mute is called OFF, on a channel mute; the last
    // flag of an area separates mute areas from automation areas. The entries come in the order of
    // the targets.
    const std::vector<HoverTarget> targets{HoverMute{send1, 5, std::nullopt}, HoverArea{send1, 0, 10, true},
                                           HoverMute{ch1, 5, 8}, HoverArea{ch1, 0, 10, true},
                                           HoverArea{pan1, 0, 10, false}};
    const std::vector<MenuEntry> menu = menus().pointsMenu(targets);
    EXPECT_EQ(texts(menu), (QStringList{"Delete OFF", "Delete OFF area", "Delete mute", "Delete mute area",
                                        "Delete automation area"}));
    EXPECT_TRUE(std::all_of(menu.begin(), menu.end(), [](const MenuEntry& e) { return e.destructive; }));
    LanguageFlag::shared().switchTo(true, false);
    EXPECT_EQ(texts(menus().pointsMenu(targets)), (QStringList{"Kustuta OFF", "Kustuta OFF ala", "Kustuta mute",
                                                               "Kustuta mute'i ala", "Kustuta automaatika ala"}));
}

TEST_F(TimelineMenusOnAShow, WaveZoomMarksTheOneFactorInUse) {
    make();
    controller->wavesAndLevels().setLevelTakes({take(100, 10)});
    // Builds the menu anew on each call, because the tick is part of the text and is fixed when
    // the menu is built.
    const auto zoomTitles = [&] { return texts(entry(menus().pointsMenu({}), "Waveform zoom").entries); };
    EXPECT_EQ(zoomTitles(), (QStringList{"✓ ×1", "×2", "×4", "×8"}));
    choose(entry(menus().pointsMenu({}), "Waveform zoom").entries, "×4");
    EXPECT_EQ(settings().waveGain(), 4);
    EXPECT_EQ(zoomTitles(), (QStringList{"×1", "×2", "✓ ×4", "×8"}));
    // The zoom is kept in the settings and not in the show, so it takes no undo step.
    EXPECT_EQ(undoSteps(), 0u);
    // A factor that is not on offer ticks nothing, rather than the nearest one.
    settings().setWaveGain(3);
    EXPECT_EQ(zoomTitles(), (QStringList{"×1", "×2", "×4", "×8"}));
}

TEST_F(TimelineMenusOnAShow, DeletingSpansUnmutesAndCutsAreas) {
    make();
    // The mute starts at 5 and has no end, which is why the hover target below has no end either.
    controller->faderAutomation().setMuteCues({muteAt(send1, 5, true)});
    FaderSetup setup;
    setup.autoRanges = AutoRanges::set({}, ch1, 0, 10, true, 25, false);
    controller->faderAutomation().setFaderSetup(setup);
    // This selected span covers the part that is about to be cut. It would no longer match the
    // areas afterwards, so the cut has to drop it.
    state().selection.selectedFree = {{.track = ch1, .from = 0, .to = 10, .mute = false}};

    choose(menus().pointsMenu({HoverMute{send1, 5, std::nullopt}}), "Delete OFF");
    EXPECT_TRUE(MuteTimeline::mutedRanges(controller->automationState().muteCues, send1, 25).empty());
    // Takes 2 to 4 out of the area, although the area itself runs from 0 to 10: the clicked range
    // counts, not the whole area.
    choose(menus().pointsMenu({HoverArea{ch1, 2, 4, false}}), "Delete automation area");
    EXPECT_EQ(AutoRanges::ranges(controller->automationState().faderSetup.autoRanges, ch1, 25, false),
              (std::vector<AutoRanges::Span>{{0, 2}, {4, 10}}));
    EXPECT_TRUE(state().selection.selectedFree.empty());
    // One step for the mute and one for the area; preparing the show through the controller added
    // none.
    EXPECT_EQ(undoSteps(), 2u);
}

TEST_F(TimelineMenusOnAShow, AnAreaFromSelectedPointsOfOneStrip) {
    make();
    const FaderPoint a = pointAt(ch1, 1);
    const FaderPoint b = pointAt(ch1, 1.6);
    controller->faderAutomation().setFaderPoints({a, b});
    state().selection.selectedDots = {a.id, b.id};
    choose(menus().pointsMenu({}), "Make automation area");
    // The area reaches exactly from the first selected point to the last, 1 to 1.6, with no
    // margin.
    EXPECT_EQ(AutoRanges::ranges(controller->automationState().faderSetup.autoRanges, ch1, 25, false),
              (std::vector<AutoRanges::Span>{{1, 1.6}}));
    EXPECT_EQ(state().selection.selectedDots.size(), 2u);
}

TEST_F(TimelineMenusOnAShow, ShapesInViewGoAndTheWholeShapeOnlyWhenConfirmed) {
    make();
    // The shape covers 90 to 140 s and the view 100 to 130 s. Deleting what is in view splits it
    // into 90 to 100 and 130 to 140, stored as two takes.
    controller->wavesAndLevels().setLevelTakes({take(90, 50)});
    state().window.viewStart = 100;
    state().window.span = 30;
    choose(menus().pointsMenu({}), "Delete shape in view");
    const std::vector<LevelTake>& left = controller->levelsState().levelTakes;
    ASSERT_EQ(left.size(), 2u);
    EXPECT_DOUBLE_EQ(left[0].end(), 100);
    EXPECT_DOUBLE_EQ(left[1].start, 130);
    EXPECT_EQ(undoSteps(), 1u);

    // Answers are used up in order, one for each question. The buttons are Delete, then Cancel, so
    // button(1) declines the first question and button(0) accepts the second.
    prompts.answers = {button(1), button(0)};
    choose(menus().pointsMenu({}), "Delete all shape…");
    // Cancelling leaves both pieces in place and takes no undo step.
    EXPECT_EQ(controller->levelsState().levelTakes.size(), 2u);
    EXPECT_EQ(undoSteps(), 1u);
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(prompts.alerts[0].message, "Delete the whole level shape?");
    EXPECT_EQ(prompts.alerts[0].buttons, (std::vector<std::string>{"Delete", "Cancel"}));
    choose(menus().pointsMenu({}), "Delete all shape…");
    EXPECT_TRUE(controller->levelsState().levelTakes.empty());
    EXPECT_EQ(undoSteps(), 2u);
}

TEST_F(TimelineMenusOnAShow, RowMenuActsOnTheSelectionOnlyFromASelectedRow) {
    make();
    controller->faderAutomation().setFaderPoints({pointAt(ch1, 1), pointAt(ch2, 1), pointAt(ch3, 1)});
    // The selection mixes two channels and a send. Deleting counts all three rows, but hiding
    // applies to channels, so that entry speaks of 2.
    state().selection.selectedLanes = {ch1, ch2, send1};
    EXPECT_EQ(texts(menus().rowMenu(ch1)),
              (QStringList{"Delete 3 rows", "Add audio file here…", "—", "Take from LV1 (point at the playhead)",
                           "Copy row automation", "—", "Show mute row", "Show pan row", "Hide 2 channels"}));
    // ch3 is outside the selection, so its menu speaks of one channel and leaves the selected rows
    // alone.
    EXPECT_EQ(texts(menus().rowMenu(ch3)).first(), "Delete channel");
    EXPECT_EQ(texts(menus().rowMenu(ch3)).last(), "Hide channel");
    EXPECT_EQ(texts(menus().rowMenu(pan1)),
              (QStringList{"Delete send", "Add audio file here…", "—", "Take from LV1 (point at the playhead)",
                           "Copy row automation", "—", "Remove send row"}));
    // The first six entries match those of the other send row and are skipped; what differs is the
    // ON/OFF row that this send can show.
    EXPECT_EQ(texts(menus().rowMenu(send1)).mid(6), (QStringList{"Show ON/OFF row", "Remove send row"}));
    // No point was placed on pan1, so there is nothing to copy; the entry stays in the menu but is
    // disabled.
    EXPECT_FALSE(entry(menus().rowMenu(pan1), "Copy row automation").enabled);
    EXPECT_TRUE(entry(menus().rowMenu(ch1), "Delete 3 rows").destructive);

    choose(menus().rowMenu(ch1), "Hide 2 channels");
    // Hidden rows leave the selection, otherwise later commands would act on rows nobody can see.
    // The send was not hidden and stays selected.
    EXPECT_EQ(state().selection.selectedLanes, std::unordered_set<FaderTrack>{send1});
    const std::vector<FaderTrack>& hidden = controller->automationState().faderSetup.hidden;
    EXPECT_EQ(hidden, (std::vector<FaderTrack>{ch1, ch2}));

    LanguageFlag::shared().switchTo(true, false);
    state().selection.selectedLanes = {ch3, ch2};
    EXPECT_EQ(texts(menus().rowMenu(ch3)).first(), "Kustuta 2 rida");
    EXPECT_EQ(texts(menus().rowMenu(ch3)).last(), "Peida 2 kanalit");
}

TEST_F(TimelineMenusOnAShow, RowCopyOffersAPasteOnEveryRow) {
    make();
    const FaderPoint a = pointAt(ch1, 1);
    controller->faderAutomation().setFaderPoints({a, pointAt(ch2, 1), pointAt(ch3, 1)});
    state().selection.selectedDots = {a.id};
    // A clip of points, not of a whole row, so no row may offer to replace its automation with it.
    state().cursor.clip = Clip{.items = {}, .span = 1, .whole = false};
    EXPECT_FALSE(texts(menus().rowMenu(ch2)).contains("Paste row automation here (replaces)"));
    choose(menus().rowMenu(ch1), "Copy row automation");
    ASSERT_TRUE(state().cursor.clip);
    // Copying a row replaces the earlier clip of points, and this flag is what makes the paste
    // entry appear.
    EXPECT_TRUE(state().cursor.clip->whole);
    EXPECT_TRUE(texts(menus().rowMenu(ch2)).contains("Paste row automation here (replaces)"));

    // The set has no order of its own, yet the paste gets ch2 before ch3, so the targets are put
    // in row order first.
    state().selection.selectedLanes = {ch3, ch2};
    choose(menus().rowMenu(ch2), "Paste row automation here (replaces)");
    EXPECT_EQ(pastes, (std::vector<std::optional<FaderTrack>>{ch2, ch3}));
    pastes.clear();
    // The lanes are still selected, but ch1 is not among them, so the paste goes to the clicked
    // row alone.
    choose(menus().rowMenu(ch1), "Paste row automation here (replaces)");
    EXPECT_EQ(pastes, (std::vector<std::optional<FaderTrack>>{ch1}));
}

TEST_F(TimelineMenusOnAShow, RemovingRowsAsksAndCancelChangesNothing) {
    make();
    // Each of the two rows gets automation of its own, a mute on send1 and a point on pan1,
    // because a row without any is removed without a question.
    controller->faderAutomation().setMuteRow(send1, true);
    controller->faderAutomation().setSendRow(pan1, true);
    controller->faderAutomation().setMuteCues({muteAt(send1, 2)});
    controller->faderAutomation().setFaderPoints({pointAt(pan1, 2)});
    state().selection.selectedLanes = {pan1};
    // A copy and not a reference; a reference would follow the changes and the comparison below
    // would always hold.
    const FaderSetup before = controller->automationState().faderSetup;

    prompts.answers = {button(1), button(1)};
    choose(menus().rowMenu(send1), "Remove ON/OFF row");
    // The pan row is removed from the menu of its channel, not from its own.
    choose(menus().rowMenu(ch1), "Remove pan row");
    EXPECT_EQ(controller->automationState().faderSetup, before);
    EXPECT_EQ(undoSteps(), 0u);
    EXPECT_EQ(state().selection.selectedLanes.size(), 1u);
    ASSERT_EQ(prompts.alerts.size(), 2u);
    EXPECT_EQ(prompts.alerts[0].message, "Remove the ON/OFF row of " + controller->faderAutomation().trackLabel(send1) + "?");

    prompts.answers = {button(0), button(0)};
    choose(menus().rowMenu(send1), "Remove ON/OFF row");
    choose(menus().rowMenu(ch1), "Remove pan row");
    const FaderSetup& after = controller->automationState().faderSetup;
    EXPECT_TRUE(std::find(after.muteRows.begin(), after.muteRows.end(), send1) == after.muteRows.end());
    EXPECT_TRUE(std::find(after.shownSends.begin(), after.shownSends.end(), pan1) == after.shownSends.end());
    // pan1 was selected, and removing its row takes it out of the selection.
    EXPECT_TRUE(state().selection.selectedLanes.empty());
    EXPECT_EQ(undoSteps(), 2u);
    // Removing a row changes what is shown, not what is stored: the mute and the point are both
    // still there.
    EXPECT_EQ(controller->automationState().muteCues.size(), 1u);
    EXPECT_EQ(controller->automationState().faderPoints.size(), 1u);

    choose(menus().rowMenu(ch1), "Show pan row");  // nothing to ask when showing
    // Two questions were cancelled and two confirmed, so a total of four means that showing the
    // row asked nothing.
    EXPECT_EQ(prompts.alerts.size(), 4u);
    EXPECT_EQ(undoSteps(), 3u);
}

TEST_F(TimelineMenusOnAShow, SubRowsWithoutAutomationGoWithoutAQuestion) {
    make();
    controller->faderAutomation().setFaderPoints({pointAt(ch1, 1)});
    controller->faderAutomation().setSendRow(send1, true);
    controller->faderAutomation().setMuteRow(ch1, true);
    controller->faderAutomation().setMuteCues({muteAt(send1, 2)});  // a send's mute changes do not hold back the channel's row
    // send1 stays selected until its own row is removed at the end, which must clear it.
    state().selection.selectedLanes = {send1};
    menus().rowActions().toggleMuteRow(ch1, true);
    // This track has no automation, so its removal asks nothing, but it still takes an undo step
    // like the others.
    menus().rowActions().removeSendRow(FaderTrack{FaderTrack::channel, 0, 5});
    EXPECT_TRUE(prompts.alerts.empty());
    EXPECT_EQ(undoSteps(), 2u);
    const FaderSetup& setup = controller->automationState().faderSetup;
    EXPECT_TRUE(std::find(setup.muteRows.begin(), setup.muteRows.end(), ch1) == setup.muteRows.end());
    prompts.answers = {button(0)};
    // send1 has no points, but it does have a mute, and that alone is enough to bring up the
    // question.
    menus().rowActions().removeSendRow(send1);  // its mute changes ask first
    EXPECT_EQ(prompts.alerts.size(), 1u);
    EXPECT_TRUE(state().selection.selectedLanes.empty());
    EXPECT_EQ(undoSteps(), 3u);
}

TEST_F(TimelineMenusOnAShow, LaneWavesHaveTheirOwnSubmenus) {
    make();
    // A start before zero, used below to see how the start time is written.
    const AudioWave first = wave("kick.wav", ch1, -3);
    const AudioWave elsewhere = wave("other.wav", ch2);
    const AudioWave second = wave("snare.wav", ch1, 20);
    controller->wavesAndLevels().setAudioWaves({first, elsewhere, second});
    const std::vector<MenuEntry> menu = menus().rowMenu(ch1);
    // Only the waves of the clicked lane are listed, in stored order; other.wav lies on ch2 and is
    // missing here.
    EXPECT_EQ(texts(menu).mid(0, 5),
              (QStringList{"Delete channel", "Add audio file here…", "kick.wav", "snare.wav", "—"}));
    EXPECT_EQ(texts(entry(menu, "kick.wav").entries),
              (QStringList{"Start time…", "Move start to the cursor", "Show as a row above", "Remove"}));

    choose(entry(menu, "kick.wav").entries, "Start time…");
    EXPECT_EQ(state().waves.edit, first.id);
    // The wave starts at -3 s, which a time code cannot express, so the field opens at zero.
    EXPECT_EQ(state().waves.startText, "00:00:00:00");
    // The field belongs to the lane that holds the edited wave, so other rows must not show it.
    EXPECT_TRUE(menus().waveStartEditorShown(ch1));
    EXPECT_FALSE(menus().waveStartEditorShown(ch2));

    state().cursor.editCursor = 30;
    choose(entry(menus().rowMenu(ch1), "snare.wav").entries, "Move start to the cursor");
    choose(entry(menus().rowMenu(ch1), "snare.wav").entries, "Show as a row above");
    const std::vector<AudioWave>& waves = controller->levelsState().audioWaves;
    // Moving a wave leaves its place in the list alone, so snare.wav is still the third one.
    EXPECT_DOUBLE_EQ(waves[2].take.start, 30);
    // Shown as a row above, the wave no longer belongs to a lane.
    EXPECT_EQ(waves[2].lane, std::nullopt);
    choose(entry(menus().rowMenu(ch2), "other.wav").entries, "Remove");
    EXPECT_EQ(controller->levelsState().audioWaves.size(), 2u);
    // Move, show as a row and remove take one step each; opening the start time field took none.
    EXPECT_EQ(undoSteps(), 3u);
}

TEST_F(TimelineMenusOnAShow, TheWaveStartFieldOpensBesideItsRowAndCloses) {
    make();
    const AudioWave onLane = wave("kick.wav", ch1, 12);
    controller->wavesAndLevels().setAudioWaves({onLane});
    // Starts the edit in the state alone. The popup appears later, when a row asks for it.
    menus().rowActions().editWaveStart(onLane.id);
    EXPECT_EQ(state().waves.startText, "00:00:12:00");
    QWidget row;
    row.resize(300, 40);
    row.show();
    // The edited wave is on ch1, so a request from the ch2 row opens nothing.
    menus().showWaveStartEditor(row, ch2);
    EXPECT_EQ(menus().waveStartPopup(), nullptr);
    menus().showWaveStartEditor(row, ch1);
    ASSERT_NE(menus().waveStartPopup(), nullptr);
    menus().waveStartPopup()->field()->setText("00:00:20:00");
    // The state follows the field as its text changes, before anything is committed.
    EXPECT_EQ(state().waves.startText, "00:00:20:00");
    QTest::keyClick(menus().waveStartPopup()->field(), Qt::Key_Return);
    EXPECT_EQ(waveCommits, 1);
    ASSERT_NE(menus().waveStartPopup(), nullptr);  // the commit left the field open
    menus().waveStartPopup()->close();
    // The popup's closing is finished through the event loop; only then is the edit seen as ended.
    testkit::drainEvents();
    EXPECT_EQ(state().waves.edit, std::nullopt);
}

TEST_F(TimelineMenusOnAShow, TakeFromTheConsoleUsesTheEditCursorWithoutTimeCode) {
    make();
    state().cursor.editCursor = 42;
    // The view starts well after the edit cursor at 42 s, so the two cannot be mistaken for each
    // other.
    state().window.viewStart = 100;
    menus().rowActions().takeFromConsole(false, ch1);
    // The undo step is there as soon as the call returns, before the wait for the console has
    // ended.
    EXPECT_EQ(undoSteps(), 1u);
    // No console answers: the strip is named as one without a value; no point was added.
    ASSERT_TRUE(testkit::spinUntil([&] { return controller->faderEngineState().faderNotice.has_value(); },
                                   std::chrono::seconds(5)));
    // The notice names the strip by the same label the controller gives it, so a renamed strip
    // would still match.
    EXPECT_EQ(*controller->faderEngineState().faderNotice, "No value from LV1 for: " + controller->faderAutomation().trackLabel(ch1));
    EXPECT_TRUE(controller->automationState().faderPoints.empty());
}

}  // namespace
}  // namespace tickwell
