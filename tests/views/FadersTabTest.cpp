/*
 * Drives the faders tab and its scene fade sheet as a user would, with real clicks and keys in a
 * window over the real controller, and checks both the stored state and what the widgets then
 * show. A case first fills the store or environment, then calls started() to get a controller, and
 * only then builds the tab. Changes reach the widgets through the event loop, so the helpers drain
 * it after each action before anything is compared. File panels and beeps go through the fixture's
 * prompts, where answers are queued beforehand and beeps are counted. Some cases also save
 * pictures of the window in both languages, and those that loop over languages take the window
 * down before the controller in every round.
 */
#include <gtest/gtest.h>

#include <QFrame>
#include <QPointer>
#include <fstream>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <memory>

#include "EmoFile.hpp"
#include "FakeConsole.hpp"
#include "KeyTyping.hpp"
#include "ScopedEnv.hpp"
#include "TabTextsTesting.hpp"
#include "WindowTesting.hpp"
#include "faders/PanLaw.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/CommitField.hpp"
#include "views/common/ElidedLabel.hpp"
#include "views/common/FastClockText.hpp"
#include "views/common/StatusLine.hpp"
#include "views/common/TabButton.hpp"
#include "views/faders/AutoOfferBar.hpp"
#include "views/faders/AutomationCard.hpp"
#include "views/faders/FaderChoiceButton.hpp"
#include "views/faders/FaderChoiceList.hpp"
#include "views/faders/FaderClockCard.hpp"
#include "views/faders/FaderIcon.hpp"
#include "views/faders/FaderModeButton.hpp"
#include "views/faders/FaderMovesPanel.hpp"
#include "views/faders/FaderRow.hpp"
#include "views/faders/FadersTab.hpp"
#include "views/common/LazyRows.hpp"
#include "views/faders/PointTable.hpp"
#include "views/faders/SceneFadeButton.hpp"
#include "views/faders/SceneFadeRow.hpp"
#include "views/faders/SceneFadeStrips.hpp"
#include "views/faders/SceneFadeView.hpp"
#include "views/timeline/FaderTimelineView.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/window/ContentView.hpp"
#include "views/window/MainWindow.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using Phase = FaderLink::Phase;

const FaderTrack ch1{FaderTrack::channel, 0};
const FaderTrack ch2{FaderTrack::channel, 1};
const FaderTrack ch3{FaderTrack::channel, 2};

// The ending of the picture file names, so both languages' pictures can lie side by side.
QString language(bool estonian) { return estonian ? QStringLiteral("et") : QStringLiteral("en"); }

// The Faders tab in a window over the real Controller; the demonstration's fader automation
// (TB_FADER_DEMO) gives it points, mute changes and one offered area.
struct FadersTabInAWindow : testkit::WindowTest {
    // Set when the fixture is made, so it is in place before any case calls started().
    testkit::ScopedEnv faderDemo{"TB_FADER_DEMO", std::string("1")};
    std::unique_ptr<testkit::Host> host;
    // Stays null until opened() runs. Cases that build a ContentView or a bare list themselves
    // must not use the helpers below that go through it.
    FadersTab* tab = nullptr;

    ~FadersTabInAWindow() override {
        // The window goes first, so none of its widgets is alive when the language is put back to
        // English.
        host.reset();
        LanguageFlag::shared().switchTo(false, false);
    }

    FadersTab& opened(bool table, QSize size = {1100, 760}) {
        // The choice between table and timeline is stored before the tab is built, so the tab
        // comes up in the wanted view. This needs a controller, so started() must have run.
        controller->faderAutomation().setFaderShowTable(table);
        tab = new FadersTab(*controller);
        host = std::make_unique<testkit::Host>(tab);
        // An ASSERT cannot be used in a function that returns a value, so a window that fails to
        // open is recorded and the case goes on.
        EXPECT_TRUE(host->open(size));
        testkit::drainEvents();
        return *tab;
    }
    // The panel has a table only while the table is shown. Call this after opened(true) or after a
    // click on the table button.
    PointTable& table() { return *tab->movesPanel().table(); }
    FaderRow& row(std::size_t index) {
        // The index is the point's place in the model, and the row is then looked up by the
        // point's id. The order of the rows on screen therefore does not matter.
        FaderRow* made = table().row(controller->automationState().faderPoints.at(index).id);
        EXPECT_NE(made, nullptr);
        return *made;
    }

    static void click(QWidget& widget) {
        QTest::mouseClick(&widget, Qt::LeftButton);
        testkit::drainEvents();
    }
    // Types into a field after selecting what it holds, then leaves it with Tab.
    static void tabOut(QLineEdit& field, const QString& keys) {
        // Focus is set and its events are handled before the text is selected, so nothing that
        // happens on focus can undo the selection. The typed keys then replace the old text.
        field.setFocus(Qt::OtherFocusReason);
        testkit::drainEvents();
        field.selectAll();
        // Typing an empty string sends no key at all, so the selected text has to be erased by
        // hand. Otherwise the field would be left with its old value.
        if (keys.isEmpty()) QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, keys);
        QTest::keyClick(&field, Qt::Key_Tab);
        testkit::drainEvents();
    }
    // Types into a field after selecting what it holds, then presses Return.
    static void enter(QLineEdit& field, const QString& keys) {
        field.setFocus(Qt::OtherFocusReason);
        testkit::drainEvents();
        field.selectAll();
        if (keys.isEmpty()) QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, keys);
        // Return commits without moving the focus, unlike Tab, which is why the focus is cleared
        // separately below.
        QTest::keyClick(&field, Qt::Key_Return);
        testkit::drainEvents();
        // The user moves on: the field shows what the model holds.
        field.clearFocus();
        testkit::drainEvents();
    }
};

