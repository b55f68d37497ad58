/*
 * Drives the names column inside a real window with mouse, drag and click events, then compares
 * three things: the column's widgets, the timeline's view state and the controller's automation.
 * The fixture makes the controller, open() adds the rows and builds the view over it, and settle()
 * brings the column up to date after a change, so it has to run before rows, cards or buttons are
 * looked up. Questions are answered from a queue that a test fills before the click that asks.
 * Several tests also read colours from grabbed pictures, and some save those pictures to disk.
 */
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <cmath>
#include <memory>

#include "TestWav.hpp"
#include "NamesTesting.hpp"
#include "WindowTesting.hpp"
#include "faders/AutoRanges.hpp"
#include "views/common/ElidedLabel.hpp"
#include "views/timeline/FaderTimelineView.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/TimelineButton.hpp"
#include "views/timeline/TimelineCommands.hpp"
#include "views/timeline/menus/SubRowRemoveButton.hpp"
#include "views/timeline/menus/TimelineMenus.hpp"
#include "views/timeline/menus/WaveStartPopup.hpp"
#include "views/timeline/names/HandBadge.hpp"
#include "views/timeline/names/LaneNameRow.hpp"
#include "views/timeline/names/LanesBadge.hpp"
#include "views/timeline/names/MuteRowCard.hpp"
#include "views/timeline/names/NamesColumn.hpp"
#include "views/timeline/names/RowButtonGroup.hpp"
#include "views/timeline/names/SendPickerPopup.hpp"
#include "views/timeline/names/SendPickerRows.hpp"

namespace tickwell {
namespace {

using testkit::strips::at;
using testkit::strips::mute;
using testkit::strips::point;

// Indexes count from 0 while the shown names count from 1, so index 0 is "Ch 1".
const FaderTrack ch1 = testkit::strips::channel(0);
const FaderTrack ch2 = testkit::strips::channel(1);
const FaderTrack ch3 = testkit::strips::channel(2);

// The send from Ch 1 to FX 1: channel index 0, aux index 0.
const FaderTrack fx1{FaderTrack::channel, 0, 0};

// The timeline in a window over a Controller that was made but not started (no poll drops holds
// by hand), with three channel rows, the second with its mute row.
struct NamesColumnInAWindow : testkit::WindowTest {
    std::unique_ptr<testkit::Host> host;
    // Plain pointers into the window, null until open() sets them. Calling open() again replaces
    // them, so a test must not keep the old ones across it.
    FaderTimelineView* view = nullptr;
    NamesColumn* column = nullptr;
    TimelineViewState* stateOf = nullptr;
    // The modifier keys the timeline believes are held. A test sets them here instead of sending
    // key events.
    ModifierKeys keys;
    // Counts the model's changed signals since the fixture was made.
    int viewChanges = 0;

    NamesColumnInAWindow() { made(); }
    // The window goes first, so no open view is left when the language is switched back to
    // English. The language flag is shared between tests and has to be restored.
    ~NamesColumnInAWindow() override {
        host.reset();
        LanguageFlag::shared().switchTo(false, false);
    }

