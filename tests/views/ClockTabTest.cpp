/*
 * Runs the Clock tab and its cards in a real window on top of a real controller. Some tests let
 * the demonstration signal run and wait for the display to follow; others give a card a clock or
 * statistics object of their own and set snapshots by hand, so that exact states can be checked
 * without the engine changing them. Either way a change goes from the model through the event loop
 * to the card, so the events are drained, or a condition is waited for, before the texts and
 * colours are read.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <memory>

#include "ScopedEnv.hpp"
#include "TabTextsTesting.hpp"
#include "WindowTesting.hpp"
#include "views/clock/ClockCard.hpp"
#include "views/clock/ClockTab.hpp"
#include "views/clock/InputCard.hpp"
#include "views/clock/LevelCard.hpp"
#include "views/clock/ReadCard.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/ChoiceBox.hpp"
#include "views/common/ClockSignalLine.hpp"
#include "views/common/CompactLevel.hpp"
#include "views/common/FastClockText.hpp"
#include "views/common/LevelMeter.hpp"
#include "views/common/Palette.hpp"
#include "views/common/StatusDot.hpp"
#include "views/common/StatusLine.hpp"
#include "views/window/ContentView.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;

// The Controller in demonstration mode: the test signal runs at 25 fps from 01:00:00:00.
struct ClockTabInAWindow : testkit::WindowTest {
    std::unique_ptr<testkit::Host> host;

    // Puts the view in a new window, replacing the previous one, and returns it with its own type.
    // EXPECT is used because ASSERT can only leave a function that returns nothing.
    template <class View>
    View* opened(View* view, QSize size) {
        host = std::make_unique<testkit::Host>(view);
        EXPECT_TRUE(host->open(size));
        return view;
    }

    // Chooses an entry of a picker as the user does.
    static void pick(ChoiceBox& box, const QVariant& value) {
        // Looks for the entry by its value, not its text, so it works in either language. Qt emits
        // activated() for a user's choice and not for a change made in code, so it is emitted here
        // by hand. A value that is not offered fails the test and chooses nothing.
        for (std::size_t i = 0; i < box.entries().size(); ++i) {
            if (box.entries()[i].value == value) {
                Q_EMIT box.activated(static_cast<int>(i));
                testkit::drainEvents();
                return;
            }
        }
        ADD_FAILURE() << "no entry for " << value.toString().toStdString();
    }

    // A case names only what matters to it: the rest is 10:00:00:00 at 25 fps. Passing
    // std::nullopt gives a snapshot without a time or a rate.
    static EngineSnapshot snapshotIn(LockState state, std::optional<Timecode> tc = Timecode{10, 0, 0, 0},
                                     std::optional<FrameRate> rate = FrameRate::fps25) {
        EngineSnapshot snapshot;
        snapshot.state = state;
        snapshot.tc = tc;
        snapshot.rate = rate;
        return snapshot;
    }
};

TEST_F(ClockTabInAWindow, ClockRunsWithTheTestSignalAndShowsDashesOnceTheInputIsGone) {
    started(true);
    ClockTab* tab = opened(new ClockTab(*controller), {980, 640});
    ClockCard& card = tab->clockCard();
    // The prefix accepts the first ten seconds, from 01:00:00:00 to 01:00:09:24, so a slow start
    // does not fail the test.
    ASSERT_TRUE(testkit::spinUntil([&] { return card.clock().text().startsWith(QStringLiteral("01:00:0")); }));
    const QString first = card.clock().text();
    // A second, different reading shows that the clock moves and does not merely display its first
    // time.
    ASSERT_TRUE(testkit::spinUntil([&] { return card.clock().text() != first; }));
    EXPECT_EQ(card.clock().color(), Palette::text);
    EXPECT_EQ(card.signalLine().state().status(), (StatusPair{QStringLiteral("Running"), Palette::green}));
    EXPECT_EQ(card.signalLine().rate().text(), QStringLiteral("25 fps"));
    EXPECT_FALSE(card.hint().isVisible());  // demonstration rows exist, an input is chosen

    // Demonstration mode starts armed, which would show the lost input as an alarm.
    controller->scenes().setScenesArmed(false);
    controller->inputsOutputs().setDeviceUID(std::nullopt);
    // The input goes away asynchronously, so the dashes are waited for; the other parts of the
    // card are read only after them.
    ASSERT_TRUE(testkit::spinUntil([&] { return card.clock().text() == QStringLiteral("--:--:--:--"); }));
    EXPECT_EQ(card.clock().color(), Palette::grey);
    EXPECT_EQ(card.signalLine().state().status(), (StatusPair{QStringLiteral("Select input"), Palette::grey}));
    EXPECT_EQ(card.signalLine().rate().text(), QStringLiteral("\u2013 fps"));
    EXPECT_EQ(card.background(), Palette::panel);
}

TEST_F(ClockTabInAWindow, ClockCardFollowsLockFlywheelAndLoss) {
    started(true);
    // Demonstration mode starts armed; these are the looks without scenes armed.
    controller->scenes().setScenesArmed(false);
    // A clock of the test's own, so that the engine's running test signal does not move it.
    LiveClock live;
    ClockCard* card = opened(new ClockCard(controller->inputsOutputs(), controller->scenes(), live), {900, 260});
    struct Case {
        EngineSnapshot snapshot;
        QString text;
        QColor color;
        QColor background;
        StatusPair line;
        QString rate;
    };
    const QColor darkAmber = hexColor(0x2A2208);
    // Locking has no time and no rate yet, so both show placeholders. At drop-frame 29.97 the
    // frames follow a semicolon, at plain 29.97 a colon. When the signal is lost the last time
    // stays on show and only its colour changes; the last case relies on the helper's defaults,
    // hence 10:00:00:00.
    const std::vector<Case> cases{
        {snapshotIn(LockState::locking, std::nullopt, std::nullopt), QStringLiteral("--:--:--:--"), Palette::grey, Palette::panel,
         {QStringLiteral("Locking"), Palette::amber}, QStringLiteral("\u2013 fps")},
        {snapshotIn(LockState::running, Timecode{1, 2, 3, 4}, FrameRate::fps2997df), QStringLiteral("01:02:03;04"), Palette::text,
         Palette::panel, {QStringLiteral("Running"), Palette::green}, QStringLiteral("29.97 DF fps")},
        {snapshotIn(LockState::flywheel, Timecode{1, 2, 3, 5}, FrameRate::fps2997), QStringLiteral("01:02:03:05"), Palette::amber,
         darkAmber, {QStringLiteral("LTC lost, flywheel"), Palette::amber}, QStringLiteral("29.97 fps")},
        // Lost while not armed: grey on the plain panel.
        {snapshotIn(LockState::noSignal, Timecode{1, 2, 3, 5}), QStringLiteral("01:02:03:05"), Palette::grey, Palette::panel,
         {QStringLiteral("No signal"), Palette::grey}, QStringLiteral("25 fps")},
        {snapshotIn(LockState::noCode), QStringLiteral("10:00:00:00"), Palette::grey, Palette::panel,
         {QStringLiteral("Audio present, no LTC"), Palette::amber}, QStringLiteral("25 fps")},
    };
    for (const Case& c : cases) {
        // The same card goes through the cases one after another, so a colour or text left over
        // from the case before would show up as a failure.
        live.setSnapshot(c.snapshot);
        testkit::drainEvents();
        EXPECT_EQ(card->clock().text(), c.text);
        EXPECT_EQ(card->clock().color(), c.color) << c.text.toStdString();
        EXPECT_EQ(card->background(), c.background) << c.line.text.toStdString();
        EXPECT_EQ(card->signalLine().state().status(), c.line);
        EXPECT_EQ(card->signalLine().rate().text(), c.rate);
    }
    // The panel's colour is what is painted.
    live.setSnapshot(snapshotIn(LockState::flywheel));
    testkit::drainEvents();
    // Halfway across and 4 pixels below the card's top edge, where the background is expected to
    // show without text over it.
    EXPECT_EQ(testkit::grabbed(*host).pixelColor(card->geometry().center().x(), card->geometry().top() + 4), darkAmber);

    // The language is switched on the open card, which must change its words and also its decimal
    // mark: 23.976 becomes 23,976.
    controller->setEstonian(true);
    live.setSnapshot(snapshotIn(LockState::running, Timecode{1, 0, 0, 0}, FrameRate::fps23976));
    testkit::drainEvents();
    EXPECT_EQ(card->signalLine().state().status().text, QStringLiteral("Jookseb"));
    EXPECT_EQ(card->signalLine().rate().text(), QStringLiteral("23,976 fps"));
}

TEST_F(ClockTabInAWindow, FirstStartShowsTheHintUntilAnInputIsChosen) {
    started();
    ClockTab* tab = opened(new ClockTab(*controller), {980, 700});
    ClockCard& card = tab->clockCard();
    // With no input chosen, the hint is up and the fields that depend on an input show a dash. The
    // channel picker is disabled as well, since there is no interface whose channels it could
    // list.
    EXPECT_TRUE(card.hint().isVisible());
    EXPECT_TRUE(card.hint().text().startsWith(QStringLiteral("Start here:")));
    EXPECT_EQ(tab->inputCard().interfacePicker().currentText(), QStringLiteral("Select interface"));
    EXPECT_EQ(tab->inputCard().channelPicker().currentText(), QStringLiteral("\u2013"));
    EXPECT_FALSE(tab->inputCard().channelPicker().isEnabled());
    EXPECT_EQ(tab->inputCard().sampleRate().text(), QStringLiteral("\u2013"));
    EXPECT_EQ(tab->levelCard().number().text(), QStringLiteral("\u2013\u221E"));
    EXPECT_EQ(tab->levelCard().verdict().status(), (StatusPair{QStringLiteral("No signal"), Palette::grey}));

    // Choosing in the picker must reach the controller's state, and from there the rest of the
    // tab: the hint goes, the channels open up and the sample rate is filled in.
    pick(tab->inputCard().interfacePicker(), QStringLiteral("__tallowbrook_test__"));
    EXPECT_EQ(controller->inputState().deviceUID, std::optional<std::string>(AudioDeviceInfo::testSignalUID));
    EXPECT_FALSE(card.hint().isVisible());
    EXPECT_TRUE(tab->inputCard().channelPicker().isEnabled());
    EXPECT_EQ(tab->inputCard().sampleRate().text(), QStringLiteral("48.0 kHz"));
    // "Select interface" is offered only while nothing is chosen.
    EXPECT_EQ(tab->inputCard().interfacePicker().entries().size(), 1u);
    // The choice also starts the input, with no further step by the user; locking takes a moment,
    // so it is waited for.
    ASSERT_TRUE(testkit::spinUntil([&] { return card.signalLine().state().status().text == QStringLiteral("Running"); }));
}

// The clock names the chosen interface while it is away: it is still the engineer's choice.
TEST_F(ClockTabInAWindow, AMissingInterfaceShowsAsNotConnectedWithNoChannels) {
    started();
    ClockTab* tab = opened(new ClockTab(*controller), {980, 700});
    // No device has this UID, which stands for an interface that was chosen earlier and is now
    // away.
    controller->inputsOutputs().setDeviceUID("unplugged");
    testkit::drainEvents();
    EXPECT_EQ(tab->inputCard().interfacePicker().currentText(), QStringLiteral("Not connected"));
    EXPECT_EQ(tab->inputCard().channelPicker().currentText(), QStringLiteral("\u2013"));
    EXPECT_FALSE(tab->inputCard().channelPicker().isEnabled());
    EXPECT_EQ(tab->levelCard().verdict().status().text, QStringLiteral("No signal"));
    EXPECT_EQ(tab->clockCard().signalLine().state().status().text, QString::fromUtf8("“unplugged” is not connected"));
    EXPECT_FALSE(tab->clockCard().hint().isVisible()) << "no hint to choose an input";
}

TEST_F(ClockTabInAWindow, ChangingTheFlywheelWhileRunningDoesNotRestartTheInput) {
    started(true);
    ClockTab* tab = opened(new ClockTab(*controller), {980, 700});
    ClockCard& card = tab->clockCard();
    // The fields of a time are padded to two digits, so comparing the texts puts the times in
    // order. Waiting for a full second moves the clock well past its starting time before the
    // flywheel is changed.
    ASSERT_TRUE(testkit::spinUntil([&] { return card.clock().text() >= QStringLiteral("01:00:01:00"); }));
    pick(tab->inputCard().flywheelPicker(), 50);
    EXPECT_EQ(controller->inputState().flywheel, 50);
    EXPECT_EQ(tab->inputCard().flywheelPicker().currentText(), QStringLiteral("50 frames"));
    // A restarted test signal would begin again at 01:00:00:00.
    const QString before = card.clock().text();
    ASSERT_TRUE(testkit::spinUntil([&] { return card.clock().text() != before; }));
    // The later text must also be the greater one. A clock that fell back to its start would read
    // lower, and so would dashes, because a dash sorts before the digits.
    EXPECT_GT(card.clock().text(), before);
}

TEST_F(ClockTabInAWindow, LevelCardReadsTheVerdictAndFillsTheMeter) {
    started(true);
    // Statistics of the test's own, so that the running engine does not overwrite the levels set
    // below.
    LiveStats stats;
    LevelCard* card = opened(new LevelCard(controller->inputsOutputs(), stats), {480, 200});
    struct Case {
        double db;
        QString number;
        StatusPair verdict;
    };
    // The values sit at the edges of the verdicts. At -60 there is still no signal, and -59.9 is
    // already too quiet; -30 and -6 both belong to OK, -5.9 is too hot and -1 counts as clipping.
    // The expected texts use a true minus sign, not a hyphen.
    for (const Case& c : {Case{-60, QStringLiteral("–∞"), {QStringLiteral("No signal"), Palette::grey}},
                          Case{-59.9, QStringLiteral("−59.9"), {QStringLiteral("Too quiet"), Palette::amber}},
                          Case{-30, QStringLiteral("−30.0"), {QStringLiteral("OK"), Palette::green}},
                          Case{-6, QStringLiteral("−6.0"), {QStringLiteral("OK"), Palette::green}},
                          Case{-5.9, QStringLiteral("−5.9"), {QStringLiteral("Too hot"), Palette::amber}},
                          Case{-1, QStringLiteral("−1.0"), {QStringLiteral("Clipping, reduce level"), Palette::red}}}) {
        EngineSnapshot snapshot;
        snapshot.peakDB = c.db;
        stats.setSnapshot(snapshot);
        testkit::drainEvents();
        EXPECT_EQ(card->number().text(), c.number);
        EXPECT_EQ(card->verdict().status(), c.verdict) << c.db;
        // The meter gets the level itself, not the rounded text, and takes its colour from the
        // verdict, so the bar and the words cannot disagree.
        EXPECT_EQ(card->meter().level(), c.db);
        EXPECT_EQ(card->meter().color(), c.verdict.color);
    }
    // After the switch the number has a decimal comma, and the verdict and the card's title are
    // translated too.
    controller->setEstonian(true);
    EngineSnapshot snapshot;
    snapshot.peakDB = -18;
    stats.setSnapshot(snapshot);
    testkit::drainEvents();
    EXPECT_EQ(card->number().text(), QStringLiteral("−18,0"));
    EXPECT_EQ(card->verdict().status().text, QStringLiteral("Korras"));
    EXPECT_EQ(card->title(), QStringLiteral("Sisendi tase"));
}

TEST_F(ClockTabInAWindow, CompactLevelKeepsItsVerdictOnOneLineInANarrowPanel) {
    started(true);
    LiveStats stats;
    CompactLevel* level = opened(new CompactLevel(controller->inputsOutputs(), stats), {240, 40});
    EngineSnapshot snapshot;
    // This level brings up the longest of the verdicts checked here, the one most likely to wrap
    // in a panel 240 pixels wide.
    snapshot.peakDB = -0.5;
    stats.setSnapshot(snapshot);
    testkit::drainEvents();
    EXPECT_EQ(level->number().text(), QStringLiteral("−0.5 dBFS"));
    EXPECT_EQ(level->verdict().status(), (StatusPair{QStringLiteral("Clipping, reduce level"), Palette::red}));
    EXPECT_FALSE(level->verdict().label().wordWrap());
    // Far below the -60 floor the number becomes the infinity sign; it does not read -120.0.
    snapshot.peakDB = -120;
    stats.setSnapshot(snapshot);
    testkit::drainEvents();
    EXPECT_EQ(level->number().text(), QStringLiteral("–∞ dBFS"));
}

TEST_F(ClockTabInAWindow, ResetCountsZeroesTheRunningEngineAndDoesNothingWithoutOne) {
    started(true);
    ReadCard* card = opened(new ReadCard(controller->inputsOutputs(), controller->liveStats()), {900, 160});
    // At 25 fps more than 40 frames take about 1.6 seconds. Starting from so high a count, a value
    // under 10 can only come from the reset.
    ASSERT_TRUE(testkit::spinUntil([&] { return card->countValue(0).text().toInt() > 40; }));
    EXPECT_EQ(card->quality().text(), QStringLiteral("100 %"));
    EXPECT_EQ(card->dot().color(), Palette::green);
    EXPECT_EQ(card->countCell(1).toolTip(), QStringLiteral("Frames that could not be read. A few at start and stop are normal."));
    QTest::mouseClick(&card->resetButton(), Qt::LeftButton);
    // The zeros come with the next statistics, and counting starts again.
    EXPECT_TRUE(testkit::spinUntil([&] { return card->countValue(0).text().toInt() < 10; }, 1s));

    controller->inputsOutputs().setDeviceUID(std::nullopt);
    testkit::drainEvents();
    // With no input there is no engine to reset. The click must do no harm, and the card keeps its
    // resting look: a dash for the quality, a grey dot and a count of 0.
    QTest::mouseClick(&card->resetButton(), Qt::LeftButton);
    testkit::drainEvents();
    EXPECT_EQ(card->quality().text(), QStringLiteral("\u2013"));
    EXPECT_EQ(card->dot().color(), Palette::grey);
    EXPECT_EQ(card->countValue(0).text(), QStringLiteral("0"));
}

// Pictures of the Clock tab as the window opens on it, in both languages, to look at.
TEST_F(ClockTabInAWindow, PicturesOfTheWindowOnTheClockTab) {
    testkit::ScopedEnv tab("TB_TAB", std::nullopt);
    // Each language gets a new controller and a new window, so the second picture does not depend
    // on what the first round left behind.
    for (bool estonian : {false, true}) {
        started(true);
        controller->setEstonian(estonian);
        auto* view = new ContentView(*controller, updates, {});
        opened(view, {980, 700});
        // Waits until more than 20 frames have been read, so that the picture shows a running
        // clock with filled-in counts.
        ASSERT_TRUE(testkit::spinUntil([&] {
            // The cast is not checked at run time: it holds only as long as the window opens on
            // the Clock tab.
            return static_cast<ClockTab&>(view->page()).readCard().countValue(0).text().toInt() > 20;
        }));
        // The language code replaces %1, which gives tab-clock-en.png and tab-clock-et.png; each
        // run overwrites the pictures of the last.
        testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/tab-clock-%1.png")
                                         .arg(estonian ? QStringLiteral("et") : QStringLiteral("en")));
        auto& page = static_cast<ClockTab&>(view->page());
        EXPECT_EQ(page.inputCard().title(), estonian ? QStringLiteral("Sisend") : QStringLiteral("Input"));
        EXPECT_EQ(page.readCard().resetButton().text(), estonian ? QStringLiteral("Nulli loendurid") : QStringLiteral("Reset counts"));
        // The window goes first, because its view was built on the controller and must not outlive
        // it.
        host.reset();
        controller.reset();
    }
}

}  // namespace
}  // namespace tickwell