TEST_F(FadersTabInAWindow, ModeButtonsReachTheConsoleAndTheStatusLineFollowsTheLink) {
    testkit::FakeConsole fake;
    // The choice is stored before the controller starts, and the console itself is announced
    // afterwards. Without a stored choice the status would ask for a console instead of following
    // the link, as the next case shows.
    store.set("lv1ConsoleID", std::string("fake-lv1"));
    started(false);
    controller->scenes().updateConsoles({fake.console()});
    AutomationCard& card = opened(true).automationCard();
    EXPECT_FALSE(card.status().isVisible());
    EXPECT_EQ(card.border(), Palette::line);
    EXPECT_TRUE(card.offButton().isOn());

    click(card.onButton());
    EXPECT_EQ(controller->automationState().faderMode, FaderMode::on);
    // Two waits are needed, because the fake console can see the connection before the controller
    // has reported its link as connected. Draining afterwards brings the new phase to the card.
    ASSERT_TRUE(fake.waitForConnections(1));
    ASSERT_TRUE(testkit::spinUntil([&] { return controller->consoleValuesState().faderPhase == Phase::connected; }));
    testkit::drainEvents();
    EXPECT_EQ(card.status().status(), (StatusPair{QStringLiteral("Automation on"), Palette::amber}));
    EXPECT_TRUE(card.onButton().isOn());
    EXPECT_EQ(card.border(), Palette::amber);
    EXPECT_TRUE(card.help().text().startsWith(QStringLiteral("On: rows with R play")));

    click(card.offButton());
    EXPECT_EQ(controller->automationState().faderMode, FaderMode::off);
    // The link closes in its own time after the mode has changed, so the phase is waited for and
    // not read at once.
    EXPECT_TRUE(testkit::spinUntil([&] { return controller->consoleValuesState().faderPhase == Phase::off; }));
    testkit::drainEvents();  // the change reaches the card in the event loop's next turn
    EXPECT_FALSE(card.status().isVisible());
    EXPECT_TRUE(card.help().text().startsWith(QStringLiteral("Off:")));
}

TEST_F(FadersTabInAWindow, WithoutAConsoleChoiceTheStatusAsksForOneOutsideTheDemonstration) {
    // With false the controller runs outside the demonstration, where a missing console choice
    // matters. In the demonstration the same status line would skip that rule.
    started(false);
    AutomationCard& card = opened(true).automationCard();
    click(card.onButton());
    EXPECT_EQ(card.status().status(), (StatusPair{QStringLiteral("Choose LV1 console on the Scenes tab"), Palette::amber}));
}

TEST_F(FadersTabInAWindow, TouchAndLatchAndThePauseGroupAreStored) {
    started(true);
    AutomationCard& card = opened(true).automationCard();
    // Touch and Latch are two buttons over one stored flag, so turning one on turns the other off.
    click(card.latchButton());
    EXPECT_TRUE(controller->automationState().faderSetup.latch);
    EXPECT_TRUE(card.latchButton().isOn());
    EXPECT_FALSE(card.touchButton().isOn());
    click(card.touchButton());
    EXPECT_FALSE(controller->automationState().faderSetup.latch);

    EXPECT_EQ(card.pauseMenu().text(), QStringLiteral("Pause: off"));
    card.choosePauseGroup(3);
    EXPECT_EQ(controller->faderAutomation().faderPauseGroup(), 3);
    EXPECT_EQ(card.pauseMenu().text(), QStringLiteral("Pause: Mute Group 3"));
    // The menu is not opened on screen here, so its signal is sent by hand. The entries are read
    // only after it, as a user who opens the menu would find them.
    Q_EMIT card.pauseMenu().menu()->aboutToShow();
    const QList<QAction*> actions = card.pauseMenu().menu()->actions();
    ASSERT_EQ(actions.size(), 10);  // Off, the divider and eight groups
    EXPECT_TRUE(actions[1]->isSeparator());
    // The divider takes position 1, so a group stands at its number plus one: group 3 is action 4.
    EXPECT_EQ(actions[4]->text(), QStringLiteral("\u2713 Mute Group 3"));
    actions[0]->trigger();
    testkit::drainEvents();
    EXPECT_EQ(controller->faderAutomation().faderPauseGroup(), 0);
    EXPECT_EQ(card.pauseMenu().text(), QStringLiteral("Pause: off"));
}

TEST_F(FadersTabInAWindow, StopIsDeadWhileOffAndTurnsAutomationOffKeepingTheTakeovers) {
    started(true);
    FadersTab& page = opened(true);
    QPushButton& stop = page.clockCard().stopButton();
    EXPECT_FALSE(stop.isEnabled());
    EXPECT_TRUE(stop.isVisible()) << "it keeps its place";
    // A click on a disabled button does nothing, and the mode must still be off afterwards.
    click(stop);
    EXPECT_EQ(controller->automationState().faderMode, FaderMode::off);

    click(page.automationCard().onButton());
    EXPECT_TRUE(stop.isEnabled());
    // No fader is moved by hand in this case, so the takeover is reported straight to the
    // automation.
    controller->faderAutomation().noteTakeover(ch1);
    testkit::drainEvents();
    EXPECT_EQ(page.automationCard().takeovers().text(), QStringLiteral("Taken over by hand: Ch 1"));
    // STOP and the Off button both end in the same mode. They differ in the takeovers: STOP keeps
    // the list readable, and Off empties it.
    click(stop);
    EXPECT_EQ(controller->automationState().faderMode, FaderMode::off);
    EXPECT_FALSE(stop.isEnabled());
    EXPECT_EQ(controller->faderEngineState().faderTakeovers.size(), 1u) << "STOP leaves what happened on screen";
    EXPECT_TRUE(page.automationCard().takeovers().isVisible());

    click(page.automationCard().onButton());
    click(page.automationCard().offButton());
    EXPECT_TRUE(controller->faderEngineState().faderTakeovers.empty()) << "the Off button clears them";
}