    // Adds the rows before the view is built, so the first layout already holds them. It returns
    // void because the ASSERT macros leave the enclosing function with a plain return.
    void open(QSize size = {900, 600}) {
        for (const FaderTrack& track : {ch1, ch2, ch3}) controller->faderAutomation().addFaderRow(track);
        controller->faderAutomation().setMuteRow(ch2, true);
        view = new FaderTimelineView(*controller);
        // The reader is asked for the keys when they are needed, so changing the field just before
        // a click is enough.
        view->model().modifiers().setReader([this] { return keys; });
        QObject::connect(&view->model(), &TimelineViewModel::changed, [this] { ++viewChanges; });
        host = std::make_unique<testkit::Host>(view);
        ASSERT_TRUE(host->open(size));
        column = view->findChild<NamesColumn*>();
        ASSERT_NE(column, nullptr);
        settle();
    }
    // An answer by button index. In the questions asked here, 0 goes ahead and 1 is Cancel.
    static Prompts::Answer answer(std::size_t button) {
        Prompts::Answer chosen;
        chosen.button = button;
        return chosen;
    }
    TimelineViewState& state() { return view->model().state(); }
    TimelineSettings& settings() { return view->model().settings(); }
    std::size_t undoSteps() const { return controller->timelineState().timelineUndo.size(); }
    // Drains twice: first so that pending changes arrive before the refresh, then so that events
    // posted by the refresh are handled before a test looks at widgets.
    void settle() {
        testkit::drainEvents();
        column->refresh();
        testkit::drainEvents();
    }
    // Marks the strips as moved by hand just now, then settles so that their badges can be looked
    // up.
    void holdByHand(const std::vector<FaderTrack>& tracks) {
        std::unordered_map<FaderTrack, Controller::Clock::time_point> moves;
        for (const FaderTrack& track : tracks) moves[track] = Controller::Clock::now();
        controller->faderAutomation().setManualMoves(moves);
        settle();
    }
    std::vector<LaneBand> layout() { return view->model().layout(); }
    // Searches the row's button group afresh on every call. The lane must have a row, since the
    // result of row() is used without a null check.
    template <class Button>
    QList<Button*> buttonsOf(const FaderTrack& track) {
        return column->row(track)->buttons()->findChildren<Button*>();
    }
    // Finds the button by the letter it shows, "R" or "W", and gives null if the row has none.
    RWButton* rw(const FaderTrack& track, const QString& letter) {
        for (RWButton* button : buttonsOf<RWButton>(track)) {
            if (button->text() == letter) return button;
        }
        return nullptr;
    }
    // The line under the name is found by its object name, "laneSummary"; null means the row has
    // no such line.
    QAbstractButton* secondLine(const FaderTrack& track) {
        return column->row(track)->content()->findChild<QAbstractButton*>(QStringLiteral("laneSummary"));
    }
    // A press, moves and a release at points of the column, delivered as the window delivers them:
    // to the widget under the press, from which they pass on to the column unless taken.
    void drag(std::vector<QPointF> path) {
        // The target is picked once, at the press, and keeps every later event even when the
        // pointer leaves it, as Qt's mouse grab does. Where no child lies under the press, the
        // column itself is the target.
        QWidget* target = column->childAt(path.front().toPoint());
        if (!target) target = column;
        const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
            // Points are given in the column's coordinates, but an event must carry the target's
            // own. Qt maps them again when an event passes up to a parent.
            const QPointF local = target->mapFrom(column, at);
            QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        };
        send(QEvent::MouseButtonPress, path.front(), Qt::LeftButton);
        for (std::size_t i = 1; i < path.size(); ++i) send(QEvent::MouseMove, path[i], Qt::LeftButton);
        // A release reports the buttons still down after it, so the state is NoButton although the
        // left button caused the event.
        send(QEvent::MouseButtonRelease, path.back(), Qt::NoButton);
    }
    // With a single point the move loop does not run, leaving a press and a release in the same
    // place.
    void click(QPointF at) { drag({at}); }
};

TEST_F(NamesColumnInAWindow, RowsLineUpWithTheLanesAfterHeightDrags) {
    open();
    // The first lane's bottom edge, grabbed 2 points above it and dragged 40 down.
    drag({{40, 62}, {40, 82}, {40, 102}});
    EXPECT_EQ(settings().heightsText(), "0/0:104");
    // The second lane's mute strip (now 104 + 64 ... 104 + 96) dragged 20 taller from inside a row.
    drag({{120, 104 + 96 - 1}, {120, 104 + 96 + 19}});
    // The strip was 32 high and its lower edge moved by 20, giving 52. The lane's own 64 are
    // unchanged.
    EXPECT_EQ(settings().muteHeightsText(), "0/1:52");
    // Neither drag may count as a click on the row it began in.
    EXPECT_TRUE(state().selection.selectedLanes.empty());
    settle();

    const std::vector<LaneBand> bands = layout();
    ASSERT_EQ(bands.size(), 3u);
    // The band starts where the first lane ends, at 104, and its height includes the strip: 64 +
    // 52 = 116.
    EXPECT_EQ(bands[1], (LaneBand{ch2, 104, 116, 52}));
    const QImage picture = testkit::grabbed(*column);
    for (const LaneBand& band : bands) {
        const LaneNameRow* row = column->row(band.track);
        ASSERT_NE(row, nullptr);
        // A row covers its band without the mute strip, which has a card of its own. For the
        // second lane that is 64 high from y = 104, with the card below it from y = 168.
        EXPECT_EQ(row->geometry(), QRect(0, static_cast<int>(band.top), 200, static_cast<int>(band.h - band.strip)));
        // Each row's rule lies on the last pixel of its band, where the lane's band ends.
        const int ruleY = static_cast<int>(band.top + band.h - band.strip) - 1;
        EXPECT_EQ(picture.pixelColor(2, ruleY), Palette::line) << band.top;
        // Two pixels higher must have another colour, or a row filled with the line colour would
        // pass as well.
        EXPECT_NE(picture.pixelColor(2, ruleY - 2), Palette::line) << band.top;
        if (band.strip > 0) {
            const MuteRowCard* card = column->muteCard(band.track);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->geometry(),
                      QRect(0, static_cast<int>(band.top + band.h - band.strip), 200, static_cast<int>(band.strip)));
            EXPECT_EQ(picture.pixelColor(2, static_cast<int>(band.top + band.h) - 1), Palette::line);
        }
    }
    // The column must be at least as tall as all bands together, here 104 + 116 + 64 = 284.
    EXPECT_GE(column->minimumHeight(), static_cast<int>(LaneLayout::totalHeight(bands)));

