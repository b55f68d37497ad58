/*
 * Tests the main window's content and its header: which tab opens at the start, how a tab switch
 * or a click ends an edit, what the title and badges say, and which warning bars appear. One
 * fixture builds a ContentView on a running controller, so the controller has to be started before
 * opened() is called; the others show a header alone or above a stack of bars. Texts follow a
 * language flag shared by the tests, so a test that turns to Estonian turns back to English at its
 * end. Several tests also save pictures of what they show.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PipeWireSession.hpp"
#include "ScopedEnv.hpp"
#include "TempDir.hpp"
#include "WindowTesting.hpp"
#include "views/common/TabButton.hpp"
#include "views/window/Badge.hpp"
#include "views/window/ContentView.hpp"
#include "views/common/ElidedLabel.hpp"
#include "views/window/HeaderBar.hpp"
#include "views/window/WarnBar.hpp"
#include "views/window/SessionOfferBar.hpp"
#include "views/window/WarningStack.hpp"
#include "views/window/WarningTexts.hpp"
#include "views/window/WindowTab.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;

using testkit::ScopedEnv;

TEST(WindowTab, InitialTabIsTheOneTBTabNamesExactly) {
    struct Case {
        const char* value;
        int tab;
    };
    // The match is exact, letter case and blanks included: "Scenes" and "scenes " fall back to the
    // clock, as an unset variable does. Two values differ from the name of their tab: "ltc" gives
    // ltcFiles and "setup" gives setupHelp.
    const std::vector<Case> cases{
        {nullptr, WindowTab::clock},     {"", WindowTab::clock},          {"clock", WindowTab::clock},
        {"Scenes", WindowTab::clock},    {"scenes ", WindowTab::clock},   {"scenes", WindowTab::scenes},
        {"outputs", WindowTab::outputs}, {"ltc", WindowTab::ltcFiles},    {"setup", WindowTab::setupHelp},
        {"faders", WindowTab::faders},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowTab::initial(c.value), c.tab) << (c.value ? c.value : "unset");
}

struct ContentViewInAWindow : testkit::WindowTest {
    std::unique_ptr<testkit::Host> host;
    ContentView* view = nullptr;

    // Makes a new view and a new host at each call. The view is built on *controller, which must
    // exist by now. view is a plain pointer to what host shows, so treat it as gone once host is
    // reset.
    ContentView& opened(QSize size = {980, 700}) {
        view = new ContentView(*controller, updates, {});
        host = std::make_unique<testkit::Host>(view);
        EXPECT_TRUE(host->open(size));
        return *view;
    }

    // Which tab buttons are on, by tab number.
    std::vector<int> buttonsOn() {
        // setupHelp is left out of the list, since the tests expect no button to be on for it. The
        // result keeps the order of the list, so it can be compared with a plain vector.
        std::vector<int> on;
        for (int tab : {WindowTab::clock, WindowTab::scenes, WindowTab::faders, WindowTab::outputs, WindowTab::ltcFiles}) {
            if (view->header().tabButton(tab).isOn()) on.push_back(tab);
        }
        return on;
    }

    // A text field being edited on the page, once the first appearance has cleared the focus.
    QLineEdit* focusedField() {
        QTest::qWait(200);
        // The field is a child of the view and not of the page, so it outlives the page that a tab
        // switch replaces. At (10, 600) it also lies clear of the spot that the test of a click on
        // empty space uses.
        auto* field = new QLineEdit(view);
        field->setGeometry(10, 600, 100, 24);
        field->show();
        field->setFocus();
        return field;
    }
};

TEST_F(ContentViewInAWindow, SetupHelpOpensOnlyAtStartAndNoButtonIsOnForIt) {
    // The variable has to be set before the view is made, because the view's first tab follows
    // from it.
    ScopedEnv tab("TB_TAB", "setup");
    started();
    opened();
    EXPECT_EQ(view->tab(), WindowTab::setupHelp);
    EXPECT_TRUE(buttonsOn().empty());
    QTest::mouseClick(&view->header().tabButton(WindowTab::scenes), Qt::LeftButton);
    EXPECT_EQ(view->tab(), WindowTab::scenes);
    EXPECT_EQ(buttonsOn(), std::vector<int>{WindowTab::scenes});
}

TEST_F(ContentViewInAWindow, FadersTabOpensWithItsButtonOn) {
    ScopedEnv tab("TB_TAB", "faders");
    started();
    opened();
    EXPECT_EQ(view->tab(), WindowTab::faders);
    EXPECT_EQ(buttonsOn(), std::vector<int>{WindowTab::faders});
}

TEST_F(ContentViewInAWindow, TabSwitchMakesThePageAnewAndEndsEditingAMomentLater) {
    ScopedEnv tab("TB_TAB", std::nullopt);
    started();
    opened();
    QLineEdit* field = focusedField();
    ASSERT_TRUE(field->hasFocus());
    const QWidget* before = &view->page();
    QTest::mouseClick(&view->header().tabButton(WindowTab::outputs), Qt::LeftButton);
    // The switch is complete when mouseClick() returns: page() gives another widget and the
    // outputs button is on, with no events drained in between. The loss of focus comes later, so
    // it is waited for, up to one second.
    EXPECT_NE(&view->page(), before);
    EXPECT_EQ(buttonsOn(), std::vector<int>{WindowTab::outputs});
    // The new page's fields may still take the focus first.
    EXPECT_TRUE(field->hasFocus());
    EXPECT_TRUE(testkit::spinUntil([&] { return !field->hasFocus(); }, 1s));
}

TEST_F(ContentViewInAWindow, ClickOnEmptySpaceEndsEditing) {
    started();
    opened();
    QLineEdit* field = focusedField();
    ASSERT_TRUE(field->hasFocus());
    QTest::mouseClick(&view->page(), Qt::LeftButton, {}, QPoint(400, 200));
    // Nothing is drained or waited for here: unlike a tab switch, a click on the page takes the
    // focus away before mouseClick() returns.
    EXPECT_FALSE(field->hasFocus());
}

TEST_F(ContentViewInAWindow, TitleOfANewShowWithRowsCarriesTheUnsavedMark) {
    started(true);  // the demonstration table: rows, no file
    opened();
    EXPECT_EQ(view->header().title().text(), QString::fromUtf8("Unsaved show \u2022"));
    // The tooltip is the path followed by a fixed suffix. A show that has no file has an empty
    // path, which leaves the suffix alone with its leading blank.
    EXPECT_EQ(view->header().title().toolTip(), QStringLiteral(" (unsaved changes)"));
}

TEST_F(ContentViewInAWindow, TitleOfAnEmptyNewShowHasNoMarkAndNoPath) {
    started();
    opened();
    EXPECT_EQ(view->header().title().text(), QStringLiteral("Unsaved show"));
    EXPECT_EQ(view->header().title().toolTip(), QString());
}

TEST(HeaderBarTexts, TitleAndTooltipFollowTheUnsavedState) {
    EXPECT_EQ(HeaderBar::titleText(QStringLiteral("Gala"), false), QStringLiteral("Gala"));
    EXPECT_EQ(HeaderBar::titleText(QStringLiteral("Gala"), true), QString::fromUtf8("Gala \u2022"));
    EXPECT_EQ(HeaderBar::titleTooltip(QStringLiteral("/shows/Gala.tbtickwell"), false), QStringLiteral("/shows/Gala.tbtickwell"));
    EXPECT_EQ(HeaderBar::titleTooltip(QStringLiteral("/shows/Gala.tbtickwell"), true),
              QStringLiteral("/shows/Gala.tbtickwell (unsaved changes)"));
}

struct HeaderBarOffscreen : testkit::ViewTest {
    // header comes before host because members are initialised in the order of their declaration
    // and host is built from header.
    HeaderBar* header = new HeaderBar;
    testkit::Host host{header};

    HeaderBarOffscreen() {
        // The flag is shared, so the fixture sets English itself and does not depend on the test
        // that ran before. This comes before refresh(), which writes the texts in the language
        // then in force.
        LanguageFlag::shared().switchTo(false, false);
        header->refresh({.title = QStringLiteral("Spring tour 2024 at the Tallowbrook town hall, second night"),
                         .tooltip = {},
                         .armed = true,
                         .fadersOn = true,
                         .tab = WindowTab::clock});
    }
};

TEST_F(HeaderBarOffscreen, BadgesShowTheirLabelsFrom960PointsOn) {
    struct Case {
        int width;
        bool labels;
    };
    // 959 and 960 pin the limit from both sides. The same header then goes down to 820 and up to
    // 1200, so the labels have to disappear again as well as appear.
    for (const Case& c : {Case{959, false}, Case{960, true}, Case{820, false}, Case{1200, true}}) {
        ASSERT_TRUE(host.open({c.width, 80}));
        testkit::drainEvents();
        EXPECT_EQ(header->measuredWidth(), c.width);
        EXPECT_EQ(header->armedBadge().labelShown(), c.labels) << c.width;
        EXPECT_EQ(header->fadersBadge().labelShown(), c.labels) << c.width;
        EXPECT_TRUE(header->armedBadge().isVisible());
        EXPECT_TRUE(header->fadersBadge().isVisible());
    }
    EXPECT_EQ(header->armedBadge().label(), QStringLiteral("Armed"));
    EXPECT_EQ(header->armedBadge().toolTip(), QStringLiteral("Scenes are armed"));
    EXPECT_EQ(header->fadersBadge().label(), QStringLiteral("Faders on"));
    EXPECT_EQ(header->fadersBadge().toolTip(), QStringLiteral("Fader automation is on (Faders tab)"));
}

TEST_F(HeaderBarOffscreen, FadersBadgeOpensTheFadersTabAndTheArmedBadgeDoesNothing) {
    ASSERT_TRUE(host.open({980, 80}));
    QSignalSpy chosen(header, &HeaderBar::tabChosen);
    QTest::mouseClick(&header->armedBadge(), Qt::LeftButton);
    EXPECT_EQ(chosen.count(), 0);
    QTest::mouseClick(&header->fadersBadge(), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    // An entry of the spy is the argument list of one signal, so this reads the first argument of
    // the first signal, the tab number.
    EXPECT_EQ(chosen.front().front().toInt(), WindowTab::faders);
}

TEST_F(HeaderBarOffscreen, ALongTitleGivesUpItsMiddleFirst) {
    ASSERT_TRUE(host.open({820, 80}));
    testkit::drainEvents();
    // text() stays the full title, while shownText() is what fits. At a width of 820 an ellipsis
    // replaces the middle, and both "Spring" and "night" remain at the ends.
    const QString shown = header->title().shownText();
    EXPECT_LT(shown.size(), header->title().text().size());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Spring"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("night"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("…")));
    // Everything else keeps its full width.
    for (int tab : {WindowTab::clock, WindowTab::scenes, WindowTab::faders, WindowTab::outputs, WindowTab::ltcFiles}) {
        TabButton& button = header->tabButton(tab);
        EXPECT_EQ(button.width(), button.sizeHint().width());
    }
}

TEST_F(HeaderBarOffscreen, SpeaksEstonianWhenRefreshed) {
    LanguageFlag::shared().switchTo(true, false);
    // The header is refreshed again after the switch, so that its texts are written in the new
    // language. The host is not opened in this test, as the texts can be read from a header that
    // is not on screen.
    header->refresh({.title = {}, .tooltip = {}, .armed = true, .fadersOn = true, .tab = WindowTab::scenes});
    EXPECT_EQ(header->armedBadge().label(), QStringLiteral("Valves"));
    EXPECT_EQ(header->fadersBadge().toolTip(), QStringLiteral("Faderiautomaatika on sees (vaheleht Faderid)"));
    std::vector<QString> titles;
    for (int tab : {WindowTab::clock, WindowTab::scenes, WindowTab::faders, WindowTab::outputs, WindowTab::ltcFiles}) {
        titles.push_back(header->tabButton(tab).text());
    }
    EXPECT_EQ(titles, (std::vector<QString>{QStringLiteral("Kell"), QStringLiteral("Stseenid"), QStringLiteral("Faderid"),
                                            QString::fromUtf8("Väljundid"), QStringLiteral("LTC failid")}));
    EXPECT_TRUE(header->tabButton(WindowTab::scenes).isOn());
    LanguageFlag::shared().switchTo(false, false);
}

TEST_F(ContentViewInAWindow, TestSignalBarShowsInDemonstrationModeUnlessTakingScreenshots) {
    {
        ScopedEnv screenshot("TB_SCREENSHOT", std::nullopt);
        started(true);
        opened();
        const WarnBar* bar = view->warnings().testSignalBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->text(), QStringLiteral("Test signal active: this clock is not real time code."));
        // Demonstration mode starts with the scenes armed.
        EXPECT_EQ(bar->color(), Palette::red);
        // bar is kept across the change, so the checks show one and the same bar going from red
        // with the scenes armed to amber with them disarmed.
        controller->scenes().setScenesArmed(false);
        testkit::drainEvents();
        EXPECT_EQ(bar->color(), Palette::amber);
    }
    // The first view was built on the controller, so its window goes before started() is called a
    // second time.
    host.reset();
    {
        ScopedEnv screenshot("TB_SCREENSHOT", "");
        started(true);
        opened();
        EXPECT_EQ(view->warnings().testSignalBar(), nullptr);
    }
}

// Where no JACK server answers, the bar says so after the Part's words, and what to do: start
// jackd or QjackCtl. Both languages; a picture of the window with it.
TEST_F(ContentViewInAWindow, InputBarComesWithAMissingInterfaceNamesTheMissingServerAndFollowsTheLanguage) {
    // No PipeWire of the machine's desktop is seen, whatever runs there.
    const testkit::TempDir noPipeWire;
    // noPipeWire is declared before this object and so is destroyed after it: the folder exists
    // for as long as the setting that names it.
    const testkit::ScopedEnv runtime("PIPEWIRE_RUNTIME_DIR", noPipeWire.path().string());
    started();
    opened();
    EXPECT_EQ(view->warnings().inputBar(), nullptr);
    controller->inputsOutputs().setDeviceUID("an interface that is not there");
    const QString english = QStringLiteral(
        "The selected audio interface is not connected. Waiting for it to return. No JACK server is running: start jackd or QjackCtl.");
    // Waits for the whole text and not merely for a bar, so a bar that first shows another text
    // does not end the wait. The null check comes first because there is no bar until the
    // interface is found missing.
    ASSERT_TRUE(testkit::spinUntil([&] { return view->warnings().inputBar() != nullptr && view->warnings().inputBar()->text() == english; }))
        << (view->warnings().inputBar() ? view->warnings().inputBar()->text().toStdString() : "no bar");
    const WarnBar* bar = view->warnings().inputBar();
    EXPECT_EQ(bar->color(), Palette::amber);
    testkit::drainEvents();
    ASSERT_TRUE(testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/window-no-server-en.png")));
    controller->setEstonian(true);
    testkit::drainEvents();
    // The pointer fetched before the language change is used again: the bar is given its new text
    // in place and is not replaced.
    EXPECT_EQ(bar->text(), QString::fromUtf8("Valitud helikaart pole ühendatud. Ootan, kuni see tagasi tuleb. "
                                             "Ükski JACK-server ei tööta: käivita jackd või QjackCtl."));
    ASSERT_TRUE(testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/window-no-server-et.png")));
    // With no interface chosen none can be missing, so the bar goes. The pointer bar must not be
    // used after this.
    controller->inputsOutputs().setDeviceUID(std::nullopt);
    testkit::drainEvents();
    EXPECT_EQ(view->warnings().inputBar(), nullptr);
    LanguageFlag::shared().switchTo(false, false);
}

// A desktop's PipeWire runs, and this program runs on jackd's libjack, which cannot reach it (a
// start without PipeWire's JACK layer): the bar says so and what to do. A private PipeWire
// session stands in for the desktop's; skipped where PipeWire cannot run.
TEST_F(ContentViewInAWindow, InputBarNamesAPipeWireWithoutItsJackLayerInBothLanguages) {
    testkit::PipeWireSession session(TICKWELL_PIPEWIRE_SCRIPT, testkit::PipeWireSession::Reach::none);
    // GTEST_SKIP() returns from the test, so no controller is started where the session cannot
    // run.
    if (session.unavailable()) GTEST_SKIP() << "PipeWire cannot run here: " << *session.unavailable();
    started();
    opened();
    controller->inputsOutputs().setDeviceUID("an interface that is not there");
    const QString english = QStringLiteral(
        "The selected audio interface is not connected. Waiting for it to return. "
        "PipeWire runs without its JACK layer: install pipewire-jack and start the program through pw-jack.");
    ASSERT_TRUE(testkit::spinUntil([&] { return view->warnings().inputBar() != nullptr && view->warnings().inputBar()->text() == english; }))
        << (view->warnings().inputBar() ? view->warnings().inputBar()->text().toStdString() : "no bar");
    testkit::drainEvents();
    ASSERT_TRUE(testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/window-pipewire-without-jack-en.png")));
    controller->setEstonian(true);
    testkit::drainEvents();
    EXPECT_EQ(view->warnings().inputBar()->text(),
              QString::fromUtf8("Valitud helikaart pole ühendatud. Ootan, kuni see tagasi tuleb. "
                                "PipeWire töötab ilma JACK-kihita: paigalda pipewire-jack ja käivita programm pw-jack'iga."));
    ASSERT_TRUE(testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/window-pipewire-without-jack-et.png")));
    LanguageFlag::shared().switchTo(false, false);
    // The Controller goes before its session.
    host.reset();
    // session is local to the test, while host and controller belong to the fixture and would
    // outlive it. Both are therefore reset by hand, host first because its view was built on the
    // controller.
    controller.reset();
}

// A level file that cannot be written (its folder cannot be made, as on a full disk) shows the
// warning for as long as it fails, in both languages; pictures of the window with it.
TEST_F(ContentViewInAWindow, StorageBarSaysWhatCouldNotBeWrittenInBothLanguages) {
    // Built here and not through started(), because the data folder must be one that cannot be
    // made: /proc takes no new folders. The state folder lies in the test's own directory, so the
    // failure is limited to the data folder.
    controller = std::make_unique<Controller>(ControllerEnvironment{
        .store = store,
        .audio = audio,
        .language = LanguageFlag::shared(),
        .prompts = prompts,
        .dataFolder = "/proc/tickwell-no-such-folder",
        .stateFolder = dir / "state",
    });
    controller->start();
    ASSERT_TRUE(testkit::spinUntil([&] { return !controller->showFiles().loading(); }));
    testkit::drainEvents();
    opened();
    EXPECT_EQ(view->warnings().storageBar(), nullptr);
    // The parentheses matter: they make a vector of 30 bytes that each hold 100, where braces
    // would make one of the two bytes 30 and 100.
    const LevelTake take{UUID::random(), 0, 25, {FaderTrack{FaderTrack::channel, 0}}, {LevelBytes(std::vector<std::uint8_t>(30, 100))}};
    controller->wavesAndLevels().setLevelTakes({take});
    controller->wavesAndLevels().saveLevelTakes();
    ASSERT_TRUE(testkit::spinUntil([&] {
        // Each turn polls the controller and then looks for the bar, so the outcome of the save is
        // picked up whenever it is ready.
        controller->poll();
        return view->warnings().storageBar() != nullptr;
    }));
    const WarnBar* bar = view->warnings().storageBar();
    EXPECT_EQ(bar->text(), QStringLiteral("The program's own copy of the show could not be written (levels.json: No such file or "
                                          "directory). It keeps trying; save the show to another disk with Save As."));
    EXPECT_EQ(bar->color(), Palette::red);
    ASSERT_TRUE(testkit::grabbed(*view).save(QStringLiteral(TICKWELL_PICTURE_DIR "/window-storage-en.png")));
    controller->setEstonian(true);
    testkit::drainEvents();
    // The file name and the system's error text in the brackets stay the same in both languages;
    // the words around them are translated.
    EXPECT_EQ(bar->text(), QString::fromUtf8("Programmi enda koopiat showst ei saanud kirjutada (levels.json: No such file or "
                                             "directory). Proovin edasi; salvesta show teisele kettale käsuga „Salvesta nimega…“."));
    ASSERT_TRUE(testkit::grabbed(*view).save(QStringLiteral(TICKWELL_PICTURE_DIR "/window-storage-et.png")));
    LanguageFlag::shared().switchTo(false, false);
}

// Pictures of the whole window content in the demonstration, for a look at the layout.
struct ContentViewPicture : ContentViewInAWindow {
    void draw(const char* name) {
        ScopedEnv screenshot("TB_SCREENSHOT", std::nullopt);
        started(true);
        opened({980, 700});
        testkit::drainEvents();
        const QImage picture = testkit::grabbed(*view);
        // A failed ASSERT returns from draw() and not from the test that called it, so the
        // Estonian test still gets to switch the language back.
        ASSERT_TRUE(picture.save(QStringLiteral(TICKWELL_PICTURE_DIR "/") + QString::fromUtf8(name)));
        // A picture as large as the view means one pixel to a point, which the coordinates below
        // depend on. 490 is the middle of the 980 points of width, and row 695 is five above the
        // bottom edge at 700.
        EXPECT_EQ(picture.size(), QSize(980, 700));
        // The Clock tab's bottom padding.
        EXPECT_EQ(picture.pixelColor(490, 695), Palette::bg);
        EXPECT_EQ(picture.pixelColor(2, 2), Palette::panel);
        // The rule under the header.
        EXPECT_EQ(picture.pixelColor(490, view->header().height()), Palette::line);
    }
};

TEST_F(ContentViewPicture, IsWrittenInEnglish) { draw("window-content.png"); }

TEST_F(ContentViewPicture, IsWrittenInEstonian) {
    LanguageFlag::shared().switchTo(true, false);
    draw("window-content-et.png");
    LanguageFlag::shared().switchTo(false, false);
}

// A picture of the header with both badges over every kind of bar, as they stack in the window.
struct WindowBarsPicture : testkit::ViewTest {
    void draw(const char* name, int width) {
        auto* column = new QWidget;
        auto* stack = new QVBoxLayout(column);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        auto* header = new HeaderBar;
        header->refresh({.title = HeaderBar::titleText(QStringLiteral("Spring tour 2024"), true),
                         .tooltip = {},
                         .armed = true,
                         .fadersOn = true,
                         .tab = WindowTab::scenes});
        stack->addWidget(header);
        const SessionOffer offer{.consoleID = "s", .sceneCount = 12, .shows = {"/shows/Spring tour 2024.tbtickwell"}};
        stack->addWidget(new SessionOfferBar(offer, false, {}));
        const auto devices = std::vector<AudioDeviceInfo>{AudioDeviceInfo::testSignal()};
        // The device list holds the test signal and the selected UID names it, so there is a
        // warning to take the text and colour from.
        const auto test = WarningTexts::testSignal(devices, std::string(AudioDeviceInfo::testSignalUID), true, false);
        stack->addWidget(new WarnBar(test->text, test->color));
        WarningTexts::InputConditions missing;
        missing.deviceMissing = true;
        const auto input = WarningTexts::input(missing);
        stack->addWidget(new WarnBar(input->text, input->color));
        // The stretch takes up what is left of the window's height of 260, so the header and the
        // bars are not pulled taller to fill it.
        stack->addStretch();
        testkit::Host host(column);
        ASSERT_TRUE(host.open({width, 260}));
        testkit::drainEvents();
        const QImage picture = testkit::grabbed(host);
        ASSERT_TRUE(picture.save(QStringLiteral(TICKWELL_PICTURE_DIR "/") + QString::fromUtf8(name)));
        // The two callers lie on either side of the limit: a width of 980 shows the labels, and
        // 900 leaves them out.
        EXPECT_EQ(header->armedBadge().labelShown(), width >= HeaderBar::labelWidth);
    }
};

TEST_F(WindowBarsPicture, IsWrittenInEnglishWithBadgeLabels) {
    LanguageFlag::shared().switchTo(false, false);
    draw("window-bars.png", 980);
}

TEST_F(WindowBarsPicture, IsWrittenInEstonianWithBadgeDotsOnly) {
    LanguageFlag::shared().switchTo(true, false);
    draw("window-bars-et.png", 900);
    LanguageFlag::shared().switchTo(false, false);
}

}  // namespace
}  // namespace tickwell