TEST_F(FadersTabInAWindow, TheTableAndTheTimelineSwitchAndTheChoiceIsStored) {
    started(true);
    FaderMovesPanel& panel = opened(false).movesPanel();
    // The panel gives out only the view that is shown, so one of the two pointers is null at any
    // time. The point count and the button for adding a point belong to the table and are empty or
    // hidden here.
    EXPECT_EQ(panel.table(), nullptr);
    EXPECT_NE(panel.timeline(), nullptr);
    EXPECT_EQ(panel.pointCount().text(), QString());
    EXPECT_FALSE(panel.addPointButton().isVisible());
    click(panel.tableButton());
    EXPECT_TRUE(controller->faderAutomation().faderShowTable());
    ASSERT_NE(panel.table(), nullptr);
    EXPECT_EQ(panel.pointCount().text(), QStringLiteral("8 points"));
    EXPECT_TRUE(panel.addPointButton().isVisible());
    click(panel.addPointButton());
    EXPECT_EQ(panel.pointCount().text(), QStringLiteral("9 points"));

    EXPECT_TRUE(panel.deleteAllButton().isEnabled());
    controller->faderAutomation().setFaderPoints({});
    testkit::drainEvents();
    EXPECT_EQ(panel.pointCount().text(), QStringLiteral("0 points"));
    EXPECT_TRUE(panel.table()->emptyText().isVisible());
    // The button covers points and mute changes together, so it stays alive until both lists are
    // empty.
    EXPECT_TRUE(panel.deleteAllButton().isEnabled()) << "mute changes are left";
    controller->faderAutomation().setMuteCues({});
    testkit::drainEvents();
    EXPECT_FALSE(panel.deleteAllButton().isEnabled());
}

TEST_F(FadersTabInAWindow, APointRowCommitsItsTimeAndLevelAndRefusesWhatIsNoValue) {
    started(true);
    opened(true);
    // The id is kept because a new time can give the point another place in the list, and an index
    // would then name a different point.
    const UUID id = controller->automationState().faderPoints.at(0).id;
    // The digits are taken in pairs as hours, minutes, seconds and frames, so 01000100 becomes
    // 01:00:01:00.
    enter(row(0).timeField(), QStringLiteral("01000100"));
    const auto point = [&] {
        for (const FaderPoint& p : controller->automationState().faderPoints) {
            if (p.id == id) return p;
        }
        // Stands for a point that is gone, so that a time comparison fails with a message instead
        // of the case crashing.
        return FaderPoint{};
    };
    EXPECT_EQ(point().tc, (Timecode{1, 0, 1, 0}));
    // Looked up again by id after the edit, since the first row may now belong to another point.
    FaderRow& edited = *table().row(id);
    EXPECT_EQ(edited.timeField().text(), QStringLiteral("01:00:01:00"));

    enter(edited.levelField(), QStringLiteral("-6"));
    EXPECT_EQ(point().level, -6);
    // "off" is stored as the number -144, and the field shows that number as minus infinity.
    enter(edited.levelField(), QStringLiteral("off"));
    EXPECT_EQ(point().level, -144);
    EXPECT_EQ(edited.levelField().text(), QStringLiteral("\u2212\u221E"));

    const int beeps = prompts.beeps;
    // Hour 25 is outside the day. A refused text beeps once, marks the field and leaves the stored
    // time alone.
    enter(edited.timeField(), QStringLiteral("25000000"));
    EXPECT_EQ(prompts.beeps, beeps + 1);
    EXPECT_TRUE(edited.timeField().isBad());
    EXPECT_EQ(point().tc, (Timecode{1, 0, 1, 0}));
    enter(edited.levelField(), QStringLiteral("loud"));
    // Counted from the same starting number as the refusal above, so 2 means that each refusal
    // beeped exactly once.
    EXPECT_EQ(prompts.beeps, beeps + 2);
    EXPECT_EQ(point().level, -144);
}

TEST_F(FadersTabInAWindow, APointRowTakesATimeTypedIntoItsClearedTimeField) {
    started(true);
    const FaderPoint point(UUID::random(), {1, 0, 25, 0}, ch1, -6);
    opened(true);
    const auto stored = [&]() -> std::optional<Timecode> {
        // Gives no value when the point is missing, so a lost point cannot be mistaken for one at
        // time zero.
        for (const FaderPoint& p : controller->automationState().faderPoints) {
            if (p.id == point.id) return p.tc;
        }
        return std::nullopt;
    };
    testkit::typeIntoClearedField(
        [&]() -> QLineEdit& {
            // Each call puts the lone point back with its first time and hands out the field of
            // the row as it is then, so no attempt starts from what an earlier one typed.
            controller->faderAutomation().setFaderPoints({point});
            testkit::drainEvents();
            return table().row(point.id)->timeField();
        },
        stored);
}

