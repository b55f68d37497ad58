/*
 * Drives the scenes tab through its widgets in a hosted window, checking both what the widgets
 * show and what the controller's scene state becomes. The fixture starts a controller, builds a
 * view on it and opens the view in a host; tests then click, choose picker entries or change the
 * controller directly, and usually drain the event queue before reading the widgets. Checks that
 * depend on a running clock or countdown poll with a time limit instead. The setup button and its
 * popup are tested alone in a small window, and the last test saves pictures in two languages.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <memory>

#include "ScopedEnv.hpp"
#include "TabTextsTesting.hpp"
#include "WindowTesting.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/ChoiceBox.hpp"
#include "views/common/FastClockText.hpp"
#include "views/common/FieldRow.hpp"
#include "views/common/StatusLine.hpp"
#include "views/common/TabButton.hpp"
#include "views/scenes/AdapterPicker.hpp"
#include "views/scenes/ArmButton.hpp"
#include "views/scenes/CatchUpBanner.hpp"
#include "views/scenes/DelayBanner.hpp"
#include "views/scenes/ConsoleRow.hpp"
#include "views/scenes/LV1LinkStatus.hpp"
#include "views/scenes/LV1SetupButton.hpp"
#include "views/scenes/LV1SetupHelp.hpp"
#include "views/scenes/LV1SetupPopover.hpp"
#include "views/scenes/SceneClockPanel.hpp"
#include "views/scenes/SceneOutputCard.hpp"
#include "views/scenes/ScenesView.hpp"
#include "views/scenes/SessionBanner.hpp"
#include "views/window/ContentView.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;

// The id is what the console picker carries as its entry value, so tests choose a console by it,
// while the name and the endpoint appear in labels and prompts. The hardware address is the same
// on each call, so two consoles made here would share it.
LV1Console foundConsole(std::string id, std::string name) {
    return {.id = std::move(id), .name = std::move(name), .port = 9, .endpoints = {"127.0.0.1"}, .lastSeen = {},
            .macs = {"00:1c:42:aa:bb:01"}};
}

QStringList texts(const ChoiceBox& box) {
    QStringList list;
    for (const auto& entry : box.entries()) list << entry.text;
    return list;
}

struct ScenesViewInAWindow : testkit::WindowTest {
    // As a member of the derived fixture, the host is destroyed before the members of the base
    // class.
    std::unique_ptr<testkit::Host> host;
    // Stays null until opened() or waitingForADelayedRecall() sets it, so card() may be called
    // only after one of them. The fixture never deletes it; it is handed to the host.
    ScenesView* view = nullptr;

    // The demonstration starts armed; these tests start from a disarmed table.
    ScenesView& opened(int width = 980, bool demo = true) {
        started(demo);
        controller->scenes().setScenesArmed(false);
        view = new ScenesView(*controller);
        host = std::make_unique<testkit::Host>(view);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so do
        // not compile in a function that returns a reference. A failed open is reported, but the
        // test goes on.
        EXPECT_TRUE(host->open({width, 700}));
        testkit::drainEvents();
        return *view;
    }
    SceneOutputCard& card() { return view->outputCard(); }
    // The demonstration's test signal runs from 01:00:00:00 into its row of scene 2 at
    // 01:00:02, which is given a long delay here and so waits for it: the countdown banner.
    DelayBanner* waitingForADelayedRecall() {
        // Unlike opened(), this leaves the table armed, because the countdown shows only for an
        // armed table. It returns null when the banner has not appeared in time, so callers check
        // the pointer before using it.
        started(true);
        Controller& c = *controller;
        // The delay has to be in place before the signal reaches 01:00:02, or the recall would not
        // be held back for these 60 seconds.
        c.scenes().setDelay(c.scenes().sceneTableState().cues[1].id, std::nullopt, 60);
        c.scenes().setSceneDestination(0);
        EXPECT_TRUE(c.scenes().sceneRecallState().scenesArmed);
        view = new ScenesView(c);
        host = std::make_unique<testkit::Host>(view);
        EXPECT_TRUE(host->open({980, 700}));
        DelayBanner& delay = view->delayBanner();
        // The row comes up about two seconds into the signal, so five seconds leave some three to
        // spare.
        return testkit::spinUntil([&] { return delay.isVisible(); }, 5s) ? &delay : nullptr;
    }

    // Chooses an entry by its value and not by its position, so tests do not depend on the order
    // of the list. The first entry with an equal value wins. When none matches, the failure is
    // recorded but the calling test continues.
    static void pick(ChoiceBox& box, const QVariant& value) {
        for (std::size_t i = 0; i < box.entries().size(); ++i) {
            if (box.entries()[i].value == value) {
                // Emits the signal a user's choice would give; setting the index from code does
                // not emit it in a Qt combo box, and the handlers behind it would not run.
                Q_EMIT box.activated(static_cast<int>(i));
                testkit::drainEvents();
                return;
            }
        }
        ADD_FAILURE() << "no entry for " << value.toString().toStdString();
    }
};

TEST_F(ScenesViewInAWindow, ArmButtonArmsOnlyWhenTheTableCanBeArmedAndAlwaysDisarms) {
    opened();
    Controller& c = *controller;
    ArmButton& arm = card().armButton();
    // Without a destination the table cannot be armed, which is the state the first click is tried
    // in.
    c.scenes().setSceneDestination(std::nullopt);
    testkit::drainEvents();
    ASSERT_FALSE(c.scenes().canArmScenes());
    EXPECT_EQ(arm.text(), QStringLiteral("Not armed"));
    EXPECT_DOUBLE_EQ(arm.opacity(), 0.45);
    // This click must have no effect: the state below is still disarmed.
    QTest::mouseClick(&arm, Qt::LeftButton);
    testkit::drainEvents();
    EXPECT_FALSE(c.scenes().sceneRecallState().scenesArmed);
    EXPECT_EQ(card().status().status(), (StatusPair{QStringLiteral("Select destination"), Palette::amber}));

    // Armed while it cannot be (the destination went away): fully there, and one click disarms.
    c.scenes().setScenesArmed(true);
    testkit::drainEvents();
    EXPECT_TRUE(arm.isEnabled());
    EXPECT_DOUBLE_EQ(arm.opacity(), 1.0);
    EXPECT_EQ(arm.text(), QStringLiteral("ARMED"));
    // The destination is still missing here, so this shows that disarming does not depend on
    // canArmScenes().
    QTest::mouseClick(&arm, Qt::LeftButton);
    testkit::drainEvents();
    EXPECT_FALSE(c.scenes().sceneRecallState().scenesArmed);

    // Our own port and the demonstration's timed rows: it arms, and the pickers lock.
    pick(card().destinationPicker(), 0);
    ASSERT_TRUE(c.scenes().canArmScenes());
    // The same click that did nothing without a destination now arms.
    QTest::mouseClick(&arm, Qt::LeftButton);
    testkit::drainEvents();
    EXPECT_TRUE(c.scenes().sceneRecallState().scenesArmed);
    EXPECT_FALSE(card().destinationPicker().isEnabled());
    EXPECT_FALSE(card().channelPicker().isEnabled());
    EXPECT_FALSE(card().armedNote().isVisible());
    EXPECT_TRUE(card().consoleRow().picker().isEnabled());  // armed over MIDI, the console may change
    EXPECT_FALSE(card().adapterPicker().isEnabled());
    c.scenes().setScenesArmed(false);
}

TEST_F(ScenesViewInAWindow, NetworkDestinationSwapsTheChannelRowForTheNetworkRow) {
    opened();
    pick(card().destinationPicker(), SceneRecallState::networkDestination);
    EXPECT_EQ(controller->scenes().sceneRecallState().sceneDestination, SceneRecallState::networkDestination);
    EXPECT_FALSE(card().channelRow().isVisible());
    EXPECT_TRUE(card().networkRow().isVisible());
    // The network is chosen but no console is, so the status asks for the console next.
    EXPECT_EQ(card().status().status(), (StatusPair{QStringLiteral("Select LV1 console"), Palette::amber}));
    // Not connected: the closed picker still shows the choice.
    EXPECT_EQ(card().destinationPicker().currentText(), QStringLiteral("LV1 network (scene by name)"));
    EXPECT_TRUE(texts(card().destinationPicker()).contains(QStringLiteral("Not connected")));

    // Going back to a port must undo the swap: the channel row returns and the network row goes.
    pick(card().destinationPicker(), 0);
    pick(card().channelPicker(), 9);
    EXPECT_EQ(controller->scenes().sceneRecallState().sceneChannel, 9);
    EXPECT_TRUE(card().channelRow().isVisible());
    EXPECT_FALSE(card().networkRow().isVisible());
}

TEST_F(ScenesViewInAWindow, ConsolePickerFollowsAConsoleThatVanishesAndNamesItThroughThePrompts) {
    // Outside demonstration mode, where the chosen console's key is remembered.
    opened(980, false);
    Controller& c = *controller;
    ConsoleRow& row = card().consoleRow();
    EXPECT_EQ(texts(row.picker()), QStringList{QStringLiteral("None")});
    EXPECT_FALSE(row.nameButton().isVisible());
    EXPECT_FALSE(card().linkStatus().isVisible());  // no console found, scenes go over MIDI

    c.scenes().updateConsoles({foundConsole("lv1-a", "LV1 Main")});
    testkit::drainEvents();
    EXPECT_EQ(card().linkStatus().status().status().text,
              QStringLiteral("1 LV1 found on the network. Select one to read its scenes."));
    // The test never picks a destination itself; choosing the console is enough to bring up the
    // network row.
    pick(row.picker(), QStringLiteral("lv1-a"));
    EXPECT_EQ(c.scenes().consoleState().lv1ConsoleID, "lv1-a");
    EXPECT_TRUE(row.nameButton().isVisible());
    EXPECT_TRUE(card().networkRow().isVisible());

    // The answer is queued before the click, so it is there when the prompt asks. Button 0
    // accepts, and the spaces around the name are trimmed: "  FOH " is stored as "FOH", as the
    // picker text and the next prompt's field show.
    prompts.answers.push_back({.button = 0, .suppressed = false, .checks = {}, .fields = {"  FOH "}});
    QTest::mouseClick(&row.nameButton(), Qt::LeftButton);
    testkit::drainEvents();
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(prompts.alerts[0].information,
              "Shown only in Tickwell. The console announces itself as \u201ELV1 Main\u201C (127.0.0.1). Empty = use that name.");
    EXPECT_EQ(row.picker().currentText(), QStringLiteral("FOH · 127.0.0.1"));

    // Cancel leaves the nickname alone.
    prompts.answers.push_back({.button = 1, .suppressed = false, .checks = {}, .fields = {"MON"}});
    // Calls the prompt directly instead of clicking. It opens with the stored nickname in its
    // field, and button 1 discards the "MON" typed over it.
    row.askNickname();
    testkit::drainEvents();
    EXPECT_EQ(prompts.alerts[1].fields[0].text, "FOH");
    EXPECT_EQ(row.picker().currentText(), QStringLiteral("FOH · 127.0.0.1"));

    // The console leaves the network: it stays chosen, by its nickname, as not found.
    c.scenes().updateConsoles({});
    testkit::drainEvents();
    EXPECT_EQ(row.picker().currentText(), QStringLiteral("FOH (not found)"));
    EXPECT_FALSE(row.nameButton().isVisible());
    row.askNickname();  // nothing to name: no prompt
    // Still two prompts: the one from the click and the cancelled one.
    EXPECT_EQ(prompts.alerts.size(), 2u);
}

TEST_F(ScenesViewInAWindow, AdapterPickerKeepsAnUnpluggedChoiceAndLocksWhileFadersRun) {
    opened();
    Controller& c = *controller;
    pick(card().destinationPicker(), SceneRecallState::networkDestination);
    // Sets an interface name directly, since the picker has no entry to choose for an adapter that
    // is not there. The choice must stay visible and not fall back to automatic.
    c.scenes().setLv1Interface(std::string("tbnone0"));
    testkit::drainEvents();
    EXPECT_EQ(card().adapterPicker().currentText(), QStringLiteral("tbnone0 (not connected)"));
    EXPECT_EQ(card().adapterPicker().entries().front().text, QStringLiteral("Automatic"));
    EXPECT_TRUE(card().adapterPicker().isEnabled());
    // opened() disarmed the table, so the lock seen here comes from the faders alone and not from
    // arming.
    c.faderAutomation().setFaderMode(FaderMode::on);
    testkit::drainEvents();
    EXPECT_FALSE(card().adapterPicker().isEnabled());
    c.faderAutomation().setFaderMode(FaderMode::off);
    // An empty QVariant is the value of the automatic entry, and choosing it clears the stored
    // interface to nullopt.
    pick(card().adapterPicker(), QVariant());
    EXPECT_EQ(c.scenes().consoleState().lv1Interface, std::nullopt);
}

TEST_F(ScenesViewInAWindow, ClockGrowsWithTheTabAndTheFeedbackLineWaitsForASend) {
    opened(720);
    // Measured before the resize, as the same widget is measured again afterwards.
    const int narrow = view->clockPanel().clock().sizeHint().height();
    host->resize(1300, 700);
    testkit::drainEvents();
    // The window grows from 720 to 1300, about 1.8 times, yet the clock must more than double, so
    // it does not simply scale with the window's width.
    EXPECT_GT(view->clockPanel().clock().sizeHint().height(), 2 * narrow);
    EXPECT_TRUE(view->clockPanel().nothingSent().isVisible());
    EXPECT_EQ(view->clockPanel().nothingSent().text(), QStringLiteral("Nothing sent yet"));
    EXPECT_FALSE(view->clockPanel().feedback().isVisible());
    EXPECT_EQ(view->clockPanel().consoleLine().text(), QStringLiteral("Console scene unknown"));
    EXPECT_FALSE(view->sessionBanner().isVisible());
}

TEST_F(ScenesViewInAWindow, DelayBannerCountsDownAndItsCancelDropsTheRecallOnce) {
    DelayBanner* shown = waitingForADelayedRecall();
    ASSERT_NE(shown, nullptr);
    DelayBanner& delay = *shown;
    Controller& c = *controller;
    EXPECT_EQ(delay.lead().text(), QStringLiteral("Scene 2 (Opener) in"));
    // The delay counts from its frame's start, which can lie up to a frame after the tick that
    // set it, so a minute rounded up may still show its first second.
    const QString left = delay.time().text();
    // For example, 60.02 seconds left rounds up to 61 and shows 1:01, while 58.9 left shows 0:59,
    // which allows for a little time lost before the text is read.
    EXPECT_TRUE(left == QStringLiteral("1:01") || left == QStringLiteral("1:00") || left == QStringLiteral("0:59")) << left.toStdString();
    EXPECT_FALSE(delay.trail().isVisible());
    EXPECT_EQ(delay.button().text(), QStringLiteral("✕ Don't call"));
    testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/tab-scenes-delay-en.png"));

    // "Don't call": the delayed recall is dropped and nothing else changes.
    const SchedulerStatus before = c.midi().schedulerStatus();
    QTest::mouseClick(&delay.button(), Qt::LeftButton);
    // Read straight after the click with no events drained, so the recall has to be dropped within
    // the click itself. The banner may follow later and gets up to two seconds to hide.
    const SchedulerStatus after = c.midi().schedulerStatus();
    EXPECT_FALSE(after.pending);
    EXPECT_FALSE(after.pendingDue);
    EXPECT_TRUE(after.lastSent == before.lastSent);
    EXPECT_TRUE(after.catchUp == before.catchUp);
    ASSERT_TRUE(testkit::spinUntil([&] { return !delay.isVisible(); }, 2s));
    // A second press has nothing left to cancel.
    QTest::mouseClick(&delay.button(), Qt::LeftButton);
    EXPECT_TRUE(c.midi().schedulerStatus().lastSent == before.lastSent);

    // Disarming takes the banners away.
    c.scenes().setDelay(c.scenes().sceneTableState().cues[1].id, std::nullopt, 0);
    c.scenes().setScenesArmed(false);
    testkit::drainEvents();
    EXPECT_FALSE(delay.isVisible());
    EXPECT_FALSE(view->catchUpBanner().isVisible());
}

// Minimising the window hides the banner, which stops its ticks: brought back, it counts on,
// as it does after the window was hidden and shown.
TEST_F(ScenesViewInAWindow, DelayCountdownCountsOnAfterTheWindowIsMinimisedOrHidden) {
    DelayBanner* shown = waitingForADelayedRecall();
    ASSERT_NE(shown, nullptr);
    DelayBanner& delay = *shown;

    // Takes the text afresh at each call and waits for it to differ. The display steps once a
    // second, so five seconds without a change means the ticks have stopped.
    const auto countsOn = [&] {
        const QString shown = delay.time().text();
        return testkit::spinUntil([&] { return delay.time().text() != shown; }, 5s);
    };
    host->showMinimized();
    testkit::drainEvents();
    ASSERT_TRUE(host->isMinimized());
    host->showNormal();
    testkit::drainEvents();
    ASSERT_TRUE(delay.isVisible());
    EXPECT_TRUE(countsOn());

    host->hide();
    testkit::drainEvents();
    host->show();
    testkit::drainEvents();
    ASSERT_TRUE(delay.isVisible());
    EXPECT_TRUE(countsOn());
    controller->scenes().setScenesArmed(false);
}

TEST_F(ScenesViewInAWindow, SetupButtonOpensTheHelpClosesItAndIgnoresAPressRightAfterAClose) {
    started(true);
    // Built without the scenes view, so view stays null in this test and card() must not be used.
    auto* button = new LV1SetupButton(controller->viewSettings());
    host = std::make_unique<testkit::Host>(button);
    ASSERT_TRUE(host->open({200, 60}));
    LV1SetupPopover& popover = button->popover();

    QTest::mouseClick(button, Qt::LeftButton);
    testkit::drainEvents();
    ASSERT_TRUE(popover.isOpen());
    EXPECT_TRUE(popover.popup()->isVisible());
    // Opening again with one open makes no second popup.
    QFrame* first = popover.popup();
    popover.setShown(true);
    EXPECT_EQ(popover.popup(), first);

    QTest::mouseClick(button, Qt::LeftButton);
    testkit::drainEvents();
    EXPECT_FALSE(popover.isOpen());
    // The button's own flag has to follow the popup, whether a click or setShown() closes it.
    EXPECT_FALSE(button->showSetup());
    // The next click is meant to come shortly after the close. Together with the 600 ms wait
    // further down this brackets the pause: a click soon after closing is ignored, and one after
    // the wait opens the popup.
    EXPECT_LT(LV1SetupPopover::Clock::now() - LV1SetupPopover::lastClosed(), 400ms);

    // The click that closed a popup does not open it again.
    QTest::mouseClick(button, Qt::LeftButton);
    testkit::drainEvents();
    EXPECT_FALSE(popover.isOpen());
    // The condition is never true, so this keeps events running for the full 600 ms.
    testkit::spinUntil([] { return false; }, 600ms);
    QTest::mouseClick(button, Qt::LeftButton);
    testkit::drainEvents();
    EXPECT_TRUE(popover.isOpen());

    // The page chosen inside is remembered for the next opening.
    auto* help = popover.popup()->findChild<LV1SetupHelp*>();
    ASSERT_NE(help, nullptr);
    QTest::mouseClick(&help->midiTab(), Qt::LeftButton);
    EXPECT_EQ(help->width(), 800);
    popover.setShown(false);
    testkit::drainEvents();
    EXPECT_FALSE(button->showSetup());
    EXPECT_EQ(controller->viewSettings().flag(LV1SetupHelp::midiPageKey), true);
    // A second help built on the same settings must start on the MIDI page at its width of 800,
    // which shows that the choice lives in the settings and not in the closed popup.
    LV1SetupHelp again(controller->viewSettings(), {});
    EXPECT_TRUE(again.midiPage());
    EXPECT_EQ(again.width(), 800);
    again.setMidiPage(false);
}

// Pictures of the window on the Scenes tab in both languages, of the setup help as the
// window's own tab, and of the popup with each page, to look at.
TEST_F(ScenesViewInAWindow, PicturesOfTheScenesTabAndTheSetupHelp) {
    for (bool estonian : {false, true}) {
        const QString language = estonian ? QStringLiteral("et") : QStringLiteral("en");
        {
            // Selects the tab that the content view opens on, so it must be set before the view is
            // built. It lasts until the end of this block, and the next block sets its own value.
            testkit::ScopedEnv tabSwitch("TB_TAB", "scenes");
            started(true);
            controller->setEstonian(estonian);
            controller->scenes().updateConsoles({foundConsole("lv1-a", "LV1 Main")});
            controller->scenes().setSceneDestination(SceneRecallState::networkDestination);
            auto* content = new ContentView(*controller, updates, {});
            host = std::make_unique<testkit::Host>(content);
            ASSERT_TRUE(host->open({1200, 800}));
            // The cast is unchecked and holds only because the scenes tab was selected above.
            auto& page = static_cast<ScenesView&>(content->page());
            // Waits until a time has replaced the dashes, so the picture shows a running clock.
            ASSERT_TRUE(testkit::spinUntil([&] { return page.clockPanel().clock().text() != QStringLiteral("--:--:--:--"); }));
            EXPECT_EQ(page.outputCard().title(), estonian ? QStringLiteral("Stseenide väljund") : QStringLiteral("Scene output"));
            ASSERT_TRUE(testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/tab-scenes-%1.png").arg(language)));
            // The window goes before the controller that its view was built on. The next block
            // then starts a fresh controller.
            host.reset();
            controller.reset();
        }
        {
            testkit::ScopedEnv tabSwitch("TB_TAB", "setup");
            started(true);
            controller->setEstonian(estonian);
            auto* content = new ContentView(*controller, updates, {});
            host = std::make_unique<testkit::Host>(content);
            ASSERT_TRUE(host->open({1000, 760}));
            ASSERT_NE(content->page().findChild<LV1SetupHelp*>(), nullptr);
            ASSERT_TRUE(testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/tab-setup-%1.png").arg(language)));
            // Only the window is closed here; the popup pictures below reuse this controller and
            // its language.
            host.reset();
        }
        auto* button = new LV1SetupButton(controller->viewSettings());
        host = std::make_unique<testkit::Host>(button);
        ASSERT_TRUE(host->open({200, 60}));
        for (bool midi : {false, true}) {
            // The page is set before opening, since the popup takes its first page from the
            // settings.
            controller->viewSettings().set(LV1SetupHelp::midiPageKey, midi);
            // Opens through setShown() and not by a click: the second page follows right after the
            // first popup closes, when a click would be ignored.
            button->popover().setShown(true);
            testkit::drainEvents();
            ASSERT_TRUE(button->popover().isOpen());
            // Grabs the popup itself, as it is a widget apart from the host window. Two pages in
            // two languages give four files, such as popover-setup-midi-et.png.
            ASSERT_TRUE(testkit::grabbed(*button->popover().popup())
                            .save(QStringLiteral(TICKWELL_PICTURE_DIR "/popover-setup-%1-%2.png")
                                      .arg(midi ? QStringLiteral("midi") : QStringLiteral("network"), language)));
            button->popover().setShown(false);
            testkit::drainEvents();
        }
        host.reset();
        controller.reset();
    }
}

}  // namespace
}  // namespace tickwell