    // In the window: every lane's last pixel row is a rule both in the names column and in the
    // lanes area, on the same line of the window.
    const QImage window = testkit::grabbed(*host);
    QWidget* lanes = view->lanesPlace();
    for (const LaneBand& band : bands) {
        const int bottom = static_cast<int>(band.top + band.h) - 1;
        // Both points are mapped into the host's coordinates, so the two areas can be compared
        // even though they are separate widgets.
        const QPoint name = column->mapTo(host.get(), QPoint(2, bottom));
        const QPoint lane = lanes->mapTo(host.get(), QPoint(lanes->width() - 4, bottom));
        EXPECT_EQ(name.y(), lane.y());
        EXPECT_EQ(window.pixelColor(name), Palette::line) << band.top;
        EXPECT_EQ(window.pixelColor(lane), Palette::line) << band.top;
        // Three pixels below the rule the colour has to differ again, which shows that the match
        // above is a thin line.
        EXPECT_NE(window.pixelColor(name + QPoint(0, 3)), Palette::line) << band.top;
    }
    EXPECT_GT(viewChanges, 0) << "the timeline hears of every change";
}

TEST_F(NamesColumnInAWindow, TheResizeCursorFollowsThePointerOverTheRowsAndWhatIsOnThem) {
    open();
    const LaneBand first = layout().front();
    const auto moveTo = [&](QPoint at) {
        // Without a child under the pointer, the test would not show that the cursor also changes
        // over the widgets lying on the column.
        ASSERT_NE(column->childAt(at), nullptr) << "the pointer is over a row's widget, not the bare column";
        QTest::mouseMove(column, at);
        testkit::drainEvents();
    };
    // The lane ends at y = 64, so the pointer goes to 62 for the resize cursor and then to 20,
    // well away from either edge, for the arrow.
    const int bottom = static_cast<int>(first.top + first.h);
    moveTo({100, bottom - 2});
    EXPECT_EQ(column->cursor().shape(), Qt::SizeVerCursor);
    moveTo({100, static_cast<int>(first.top) + 20});
    EXPECT_EQ(column->cursor().shape(), Qt::ArrowCursor);
    // Over the name's text, next to the edge of the mute strip of the second lane.
    const LaneBand second = layout()[1];
    ASSERT_GT(second.strip, 0);
    // The second band runs from 64 to 160 with a strip of 32, so the strip begins at 128 and the
    // pointer stands at 126.
    moveTo({60, static_cast<int>(second.top + second.h - second.strip) - 2});
    EXPECT_EQ(column->cursor().shape(), Qt::SizeVerCursor);
    // The middle of the strip, y = 144, is far from both of its edges.
    moveTo({60, static_cast<int>(second.top + second.h - second.strip / 2)});
    EXPECT_EQ(column->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(NamesColumnInAWindow, ClicksOnNamesSelectAndTheCardsShowIt) {
    open();
    // y = 20 falls in the first lane, which covers 0 to 64.
    click({100, 20});
    EXPECT_EQ(state().selection.selectedLanes, (std::unordered_set<FaderTrack>{ch1}));
    keys.ctrl = true;
    // The third lane starts at 64 + 96 = 160, so this click is at y = 180. With Ctrl held it adds
    // to the selection instead of replacing it.
    click({100, 64 + 96 + 20});
    keys.ctrl = false;
    EXPECT_EQ(state().selection.selectedLanes, (std::unordered_set<FaderTrack>{ch1, ch3}));
    settle();
    EXPECT_TRUE(column->row(ch1)->model().selected);
    EXPECT_FALSE(column->row(ch2)->model().selected);
    const QImage picture = testkit::grabbed(*column);
    // The selected card's 2-point amber border, left edge of the card at x = 6.
    EXPECT_LT(testkit::distance(picture.pixelColor(6, 32), Palette::amber), 40);
    EXPECT_GT(testkit::distance(picture.pixelColor(6, 64 + 32), Palette::amber), 80);
}

TEST_F(NamesColumnInAWindow, RWAndHandButtonsReachTheController) {
    open();
    // Ch 3 stays outside the selection on purpose: a button on an unselected lane changes that
    // lane alone, while one on a selected lane changes the whole selection.
    state().selection.selectedLanes = {ch1, ch2};
    rw(ch3, "R")->click();
    testkit::drainEvents();
    EXPECT_FALSE(controller->automationState().faderSetup.reads(ch3));
    EXPECT_TRUE(controller->automationState().faderSetup.reads(ch1));
    // Ch 1 is selected, so its W also turns on writing for Ch 2.
    rw(ch1, "W")->click();
    testkit::drainEvents();
    EXPECT_TRUE(controller->automationState().faderSetup.writes(ch1));
    EXPECT_TRUE(controller->automationState().faderSetup.writes(ch2));
    settle();
    EXPECT_TRUE(rw(ch2, "W")->isOn()) << "the buttons show the state after the setter";
    EXPECT_FALSE(rw(ch3, "R")->isOn());

    // The hand badge is there only while the strip is held, so none may exist before holdByHand().
    EXPECT_TRUE(buttonsOf<HandBadge>(ch1).empty());
    holdByHand({ch1, ch2});
    ASSERT_EQ(buttonsOf<HandBadge>(ch1).size(), 1u);
    EXPECT_EQ(buttonsOf<HandBadge>(ch1)[0]->text(), "HAND");
    buttonsOf<HandBadge>(ch1)[0]->click();
    EXPECT_TRUE(controller->faderEngineState().manualTracks.empty()) << "both selected strips return";
    // Neither the R and W switches nor giving strips back takes an undo step.
    EXPECT_EQ(undoSteps(), 0u);
}

TEST_F(NamesColumnInAWindow, RemovedAndFoldedLanesComeBackFromTheSecondLine) {
    open();
    // The point matters: a send that holds automation is asked about before it is hidden, and is
    // counted on the second line afterwards.
    controller->faderAutomation().setFaderPoints({point(fx1, at(1))});
    controller->faderAutomation().setSendRow(fx1, true);
    settle();
    ASSERT_NE(column->row(fx1), nullptr) << "the send row is shown under its channel";
    // The send row's "−" box hides it after asking, since it holds points.
    const auto minus = buttonsOf<SubRowRemoveButton>(fx1);
    ASSERT_EQ(minus.size(), 1u);
    // The answer has to be queued before the click, because the question is asked while the click
    // is being handled.
    prompts.answers.push_back(answer(0));
    minus[0]->click();
    settle();
    EXPECT_EQ(column->row(fx1), nullptr);
    EXPECT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(undoSteps(), 1u);
    ASSERT_NE(secondLine(ch1), nullptr);
    // The send's own row is gone, so its channel's second line tells of it and offers the way
    // back.
    EXPECT_EQ(secondLine(ch1)->text(), "1 removed · Bring back");
    EXPECT_EQ(secondLine(ch1)->toolTip(), "Removed lanes with automation (do not play):\nCh 1  \u2192  FX 1");
    EXPECT_TRUE(buttonsOf<LanesBadge>(ch1)[0]->look().removed);

    secondLine(ch1)->click();
    settle();
    ASSERT_NE(column->row(fx1), nullptr);
    // Hiding was the first undo step and bringing back is the second.
    EXPECT_EQ(undoSteps(), 2u);

    // Folding also hides the send's row, but differs from removing it: the lane keeps playing, as
    // the second line says, and the badge looks folded instead of removed.
    controller->faderAutomation().toggleRowOpen(ch1);
    settle();
    EXPECT_EQ(column->row(fx1), nullptr) << "folded";
    ASSERT_NE(secondLine(ch1), nullptr);
    EXPECT_EQ(secondLine(ch1)->text(), "1 playing · Show");
    EXPECT_TRUE(buttonsOf<LanesBadge>(ch1)[0]->look().folded);
    secondLine(ch1)->click();
    settle();
    EXPECT_NE(column->row(fx1), nullptr);
    EXPECT_EQ(undoSteps(), 2u) << "Show takes no undo step";
}

TEST_F(NamesColumnInAWindow, TheLanesBadgeOpensOnePickerThatStaysOpenAcrossItsTicks) {
    open();
    LanesBadge* badge = buttonsOf<LanesBadge>(ch1)[0];
    badge->click();
    ASSERT_NE(column->picker(), nullptr);
    // The view state names the channel whose picker is open, so it has to change together with the
    // popup.
    EXPECT_EQ(state().popovers.sendPicker, ch1);
    // The picker's buttons are found by object name: the send's label for its row, and the label
    // with " ON/OFF" for its mute strip.
    auto* fx = column->picker()->findChild<QAbstractButton*>("FX 1");
    ASSERT_NE(fx, nullptr);
    fx->click();
    testkit::drainEvents();
    EXPECT_EQ(controller->automationState().faderSetup.shownSends, (std::vector<FaderTrack>{fx1}));
    ASSERT_NE(column->picker(), nullptr) << "the picker stays open";
    auto* onOff = column->picker()->findChild<QAbstractButton*>("FX 1 ON/OFF");
    ASSERT_NE(onOff, nullptr);
    onOff->click();
    testkit::drainEvents();
    // The order follows the lanes and not the time of adding: the send lies under Ch 1 and so
    // comes before Ch 2, whose strip was there first.
    EXPECT_EQ(controller->automationState().faderSetup.muteRows, (std::vector<FaderTrack>{fx1, ch2}));
    settle();
    ASSERT_NE(column->muteCard(fx1), nullptr) << "the send row got its ON/OFF strip";

    // Opened without closing the first picker, to show that the new one takes its place.
    buttonsOf<LanesBadge>(ch3)[0]->click();
    testkit::drainEvents();
    ASSERT_NE(column->picker(), nullptr);
    EXPECT_EQ(column->picker()->channel(), ch3) << "one picker at a time";
    EXPECT_EQ(state().popovers.sendPicker, ch3);
    column->picker()->close();
    testkit::drainEvents();
    // Closing the popup must clear the view state too, or it would still name a channel with no
    // picker.
    EXPECT_EQ(state().popovers.sendPicker, std::nullopt);
}

// The question is a real modal dialog here, answered with a click on its button: the picker
// behind it stays open and shows the change.
TEST_F(NamesColumnInAWindow, APickerTickThatAsksFirstKeepsThePickerOpen) {
    open();
    // The send needs a point, or unticking it would hide the row without a question.
    controller->faderAutomation().setFaderPoints({point(fx1, at(2))});
    controller->faderAutomation().setSendRow(fx1, true);
    settle();
    buttonsOf<LanesBadge>(ch1)[0]->click();
    testkit::drainEvents();
    // A QPointer turns null when its object is deleted. That lets the test see that the same popup
    // outlives the dialog, and later that it is really gone.
    QPointer<SendPickerPopup> picker = column->picker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isVisible());
    int asked = 0;
    // Runs while the question is open and clicks through the real dialog. The counter shows that
    // it was asked exactly once.
    prompts.whileOpen = [&](const Prompts::Alert&) {
        ++asked;
        testkit::clickThroughADialog(host.get());
    };
    prompts.answers.push_back(answer(0));
    auto* fx = picker->findChild<QAbstractButton*>("FX 1");
    ASSERT_NE(fx, nullptr);
    QTest::mouseClick(fx, Qt::LeftButton);
    testkit::drainEvents();
    EXPECT_EQ(asked, 1);
    // The tick took effect, so the send's row is hidden while the picker is still there.
    EXPECT_TRUE(controller->automationState().faderSetup.shownSends.empty());
    ASSERT_NE(picker, nullptr) << "the picker stays open";
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(state().popovers.sendPicker, ch1);

    // A click elsewhere closes it.
    QTest::mouseClick(column, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
    testkit::drainEvents();
    EXPECT_EQ(picker, nullptr);
    EXPECT_EQ(state().popovers.sendPicker, std::nullopt);
}

// The picker's texts in their colours, read from its picture: "automation" dim, a send's
// "ON/OFF" red while that send holds ON/OFF changes and dim otherwise, the title dim.
TEST_F(NamesColumnInAWindow, ThePickerDrawsItsTextsInTheirColours) {
    // FX 2 gets no ON/OFF changes and serves as the contrast to FX 1.
    const FaderTrack fx2{FaderTrack::channel, 0, 1};
    for (const bool estonian : {false, true}) {
        SCOPED_TRACE(estonian ? "et" : "en");
        LanguageFlag::shared().switchTo(estonian, false);
        // Each language starts with a new controller and window, so nothing from the English pass
        // shows in the Estonian one.
        made();
        open();
        // Only FX 1 gets changes, on at 2 seconds and off at 4, so only its "ON/OFF" should be
        // red.
        controller->faderAutomation().setMuteCues({mute(fx1, at(2)), mute(fx1, at(4), false)});
        settle();
        buttonsOf<LanesBadge>(ch1)[0]->click();
        testkit::drainEvents();
        QPointer<SendPickerPopup> picker = column->picker();
        ASSERT_NE(picker, nullptr);
        const std::vector<SendPickerRows::Row> rows = SendPickerRows::rows(ch1, view->model());
        // The size is asserted before rows 2 and 3 are read, and their tracks before their labels
        // are used to find buttons.
        ASSERT_GE(rows.size(), 4u);
        ASSERT_EQ(rows[2].track, fx1);
        ASSERT_EQ(rows[3].track, fx2);
        const QImage picture = picker->grab().toImage();
        picture.save(QStringLiteral(TICKWELL_PICTURE_DIR "/send-picker-%1.png").arg(estonian ? "et" : "en"));
        // Finds a button by object name, then the label in it with exactly these words, and reads
        // the text colour from that label's part of the picture against the panel colour.
        const auto inkOf = [&](const QString& button, const QString& words) {
            auto* owner = picker->findChild<QAbstractButton*>(button);
            EXPECT_NE(owner, nullptr) << button.toStdString();
            // EXPECT does not leave the function, so the null case needs its own return. ASSERT
            // cannot be used here, because the lambda returns a value.
            if (owner == nullptr) return QColor();
            for (QLabel* label : owner->findChildren<QLabel*>()) {
                if (label->text() == words) {
                    // The label sits inside a button, so its corner has to be mapped into the
                    // picker, whose coordinates the picture uses.
                    return testkit::ink(picture, QRect(label->mapTo(picker.data(), QPoint(0, 0)), label->size()), Palette::panel);
                }
            }
            ADD_FAILURE() << "no " << words.toStdString() << " on " << button.toStdString();
            return QColor();
        };
        const QString automation = estonian ? QStringLiteral("automaatika") : QStringLiteral("automation");
        const QString fx1Name = QString::fromStdString(rows[2].label);
        const QString fx2Name = QString::fromStdString(rows[3].label);
        // A distance of up to 6 is let through, since the colour is read from drawn text and need
        // not match exactly.
        EXPECT_LE(testkit::distance(inkOf(QStringLiteral("Mute"), automation), Palette::dim), 6);
        EXPECT_LE(testkit::distance(inkOf(fx1Name + QStringLiteral(" ON/OFF"), QStringLiteral("ON/OFF")), Palette::red), 6);
        EXPECT_LE(testkit::distance(inkOf(fx2Name + QStringLiteral(" ON/OFF"), QStringLiteral("ON/OFF")), Palette::dim), 6);
        EXPECT_LE(testkit::distance(inkOf(fx2Name, fx2Name), Palette::text), 6);
        // Only direct children are searched, otherwise a label inside one of the buttons could be
        // taken for the title. It also means that geometry() is already in the picker's
        // coordinates.
        auto* title = picker->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(title, nullptr);
        EXPECT_LE(testkit::distance(testkit::ink(picture, title->geometry(), Palette::panel), Palette::dim), 6);
        picker->close();
        // The window goes before the controller, because its view was built on a reference to that
        // controller.
        host.reset();
        controller.reset();
    }
}

TEST_F(NamesColumnInAWindow, AMuteStripRemovesItselfAfterAsking) {
    open();
    // A change on the strip is what makes its removal ask first.
    controller->faderAutomation().setMuteCues({mute(ch2, at(2))});
    settle();
    auto* remove = column->muteCard(ch2)->findChild<SubRowRemoveButton*>();
    ASSERT_NE(remove, nullptr);
    // Cancel comes first: the strip must stay and no undo step may be taken. That is also why the
    // same button can be clicked again below.
    prompts.answers.push_back(answer(1));
    remove->click();
    testkit::drainEvents();
    EXPECT_EQ(controller->automationState().faderSetup.muteRows, (std::vector<FaderTrack>{ch2})) << "Cancel";
    EXPECT_EQ(undoSteps(), 0u);
    prompts.answers.push_back(answer(0));
    remove->click();
    settle();
    EXPECT_TRUE(controller->automationState().faderSetup.muteRows.empty());
    EXPECT_EQ(column->muteCard(ch2), nullptr);
    // Only the confirmed removal counts.
    EXPECT_EQ(undoSteps(), 1u);
}

TEST_F(NamesColumnInAWindow, DroppingAWavFileOnARowImportsItAtTheDropTime) {
    open();
    // A place in the names column stands for no time, so the wave's start comes from the edit
    // cursor.
    state().cursor.editCursor = 3725;
    const std::filesystem::path file = dir / "Vocal take.wav";
    // Half a second of sound: 24000 frames at 48000.
    testkit::writeWav(file, {.rate = 48000, .frames = 24000},
                      [](sf_count_t frame, int) { return frame % 48 < 24 ? 0.8f : -0.8f; });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    LaneNameRow* row = column->row(ch3);
    const QPointF at(100, 20);
    // Drag and drop events are sent straight to the row, so no drag by the system is needed.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The import runs on after the drop event returns, so the test waits for the wave to appear.
    ASSERT_TRUE(testkit::spinUntil([&] { return controller->levelsState().audioWaves.size() == 1; }));
    const AudioWave& wave = controller->levelsState().audioWaves[0];
    EXPECT_EQ(wave.name, "Vocal take.wav");
    EXPECT_EQ(wave.lane, ch3);
    EXPECT_DOUBLE_EQ(wave.take.start, 3725);

    QMimeData text;
    text.setText("not a file");
    QDragEnterEvent refused(at.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Cleared beforehand, so that it can only read true afterwards if something accepted the
    // event.
    refused.setAccepted(false);
    QApplication::sendEvent(row, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(NamesColumnInAWindow, TitlesAndSecondLinesFollowTheLanguage) {
    open();
    controller->faderAutomation().setFaderNames({{ch2, "Lead vox"}});
    // The FX 1 send gets a point but no row of its own, which makes it the one removed lane that
    // the second line counts further down.
    controller->faderAutomation().setFaderPoints({point(ch1, at(1)), point(ch1, at(2)), point(fx1, at(3))});
    controller->faderAutomation().setMuteCues({mute(ch2, at(2)), mute(ch2, at(4), false)});
    controller->faderAutomation().setSendRow(FaderTrack::pan(ch1), true);
    // Sets Ch 3 to 40 high, too low for two lines, which twoLines() confirms below.
    settings().setHeightsText("0/2:40");
    state().selection.selectedLanes = {ch2};
    state().selection.laneCursor = ch1;
    settle();
    holdByHand({ch3});
    EXPECT_EQ(column->row(ch2)->nameLabel()->text(), "Lead vox");
    // text() is the whole name and shownText() what is left after shortening, so equal texts mean
    // that nothing was cut.
    EXPECT_EQ(column->row(ch2)->nameLabel()->shownText(), "Lead vox") << "a name with room is not cut";
    EXPECT_EQ(column->row(ch2)->nameLabel()->toolTip(), "Ch 2  Lead vox");
    EXPECT_FALSE(column->row(ch3)->model().twoLines());
    EXPECT_EQ(column->row(ch3)->buttons()->parentWidget()->parentWidget(), column->row(ch3));
    ASSERT_TRUE(host->grab().save(QStringLiteral(TICKWELL_PICTURE_DIR "/names-column-en.png")));

    LanguageFlag::shared().switchTo(true, false);
    settle();
    // The hold is stamped anew after the switch, so the badge is there to be read in Estonian.
    holdByHand({ch3});
    ASSERT_EQ(buttonsOf<HandBadge>(ch3).size(), 1u);
    EXPECT_EQ(column->row(FaderTrack::pan(ch1))->nameLabel()->text(), "\u2194 Panoraam");
    // The badge counts the shown lane, the pan row, while the second line counts the hidden send.
    EXPECT_EQ(buttonsOf<LanesBadge>(ch1)[0]->text(), "Rajad 1");
    EXPECT_EQ(secondLine(ch1)->text(), "1 eemaldatud · Too tagasi");
    EXPECT_EQ(buttonsOf<HandBadge>(ch3)[0]->text(), "KÄSI");
    ASSERT_TRUE(host->grab().save(QStringLiteral(TICKWELL_PICTURE_DIR "/names-column-et.png")));
}

// A waveform of `seconds` at 20 columns a second, swelling and fading.
AudioWave waveOf(const std::string& name, double start, double seconds, std::optional<FaderTrack> lane) {
    AudioWave wave;
    wave.id = UUID::random();
    wave.name = name;
    wave.take.id = UUID::random();
    wave.take.start = start;
    wave.take.rate = 20;
    wave.take.tracks = {AudioWave::track};
    // One byte for each column, so 30 seconds make 600.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(seconds * 20));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const double swell = 0.5 + 0.5 * std::sin(static_cast<double>(i) / 9.0);
        // The swell runs from 0 to 1 and the faster factor from 0.2 to 1, so values stay between
        // 60 and 240 and fit in a byte.
        bytes[i] = static_cast<std::uint8_t>(60 + 180 * swell * (0.6 + 0.4 * std::sin(static_cast<double>(i) * 1.7)));
    }
    wave.take.data = {LevelBytes(std::move(bytes))};
    wave.lane = lane;
    return wave;
}

TEST_F(NamesColumnInAWindow, PicturesOfATimelineWithAutomationMutesAreasAndWaveforms) {
    const FaderTrack pan1 = FaderTrack::pan(ch1);
    // open() adds the same rows again in each pass. The count of four bands below shows that
    // repeats make no second row.
    for (const FaderTrack& track : {ch1, ch2, ch3}) controller->faderAutomation().addFaderRow(track);
    controller->faderAutomation().setFaderNames({{ch1, "Kick"}, {ch2, "Lead vox"}});
    controller->faderAutomation().setFaderPoints({point(ch1, at(2), -20), point(ch1, at(6), -4), point(ch1, at(14), -4),
                                point(ch1, at(18), -30), point(ch2, at(4), -12), point(ch2, at(20), 2),
                                point(pan1, at(3), 0), point(pan1, at(12), -20), point(fx1, at(8), -10)});
    controller->faderAutomation().setMuteCues({mute(ch2, at(9)), mute(ch2, at(13), false), mute(ch3, at(16))});
    // Works on a copy and puts it back whole. The pan row is therefore set only after
    // setFaderSetup(), which would otherwise overwrite it with the older copy.
    FaderSetup setup = controller->automationState().faderSetup;
    setup.autoRanges = AutoRanges::set({}, ch1, 3601, 3619, true, 25, false);
    setup.autoRanges = AutoRanges::set(setup.autoRanges, ch2, 3603, 3616, true, 25, false);
    setup.muteRows = {ch2, ch3};
    controller->faderAutomation().setFaderSetup(setup);
    controller->faderAutomation().setSendRow(pan1, true);
    // One wave without a lane and one on Ch 2, so the picture shows both kinds.
    controller->wavesAndLevels().setAudioWaves({waveOf("Playback.wav", 3600, 30, std::nullopt), waveOf("Vox take.wav", 3602, 20, ch2)});
    // The Faders tab makes its timeline anew in a new language, so each picture gets a fresh one.
    for (const bool estonian : {false, true}) {
        LanguageFlag::shared().switchTo(estonian, false);
        // Only the window is made anew. The controller stays, so both pictures show the same
        // automation.
        host.reset();
        open({1200, 720});
        // Shows 3598 to 3624, which takes in the automation from 3602 to 3620 with some room on
        // both sides. Following is turned off below so that the view keeps to this stretch.
        state().window.viewStart = 3598;
        state().window.span = 26;
        state().tools.follow = false;
        state().selection.selectedLanes = {ch2};
        state().selection.laneCursor = ch2;
        // The fields above were written directly, which tells nobody, so the model is told here
        // that everything changed.
        view->model().touched(TimelineViewModel::everything);
        settle();

        const std::vector<LaneBand> bands = layout();
        // The FX 1 send has a point but no row, so it adds no band.
        ASSERT_EQ(bands.size(), 4u) << "Ch 1, its pan, Ch 2 and Ch 3";
        for (const LaneBand& band : bands) {
            ASSERT_NE(column->row(band.track), nullptr);
            // A card must exist exactly where the band has a strip: neither a missing card nor a
            // stray one passes.
            EXPECT_EQ(column->muteCard(band.track) != nullptr, band.strip > 0);
        }
        EXPECT_EQ(column->row(pan1)->nameLabel()->text(), estonian ? "\u2194 Panoraam" : "\u2194 Pan");
        const QString name = QStringLiteral(TICKWELL_PICTURE_DIR "/timeline-lanes-%1.png").arg(estonian ? "et" : "en");
        ASSERT_TRUE(testkit::grabbed(*host).save(name)) << name.toStdString();
    }
}

TEST_F(NamesColumnInAWindow, TheStartFieldOfALanesAudioFilePopsOutOfItsRowAndCommits) {
    const AudioWave vox = waveOf("Vox take.wav", 3602, 10, ch3);
    controller->wavesAndLevels().setAudioWaves({vox});
    open();
    view->commands().menus().rowActions().editWaveStart(vox.id);
    settle();
    WaveStartPopup* popup = view->commands().menus().waveStartPopup();
    ASSERT_NE(popup, nullptr) << "opened beside the row of the wave's lane";
    // The start of 3602 seconds is one hour and two seconds, shown as a timecode.
    EXPECT_EQ(popup->field()->text(), "01:00:02:00");

    // A text that is no time gives a beep and changes nothing, so the undo count at the end still
    // comes to one.
    popup->field()->setText("nonsense");
    QTest::keyClick(popup->field(), Qt::Key_Return);
    EXPECT_EQ(prompts.beeps, 1);
    ASSERT_NE(view->commands().menus().waveStartPopup(), nullptr) << "a wrong time keeps the field";

    popup->field()->setText("01:00:05:00");
    QTest::keyClick(popup->field(), Qt::Key_Return);
    settle();
    // 01:00:05:00 is 3600 + 5 seconds.
    EXPECT_DOUBLE_EQ(controller->levelsState().audioWaves[0].take.start, 3605);
    // A successful entry also ends the edit in the view state, and the popup closes with it.
    EXPECT_EQ(state().waves.edit, std::nullopt);
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_EQ(view->commands().menus().waveStartPopup(), nullptr);
}

}  // namespace
}  // namespace tickwell