TEST_F(FadersTabInAWindow, APanRowShowsAndTakesPanTexts) {
    started(true);
    const FaderTrack pan = FaderTrack::pan(ch1);
    const UUID id = UUID::random();
    // A pan is stored in the same level field as a volume, as the number that PanLaw::parse()
    // makes of the text. The point is set before the tab opens, so its row is there from the
    // start.
    controller->faderAutomation().setFaderPoints({FaderPoint(id, Timecode{1, 0, 0, 0}, pan, *PanLaw::parse("L 50"))});
    opened(true);
    FaderRow& panRow = row(0);
    // The expected text is made by the same parse and text functions, so this checks that the row
    // uses the pan's wording and not a level in dB.
    EXPECT_EQ(panRow.levelField().text(), QString::fromStdString(PanLaw::text(*PanLaw::parse("L 50"))));
    EXPECT_TRUE(panRow.levelField().toolTip().startsWith(QStringLiteral("Level in dB")));
    enter(panRow.levelField(), QStringLiteral("C"));
    EXPECT_EQ(controller->automationState().faderPoints.at(0).level, *PanLaw::parse("C"));
    EXPECT_EQ(panRow.levelField().text(), QStringLiteral("C"));

    click(panRow.deleteButton());
    EXPECT_TRUE(controller->automationState().faderPoints.empty());
}

TEST_F(FadersTabInAWindow, ThePickerFindsStripsByEveryWordAndChoosingMovesThePoint) {
    started(true);
    opened(true);
    FaderChoiceButton& button = row(0).stripButton();
    click(button);
    ASSERT_NE(button.list(), nullptr);
    FaderChoiceList& list = *button.list();
    EXPECT_FALSE(list.showsSends());
    QTest::keyClicks(&list.search(), QStringLiteral("ch 5"));
    testkit::drainEvents();
    const std::vector<FaderTrack> found = list.entries();
    // How many strips match depends on the console's strips, so only a minimum is asked for and
    // the first two are checked. "Ch 5" is index 4 and "Ch 15" is index 14.
    ASSERT_GE(found.size(), 2u);
    EXPECT_EQ(found[0], (FaderTrack{FaderTrack::channel, 4}));
    EXPECT_EQ(found[1], (FaderTrack{FaderTrack::channel, 14}));
    list.search().setText(QStringLiteral("5 CH"));
    EXPECT_EQ(list.entries(), found);
    list.search().setText(QStringLiteral("nothing like it"));
    // A search without a match still leaves one item, which carries the message, so the list is
    // never blank.
    ASSERT_EQ(list.rows().items().size(), 1u);
    EXPECT_EQ(list.rows().items()[0].text, QStringLiteral("Nothing found"));
    list.search().setText(QString());
    const auto& items = list.rows().items();
    ASSERT_FALSE(items.empty());
    // The items hold headings as well as strips, so the first strip is at position 1. entries()
    // gives the strips alone.
    EXPECT_EQ(items[0].text, QStringLiteral("INPUTS"));
    EXPECT_TRUE(items[1].current) << "the point's strip is marked";
    list.setSends(true);
    EXPECT_TRUE(list.search().placeholderText().startsWith(QStringLiteral("Search, e.g.")));
    // Sends and strips are two separate lists: after setSends(true) no plain strip is left among
    // the entries.
    for (const FaderTrack& entry : list.entries()) EXPECT_TRUE(entry.isSend());
    list.setSends(false);
    testkit::grabbed(*button.popup()).save(QStringLiteral(TICKWELL_PICTURE_DIR "/faders-picker-en.png"));

    const UUID id = controller->automationState().faderPoints.at(0).id;
    // Points into the list's own items, so the search and the sends switch must not be touched
    // between here and the click.
    const FaderChoiceRows::Item* third = nullptr;
    for (const auto& item : list.rows().items()) {
        if (item.kind == FaderChoiceRows::Item::Kind::entry && item.track == ch3) third = &item;
    }
    ASSERT_NE(third, nullptr);
    // The items are drawn inside one widget and are no widgets themselves, so the click is aimed
    // at the vertical middle of the item. The list closes on it, and neither the list nor the item
    // may be used afterwards.
    QTest::mouseClick(&list.rows(), Qt::LeftButton, {}, QPoint(20, third->top + third->height / 2));
    testkit::drainEvents();
    EXPECT_EQ(button.popup(), nullptr) << "the list closes";
    for (const FaderPoint& point : controller->automationState().faderPoints) {
        if (point.id == id) {
            EXPECT_EQ(point.track, ch3);
        }
    }
}

TEST_F(FadersTabInAWindow, AListWithEveryStripExcludedSaysSoAndHiddenStripsAreTagged) {
    started(true);
    const std::vector<FaderTrack> all = controller->faderAutomation().consoleTracks();
    // All strips except the first are excluded, and the first is given as hidden. One entry
    // remains, and it must still be offered, with its tag.
    auto* list = new FaderChoiceList(controller->faderAutomation(), std::nullopt, false, {all.begin() + 1, all.end()}, {all.front()},
                                     [](const FaderTrack&) {});
    host = std::make_unique<testkit::Host>(list);
    ASSERT_TRUE(host->open({260, 360}));
    ASSERT_EQ(list->entries(), std::vector{all.front()});
    EXPECT_TRUE(list->rows().items()[1].hidden);
    list->search().setText(QStringLiteral("zzz"));
    list->search().setText(QString());
    auto* none = new FaderChoiceList(controller->faderAutomation(), std::nullopt, false, {all.begin(), all.end()}, {}, [](const FaderTrack&) {});
    // With every strip excluded the message is a different one from a search that finds nothing.
    EXPECT_EQ(none->rows().items().at(0).text, QStringLiteral("All faders are on the timeline"));
    // This list was never put into a window, so the case has to delete it itself.
    delete none;
}

TEST_F(FadersTabInAWindow, TheOfferBarAsksAndNoForgetsTheOffer) {
    started(true);
    FadersTab& page = opened(true);
    AutoOfferBar& bar = page.movesPanel().offerBar();
    // The offer comes from the demonstration's automation and is there as soon as the tab opens.
    ASSERT_TRUE(bar.isVisible());
    EXPECT_TRUE(bar.sentence().text().startsWith(QStringLiteral("Recorded outside the automation area: Ch 2 1:00:05\u20131:00:12")));
    click(bar.noButton());
    // The offer is dropped from the engine's state and not just hidden, so the bar has nothing to
    // show again.
    EXPECT_TRUE(controller->faderEngineState().autoOffer.empty());
    EXPECT_FALSE(bar.isVisible());
}

TEST_F(FadersTabInAWindow, ALanguageSwitchSaysEverythingAgainInTheOtherLanguage) {
    started(true);
    opened(true);
    // The sheet is opened before the switch, so this checks that widgets already on screen change
    // their words, and not just those built afterwards.
    tab->openSceneFade();
    testkit::drainEvents();
    // The switch goes through the controller and not through the bare language flag, because the
    // open widgets have to hear of the change.
    controller->setEstonian(true);
    testkit::drainEvents();
    EXPECT_EQ(tab->automationCard().offButton().text(), QStringLiteral("Väljas"));
    EXPECT_EQ(tab->movesPanel().pointCount().text(), QStringLiteral("8 punkti"));
    EXPECT_EQ(tab->clockCard().stopButton().text(), QStringLiteral("STOPP"));
    ASSERT_NE(tab->sceneFade(), nullptr);
    EXPECT_EQ(tab->sceneFade()->closeButton().text(), QStringLiteral("Sulge"));
}

TEST_F(FadersTabInAWindow, TheTimelineKeepsItsWindowAcrossASwitchToTheTable) {
    started(true);
    FaderMovesPanel& panel = opened(false).movesPanel();
    ASSERT_NE(panel.timeline(), nullptr);
    FaderTimelineView* timeline = panel.timeline();
    EXPECT_TRUE(timeline->isVisible());
    EXPECT_TRUE(timeline->model().state().window.fitted);
    // The window is moved by writing the state directly, and touched() then announces the change.
    // The value 5000 only needs to differ from what fitting gives.
    timeline->model().state().window.viewStart = 5000;
    timeline->model().touched(TimelineViewModel::Change::window);
    click(panel.tableButton());
    // A null pointer here means that the timeline is not shown. The object itself lives on, and
    // the comparison below proves that the same view returns with its place kept.
    EXPECT_EQ(panel.timeline(), nullptr);
    click(panel.timelineButton());
    ASSERT_EQ(panel.timeline(), timeline);
    EXPECT_EQ(timeline->model().state().window.viewStart, 5000);
    EXPECT_TRUE(timeline->isVisible());
}

TEST_F(FadersTabInAWindow, PicturesOfTheWindowOnTheFadersTimeline) {
    // Chooses the page on which the whole content opens. The cast of view->page() to FadersTab
    // below relies on it.
    testkit::ScopedEnv tabChoice("TB_TAB", std::string("faders"));
    for (bool estonian : {false, true}) {
        started(true);
        controller->setEstonian(estonian);
        controller->faderAutomation().setFaderShowTable(false);
        auto* view = new ContentView(*controller, updates, {});
        host = std::make_unique<testkit::Host>(view);
        ASSERT_TRUE(host->open({1100, 760}));
        testkit::drainEvents();
        auto& page = static_cast<FadersTab&>(view->page());
        ASSERT_NE(page.movesPanel().timeline(), nullptr);
        EXPECT_TRUE(page.movesPanel().timeline()->showsLanes());
        testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/tab-faders-timeline-%1.png").arg(language(estonian)));
        // The widgets were built on the controller, so they must be gone before it is. The next
        // round makes a new controller with started().
        host.reset();
        controller.reset();
    }
}

// At the smallest window the tab's controls keep their whole texts, inside the window: the mode
// row with Touch, Latch and the status line, the lower panel's toolbar and the timeline's.
TEST_F(FadersTabInAWindow, AtTheSmallestWindowTheControlsKeepTheirWholeTexts) {
    testkit::ScopedEnv tabChoice("TB_TAB", std::string("faders"));
    for (bool estonian : {false, true}) {
        started(true);
        controller->setEstonian(estonian);
        controller->faderAutomation().setFaderShowTable(false);
        // Automation is on so that the status line is visible and gets measured too. With the mode
        // off it would be hidden and skipped.
        controller->faderAutomation().setFaderMode(FaderMode::on);
        auto* view = new ContentView(*controller, updates, {});
        // As the window holds it: no smaller than its least size, whatever the content asks.
        view->setMinimumSize(MainWindow::minimumContentSize);
        host = std::make_unique<testkit::Host>(view);
        ASSERT_TRUE(host->open(MainWindow::minimumContentSize));
        testkit::drainEvents();
        // If the content pushed the window wider, every control would fit and the checks below
        // would prove nothing, so the case stops here.
        ASSERT_EQ(host->size(), MainWindow::minimumContentSize);
        auto& page = static_cast<FadersTab&>(view->page());
        ASSERT_NE(page.movesPanel().timeline(), nullptr);
        testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/tab-faders-minimum-%1.png").arg(language(estonian)));
        const QRect window = host->rect();
        // A control counts as whole when it is at least as wide as it asks to be and its
        // rectangle, moved into the window's coordinates, lies inside the window. The first check
        // finds cut texts, the second finds controls pushed over the edge.
        const auto whole = [&](QWidget& widget, const QString& what) {
            SCOPED_TRACE(what.toStdString());
            EXPECT_GE(widget.width(), widget.sizeHint().width());
            EXPECT_TRUE(window.contains(QRect(widget.mapTo(host.get(), QPoint()), widget.size())));
        };
        AutomationCard& card = page.automationCard();
        for (QAbstractButton* button : card.findChildren<QAbstractButton*>()) {
            // findChildren() also returns hidden buttons, whose sizes say nothing about the
            // layout.
            if (button->isVisible()) whole(*button, button->text());
        }
        for (StatusLine* status : card.findChildren<StatusLine*>()) {
            if (status->isVisible()) whole(status->label(), status->label().text());
        }
        for (QWidget* toolbar : {static_cast<QWidget*>(&page.movesPanel()),
                                 static_cast<QWidget*>(page.movesPanel().timeline()->toolbarPlace())}) {
            for (QAbstractButton* button : toolbar->findChildren<QAbstractButton*>()) {
                // isAncestorOf() is true only within one window, so buttons in a popup or dialog
                // that merely belongs to the toolbar are left out.
                if (!button->isVisible() || !toolbar->isAncestorOf(button)) continue;
                // The lanes scroll: what is on them stands whole only where scrolled to.
                if (page.movesPanel().timeline()->lanesScroll()->isAncestorOf(button)) continue;
                whole(*button, button->text());
            }
        }
        host.reset();
        controller.reset();
    }
}

TEST_F(FadersTabInAWindow, PicturesOfTheWindowOnTheFadersTable) {
    testkit::ScopedEnv tabChoice("TB_TAB", std::string("faders"));
    for (bool estonian : {false, true}) {
        started(true);
        controller->setEstonian(estonian);
        controller->faderAutomation().setFaderShowTable(true);
        auto* view = new ContentView(*controller, updates, {});
        host = std::make_unique<testkit::Host>(view);
        ASSERT_TRUE(host->open({1100, 760}));
        testkit::drainEvents();
        auto& page = static_cast<FadersTab&>(view->page());
        // The picture waits until the time code runs, so that the clock shows a time. The text has
        // to be caught within the first ten seconds after 01:00:00.
        ASSERT_TRUE(testkit::spinUntil([&] { return page.clockCard().clock().text().startsWith(QStringLiteral("01:00:0")); }));
        EXPECT_EQ(page.movesPanel().tableButton().text(), estonian ? QStringLiteral("Tabel") : QStringLiteral("Table"));
        EXPECT_EQ(page.movesPanel().pointCount().text(), estonian ? QStringLiteral("8 punkti") : QStringLiteral("8 points"));
        testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/tab-faders-%1.png").arg(language(estonian)));
        host.reset();
        controller.reset();
    }
}

// Two scenes over three channels: channel 1 changes between them, channel 3 is Recall Safe.
std::string session() {
    // The test schema is followed by the rows for this session. Objects 1 to 3 are the channels
    // with indexes 0 to 2. Object 1 goes from -10 to -5 between the scenes, and object 2 stays at
    // -20 in both, so it must not count as changing. Object 3 has no level in either scene and
    // must still be listed as a strip.
    return std::string(testkit::EmoFile::schema) + R"sql(
insert into object values (1, 0, 0, 0), (2, 0, 1, 0), (3, 0, 2, 1);
insert into chainer_params_default_values values (0, 425, -10);
insert into snapshot values (10, 0, 'Intro'), (11, 1, 'Verse');
insert into snapshot_chainer_params values (10, 1, 425, -10), (10, 2, 425, -20), (11, 1, 425, -5), (11, 2, 425, -20);
)sql";
}

struct SceneFadeSheetInAWindow : FadersTabInAWindow {
    SceneFadeView& sheet() {
        // Opens the sheet straight from the tab, without the button in the panel. A tab must be
        // open already.
        tab->openSceneFade();
        testkit::drainEvents();
        EXPECT_NE(tab->sceneFade(), nullptr);
        return *tab->sceneFade();
    }
    std::filesystem::path sessionFile() {
        const std::filesystem::path file = dir / "show.emo";
        // Written only on the first call, so a case can ask for the path in each round of a loop
        // and read the same file.
        if (!std::filesystem::exists(file)) testkit::EmoFile::write(file, session());
        return file;
    }
};

TEST_F(SceneFadeSheetInAWindow, BeforeAFileIsReadTheSheetIsSmallAndCannotBeSwitchedOn) {
    started(true);
    opened(false);
    click(tab->movesPanel().sceneFadeButton());
    SceneFadeView& view = *tab->sceneFade();
    EXPECT_EQ(view.windowModality(), Qt::WindowModal);
    // The sheet is low while there is nothing to list, and grows to 620 once a session has been
    // read.
    EXPECT_EQ(view.size(), QSize(860, 300));
    EXPECT_EQ(view.readButton().text(), QStringLiteral("Read LV1 session file\u2026"));
    EXPECT_TRUE(view.copyHint().isVisible());
    EXPECT_FALSE(view.columns().isVisible());
    EXPECT_FALSE(view.onButton().isEnabled());
    // Switching off stays possible without a file, while switching on needs scenes to work with.
    EXPECT_TRUE(view.offButton().isEnabled());
    testkit::grabbed(view).save(QStringLiteral(TICKWELL_PICTURE_DIR "/scene-fade-empty-en.png"));

    // An empty answer stands for a panel that the user cancelled.
    prompts.files.push_back({});
    click(view.readButton());
    ASSERT_EQ(prompts.panels.size(), 1u);
    EXPECT_EQ(prompts.panels[0].title, "Read LV1 session file");
    EXPECT_TRUE(prompts.panels[0].extensions.empty()) << "any file can be chosen";
    EXPECT_EQ(view.size(), QSize(860, 300)) << "a cancelled panel changes nothing";
    // The key goes to the sheet itself and not to a field, so there is no text to commit and the
    // default button answers at once.
    QTest::keyClick(&view, Qt::Key_Return);
    testkit::drainEvents();
    EXPECT_EQ(tab->sceneFade(), nullptr) << "Return closes the sheet";
}

TEST_F(SceneFadeSheetInAWindow, ReadingASessionShowsItsScenesAndStripsAndEditsTheSetup) {
    started(true);
    opened(false);
    SceneFadeView& view = sheet();
    // The answer is queued before the click, because the panel asks for it during the click.
    prompts.files.push_back({sessionFile()});
    click(view.readButton());
    // A reference into the controller's state, so the checks below see every later edit without
    // fetching the setup again.
    const SceneFadeSetup& setup = controller->automationState().sceneFade;
    ASSERT_EQ(setup.scenes.size(), 2u);
    EXPECT_EQ(view.size(), QSize(860, 620));
    EXPECT_EQ(view.readButton().text(), QStringLiteral("Read again\u2026"));
    EXPECT_TRUE(view.fileLine().text().startsWith(QStringLiteral("show.emo  \u00B7  ")));
    EXPECT_TRUE(view.fileLine().text().endsWith(QStringLiteral("2 scenes")));
    EXPECT_FALSE(view.copyHint().isVisible());
    EXPECT_TRUE(view.columns().isVisible());
    EXPECT_TRUE(view.onButton().isEnabled());

    click(view.onButton());
    EXPECT_TRUE(setup.enabled);
    EXPECT_TRUE(tab->movesPanel().sceneFadeButton().fadeOn());

    // The presets and the strip rows.
    EXPECT_TRUE(view.safePreset().isVisible());
    // Each preset replaces the whole choice instead of adding to it: first channel 3 alone, then
    // nothing, then channel 1 alone as the only one that changes.
    click(view.safePreset());
    EXPECT_EQ(setup.tracks, std::vector{ch3});
    click(view.nonePreset());
    EXPECT_EQ(view.chosenCount().text(), QStringLiteral("0"));
    click(view.changingPreset());
    EXPECT_EQ(setup.tracks, std::vector{ch1});
    ASSERT_EQ(view.strips().rows().size(), 3u);
    EXPECT_TRUE(view.strips().rows()[0].changing);
    EXPECT_TRUE(view.strips().rows()[2].safe);
    // The strips are drawn in one widget, so the click goes to the centre of the row's rectangle.
    // A click on an unchosen row adds the strip, and one on a chosen row removes it.
    QTest::mouseClick(&view.strips(), Qt::LeftButton, {}, view.strips().rowRect(1).center());
    testkit::drainEvents();
    EXPECT_EQ(setup.tracks, (std::vector{ch1, ch2}));
    EXPECT_EQ(view.chosenCount().text(), QStringLiteral("2"));
    QTest::mouseClick(&view.strips(), Qt::LeftButton, {}, view.strips().rowRect(0).center());
    testkit::drainEvents();
    EXPECT_EQ(setup.tracks, std::vector{ch2});
    // The search narrows the rows only, and the choice is kept apart from it. Channel 2 is chosen
    // and out of sight here, and is still counted.
    view.search().setText(QStringLiteral("CH 3"));
    ASSERT_EQ(view.strips().rows().size(), 1u);
    EXPECT_EQ(view.strips().rows()[0].track, ch3);
    EXPECT_EQ(view.chosenCount().text(), QStringLiteral("1")) << "hidden by the search, still chosen";
    view.search().setText(QString());
    // Puts the choice back to channel 1 alone, on which the move counts below rest.
    click(view.changingPreset());

    // The scenes: moves against the scene above, times of their own or the default.
    auto* intro = static_cast<SceneFadeRow*>(view.sceneRows().widget("0\nIntro"));
    auto* verse = static_cast<SceneFadeRow*>(view.sceneRows().widget("1\nVerse"));
    ASSERT_TRUE(intro && verse);
    EXPECT_EQ(intro->title().text(), QStringLiteral("1  Intro"));
    EXPECT_EQ(intro->moves().text(), QStringLiteral("1")) << "the first scene counts every chosen strip it has";
    // Channel 1 moves from -10 to -5, which is the one move.
    EXPECT_EQ(verse->moves().text(), QStringLiteral("1"));
    // A scene without a time of its own shows the default as placeholder text, so the field itself
    // stays empty.
    EXPECT_EQ(verse->time().placeholderText(), QStringLiteral("3.0"));
    // A decimal comma and the unit are understood in English too. After the commit the field shows
    // the time in the form of the current language, "2.5".
    tabOut(verse->time(), QStringLiteral("2,5 s"));
    EXPECT_EQ(setup.fades.at("Verse"), 2.5);
    EXPECT_EQ(verse->time().text(), QStringLiteral("2.5"));
    // Blanks remove the scene's own time, so the placeholder shows through again.
    tabOut(verse->time(), QStringLiteral("  "));
    EXPECT_FALSE(setup.fades.contains("Verse"));
    EXPECT_EQ(verse->time().text(), QString());
    // In the default field an empty text means 0 seconds, since there is no further default to
    // fall back on. The scene's placeholder follows at once.
    tabOut(view.defaultField(), QString());
    EXPECT_EQ(setup.defaultFade, 0);
    EXPECT_EQ(verse->time().placeholderText(), QStringLiteral("0.0"));
    const int beeps = prompts.beeps;
    tabOut(view.defaultField(), QStringLiteral("later"));
    EXPECT_EQ(prompts.beeps, beeps + 1);
    // The refused word leaves the 0 from the step before, so a mistake does not bring back the
    // earlier default of 3.
    EXPECT_EQ(setup.defaultFade, 0);
    tabOut(view.defaultField(), QStringLiteral("4"));
    EXPECT_EQ(setup.defaultFade, 4);
    testkit::grabbed(view).save(QStringLiteral(TICKWELL_PICTURE_DIR "/scene-fade-en.png"));

    // A file that is no session leaves the setup and says why.
    std::ofstream(dir / "notes.emo") << "not a database";
    // The stream above was a temporary object, closed at the end of its statement, so the file is
    // complete before it is read.
    prompts.files.push_back({dir / "notes.emo"});
    click(view.readButton());
    EXPECT_EQ(setup.scenes.size(), 2u);
    EXPECT_TRUE(view.notice().isVisible());
}

// Close is the sheet's default button: Return in a time field stores the typed time, then closes
// the sheet. A time the field refuses keeps the sheet open under its red outline, until the next
// Return.
TEST_F(SceneFadeSheetInAWindow, ReturnInATimeFieldStoresTheTimeAndClosesTheSheet) {
    struct Case {
        bool estonian;
        bool sceneTime;  // else the default time
        QString typed;
    };
    // Both languages and both kinds of field, each typed with the decimal sign of its language.
    for (const Case& test : {Case{false, true, QStringLiteral("2.5")}, Case{true, true, QStringLiteral("2,5")},
                             Case{false, false, QStringLiteral("4.5 s")}, Case{true, false, QStringLiteral("4,5")}}) {
        SCOPED_TRACE(testing::Message() << (test.estonian ? "et" : "en") << (test.sceneTime ? " scene" : " default"));
        store.remove("sceneFade");  // each case from the session's own times
        started(true);
        controller->setEstonian(test.estonian);
        // Imports the session directly, since the file panel has its own case above. The sheet
        // then opens with its scenes already listed.
        controller->faderAutomation().importSceneFadeSession(sessionFile());
        opened(false);
        SceneFadeView& view = sheet();
        // Keyboard focus can only be relied on in an active window, and the focus check below
        // would fail before that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        auto* verse = static_cast<SceneFadeRow*>(view.sceneRows().widget("1\nVerse"));
        ASSERT_NE(verse, nullptr);
        CommitField& field = test.sceneTime ? verse->time() : view.defaultField();
        QTest::mouseClick(&field, Qt::LeftButton);
        testkit::drainEvents();
        ASSERT_EQ(QApplication::focusWidget(), &field);
        field.selectAll();
        // The keys go to whatever widget has the focus, as they would from a user, and the check
        // above makes sure that this is the field.
        QTest::keyClicks(QApplication::focusWidget(), test.typed);
        testkit::drainEvents();
        if (test.sceneTime) {
            testkit::grabbed(view).save(
                QStringLiteral(TICKWELL_PICTURE_DIR "/scene-fade-typing-%1.png").arg(language(test.estonian)));
        }

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        testkit::drainEvents();
        EXPECT_EQ(tab->sceneFade(), nullptr) << "Return closes the sheet";
        // The sheet and its fields are gone by now, so the result is read from the controller.
        const SceneFadeSetup& setup = controller->automationState().sceneFade;
        if (test.sceneTime) {
            EXPECT_EQ(setup.fades.at("Verse"), 2.5) << "the typed time is kept";
            // A scene's time must not spill over into the default, which is still 3. The other
            // branch checks the reverse, that a new default gives no scene a time of its own.
            EXPECT_EQ(setup.defaultFade, 3);
        } else {
            EXPECT_EQ(setup.defaultFade, 4.5) << "the typed time is kept";
            EXPECT_TRUE(setup.fades.empty());
        }
        EXPECT_EQ(prompts.beeps, 0);
        host.reset();
        controller.reset();
    }
}

TEST_F(SceneFadeSheetInAWindow, ReturnOnARefusedTimeBeepsAndKeepsTheSheetOpenUntilTheNextReturn) {
    started(true);
    controller->faderAutomation().importSceneFadeSession(sessionFile());
    opened(false);
    SceneFadeView& view = sheet();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    // Turns null by itself if the sheet is deleted, where a plain pointer would be left pointing
    // at freed memory.
    QPointer<SceneFadeView> open = &view;
    QTest::mouseClick(&view.defaultField(), Qt::LeftButton);
    testkit::drainEvents();
    ASSERT_EQ(QApplication::focusWidget(), &view.defaultField());
    view.defaultField().selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("soon"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    testkit::drainEvents();
    EXPECT_EQ(prompts.beeps, 1);
    ASSERT_EQ(tab->sceneFade(), open.data()) << "the refusal is seen before the sheet goes";
    EXPECT_TRUE(view.defaultField().isBad());
    // The refused word is replaced by the stored time, so the next Return finds a valid value in
    // the field.
    EXPECT_EQ(view.defaultField().text(), QStringLiteral("3.0"));
    testkit::grabbed(view).save(QStringLiteral(TICKWELL_PICTURE_DIR "/scene-fade-refused-en.png"));

    // Nothing has been typed since the refusal, so this Return has nothing to refuse: the sheet
    // closes, the default is still 3 and no second beep is heard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    testkit::drainEvents();
    EXPECT_EQ(tab->sceneFade(), nullptr);
    EXPECT_EQ(controller->automationState().sceneFade.defaultFade, 3);
    EXPECT_EQ(prompts.beeps, 1);
}

TEST_F(SceneFadeSheetInAWindow, PictureOfTheSheetInEstonian) {
    started(true);
    // The language is set before the sheet is built, so the words come from its making and not
    // from a later switch. A session has been read, so the button offers to read it again.
    controller->setEstonian(true);
    controller->faderAutomation().importSceneFadeSession(sessionFile());
    opened(false);
    SceneFadeView& view = sheet();
    EXPECT_EQ(view.readButton().text(), QStringLiteral("Loe uuesti\u2026"));
    EXPECT_EQ(view.closeButton().text(), QStringLiteral("Sulge"));
    testkit::grabbed(view).save(QStringLiteral(TICKWELL_PICTURE_DIR "/scene-fade-et.png"));
}

}  // namespace
}  // namespace tickwell
