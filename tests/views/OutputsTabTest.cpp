/*
 * Drives the Outputs tab in a host window with simulated clicks and keys, and follows each change
 * both ways: from a widget into the controller's state, and from the controller back to status
 * lines, outlines and locked fields. The tests start a controller, with or without the demo
 * signal, and build the tab on it, alone or inside a ContentView. What a change brings through the
 * event queue is checked after drainEvents(); what the poll or the running clock brings later is
 * awaited with a condition. Tests that start a controller more than once destroy the window first,
 * since its widgets work on that controller.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "PatchbayTesting.hpp"
#include "ScopedEnv.hpp"
#include "TabTextsTesting.hpp"
#include "WindowTesting.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/ChoiceBox.hpp"
#include "views/common/FastClockText.hpp"
#include "views/common/PatchbayButton.hpp"
#include "views/common/Palette.hpp"
#include "views/common/StatusLine.hpp"
#include "views/outputs/ArtNetCard.hpp"
#include "views/outputs/LTCOutputCard.hpp"
#include "views/outputs/MTCCard.hpp"
#include "views/outputs/OSCCard.hpp"
#include "views/outputs/OutputClockText.hpp"
#include "views/outputs/OutputHeader.hpp"
#include "views/outputs/OutputTexts.hpp"
#include "views/outputs/OutputTimeCard.hpp"
#include "views/outputs/OutputsTab.hpp"
#include "views/window/ContentView.hpp"
#include "views/window/MainWindow.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;

// Reads the mark the card puts on the field rather than its pixels. A field that was never marked
// has no such property, which reads as false.
bool isRed(const QLineEdit& field) { return field.property("bad").toBool(); }

// The tab is shown inside the host, and the plain pointer only borrows it: after host.reset() it
// must not be used until opened() has set it again. As a member of the derived fixture, the host
// is destroyed before anything the base holds.
struct OutputsTabInAWindow : testkit::WindowTest {
    std::unique_ptr<testkit::Host> host;
    OutputsTab* tab = nullptr;

    // The controller has to be started first, because the tab is built on its inputsOutputs(). The
    // check is an EXPECT because an ASSERT returns without a value and cannot stand in a function
    // that returns one.
    OutputsTab& opened(bool demo) {
        started(demo);
        tab = new OutputsTab(controller->inputsOutputs(), FrameRate::allCases);
        host = std::make_unique<testkit::Host>(tab);
        EXPECT_TRUE(host->open({980, 700}));
        return *tab;
    }

    // Finds the entry by its value, so the call works in either language and wherever the entry
    // stands. It sends the signal without moving the box's own selection; what currentText() shows
    // afterwards is what the card made of the new state.
    static void pick(ChoiceBox& box, const QVariant& value) {
        for (std::size_t i = 0; i < box.entries().size(); ++i) {
            if (box.entries()[i].value == value) {
                Q_EMIT box.activated(static_cast<int>(i));
                testkit::drainEvents();
                // Leaves at once, since handling the choice may have changed the list the loop was
                // walking through.
                return;
            }
        }
        ADD_FAILURE() << "no entry for " << value.toString().toStdString();
    }

    // Types into a field one key at a time, as a person does, after selecting what it holds.
    static void type(QLineEdit& field, const QString& keys) {
        // The focus comes first and is handled before the selection is made, because taking focus
        // may itself change what is selected.
        field.setFocus(Qt::OtherFocusReason);
        testkit::drainEvents();
        field.selectAll();
        // With no keys to type, Backspace removes the selected text and so empties the field.
        // Otherwise the first key typed replaces it.
        if (keys.isEmpty()) QTest::keyClick(&field, Qt::Key_Backspace);
        // Events are handled after each key because the field may rewrite its text between two of
        // them: the offset field turns "10" into "10:" before a third digit arrives.
        for (QChar key : keys) {
            QTest::keyClicks(&field, QString(key));
            testkit::drainEvents();
        }
        testkit::drainEvents();
    }

    // Waits for the poll to bring the network status that the typing made.
    static bool settles(const std::function<bool()>& condition) { return testkit::spinUntil(condition, 2s); }

    // Whether the outputs run `frames` ahead of the input. The outputs carry the frame that
    // begins, the engine's snapshot the last one read, which is one frame earlier at times.
    bool outputsAhead(std::int64_t frames) {
        // Counts both time codes in frames at 25 fps and waits until they differ by the wanted
        // number; it keeps waiting while either of them is missing.
        return testkit::spinUntil([&] {
            LiveClock& live = controller->liveClock();
            if (!live.outputTC() || !live.snapshot().tc) return false;
            const std::int64_t ahead = live.outputTC()->frameNumber(FrameRate::fps25) - live.snapshot().tc->frameNumber(FrameRate::fps25);
            // With outputs at 01:00:00:10, frame 90010, and a snapshot at 01:00:00:00, frame
            // 90000, the lead is 10. A snapshot one frame older gives 11, which is accepted too.
            // For −10 the pair is −10 and −9, so an offset of ten frames cannot pass for none.
            return ahead == frames || ahead == frames + 1;
        });
    }
};

TEST_F(OutputsTabInAWindow, MTCStatusFollowsSwitchDestinationAndAVanishedDestination) {
    opened(false);
    MTCCard& card = tab->mtcCard();
    EXPECT_EQ(card.header().status().status(), (StatusPair{QStringLiteral("Off"), Palette::grey}));
    EXPECT_TRUE(card.header().checkBox().isEnabled());
    // Clicks 6 pixels from the left edge, at the box itself. Without a position the click would go
    // to the middle of the widget, which can lie beyond the end of the label.
    QTest::mouseClick(&card.header().checkBox(), Qt::LeftButton, {}, QPoint(6, card.header().checkBox().height() / 2));
    testkit::drainEvents();
    EXPECT_TRUE(controller->inputState().mtcEnabled);
    EXPECT_EQ(card.header().status().status(), (StatusPair{QStringLiteral("Select destination"), Palette::amber}));
    pick(card.destinationPicker(), 0);
    EXPECT_EQ(controller->inputState().mtcDestination, 0);
    // No JACK server here: MIDI did not start, and the card says so rather than waiting for code.
    EXPECT_EQ(card.header().status().status(), (StatusPair{QStringLiteral("Error"), Palette::red}));
    // Set on the model, not through pick(), because the picker has no entry for an id that is not
    // connected. The missing destination now takes the place of the MIDI error in the status.
    controller->inputsOutputs().setMtcDestination(424242);
    testkit::drainEvents();
    EXPECT_EQ(card.header().status().status(), (StatusPair{QStringLiteral("Destination not connected"), Palette::red}));
    EXPECT_EQ(card.destinationPicker().currentText(), QStringLiteral("Not connected"));
    controller->inputsOutputs().setMtcEnabled(false);
    testkit::drainEvents();
    EXPECT_EQ(card.header().status().status().text, QStringLiteral("Off"));
    // Switching off changes the status but keeps the stored choice, so the picker still shows that
    // it is not connected.
    EXPECT_EQ(card.destinationPicker().currentText(), QStringLiteral("Not connected"));
}

// Without a JACK server MIDI cannot start: the MTC card shows why in red where its hint stands,
// in the language of the moment it failed, and a status of "Error" while MTC is on.
TEST_F(OutputsTabInAWindow, MTCCardShowsWhyMIDIDoesNotStartInBothLanguages) {
    for (bool estonian : {false, true}) {
        // The language has to be set before opened() starts the controller, because the error text
        // is put together when MIDI fails.
        LanguageFlag::shared().switchTo(estonian, false);
        opened(false);
        MTCCard& card = tab->mtcCard();
        // MIDI is started on the JACK client's own thread: the card shows its failure once the
        // poll has brought it.
        ASSERT_TRUE(testkit::spinUntil([&] {
            // Waits for both: an error in the state and the same text on the card. An error alone
            // could be there before the card has replaced its hint.
            const auto& error = controller->inputState().midiError;
            return error && card.message().text() == QString::fromStdString(*error);
        })) << card.message().text().toStdString();
        EXPECT_TRUE(card.message().text().startsWith(estonian ? QStringLiteral("MIDI ei käivitu (viga ") : QStringLiteral("MIDI does not start (error ")))
            << card.message().text().toStdString();
        EXPECT_EQ(card.message().palette().color(QPalette::WindowText), Palette::red);
        // MTC has to be on and have a destination, since "Off" and "Select destination" both come
        // before "Error".
        QTest::mouseClick(&card.header().checkBox(), Qt::LeftButton, {}, QPoint(6, card.header().checkBox().height() / 2));
        pick(card.destinationPicker(), 0);
        EXPECT_EQ(card.header().status().status(),
                  (StatusPair{estonian ? QStringLiteral("Viga") : QStringLiteral("Error"), Palette::red}));
        testkit::drainEvents();  // the header laid out for its new status
        card.grab().save(QStringLiteral(TICKWELL_PICTURE_DIR "/mtc-card-midi-error-%1.png").arg(estonian ? QStringLiteral("et") : QStringLiteral("en")));
        // The next pass starts a new controller, so the window built on the old one goes first.
        host.reset();
        controller.reset();
    }
    // The flag is shared by the whole process, so English is put back for the tests that follow.
    LanguageFlag::shared().switchTo(false, false);
}

// Follows the offset through its stages: "10" typed becomes "10:", which is stored but does not
// move the outputs yet. Leaving the field fills it up from the right to 00:00:00:10, so the two
// digits count as frames, and the outputs then run ten frames ahead.
TEST_F(OutputsTabInAWindow, OffsetIsTypedAsTimeCodeFilledOnBlurAndApplied) {
    opened(true);
    QLineEdit& offset = tab->outputTimeCard().offsetField();
    type(offset, QStringLiteral("10"));
    EXPECT_EQ(offset.text(), QStringLiteral("10:"));
    EXPECT_EQ(controller->outputState().offsetText, "10:");  // saved at every key, not yet applied
    EXPECT_FALSE(isRed(offset));
    EXPECT_TRUE(outputsAhead(0));
    // Moving the focus to another widget is what makes the offset field fill in and apply its
    // text.
    tab->outputTimeCard().ratePicker().setFocus();
    testkit::drainEvents();
    EXPECT_EQ(offset.text(), QStringLiteral("00:00:00:10"));
    EXPECT_EQ(controller->outputState().offsetText, "00:00:00:10");
    EXPECT_FALSE(isRed(offset));
    EXPECT_TRUE(outputsAhead(10));

    // "−" applies at once: ten frames behind.
    pick(tab->outputTimeCard().signPicker(), true);
    // The sign is a flag stored beside the text, so turning the offset round needs no retyping and
    // no loss of focus.
    EXPECT_TRUE(controller->outputState().offsetNegative);
    EXPECT_TRUE(outputsAhead(-10));
}

TEST_F(OutputsTabInAWindow, ReturnAppliesTheOffsetAndClearingItShowsZeros) {
    opened(true);
    QLineEdit& offset = tab->outputTimeCard().offsetField();
    type(offset, QStringLiteral("102"));
    // The colon goes in after every two digits, so "102" reads "10:2" and its last pair is half
    // typed. Backspace takes it back to two digits, which can be filled in.
    EXPECT_EQ(offset.text(), QStringLiteral("10:2"));
    EXPECT_TRUE(isRed(offset));  // three digits are no time code
    QTest::keyClick(&offset, Qt::Key_Backspace);
    testkit::drainEvents();
    QTest::keyClick(&offset, Qt::Key_Return);
    testkit::drainEvents();
    // Return gives up the focus and fills in the text just as leaving the field does.
    EXPECT_FALSE(offset.hasFocus());
    EXPECT_EQ(offset.text(), QStringLiteral("00:00:00:10"));
    EXPECT_TRUE(outputsAhead(10));
    type(offset, QString());
    EXPECT_EQ(offset.text(), QStringLiteral("00:00:00:00"));
    // Clearing puts the zeros in at once, while the field still has the focus. Position 11 is the
    // end of the eleven characters of 00:00:00:00.
    EXPECT_EQ(offset.cursorPosition(), 11);
}

// Eight digits make a full time code, but hour 25 is past 23. Leaving the field neither corrects
// nor clears it: the text stays for the user to mend, and the outputs run with an offset of 0.
TEST_F(OutputsTabInAWindow, AnOffsetThatIsNoTimeCodeStaysRedAsTypedAndRunsAsNone) {
    opened(true);
    QLineEdit& offset = tab->outputTimeCard().offsetField();
    type(offset, QStringLiteral("25000000"));
    EXPECT_EQ(offset.text(), QStringLiteral("25:00:00:00"));
    tab->outputTimeCard().ratePicker().setFocus();
    testkit::drainEvents();
    EXPECT_EQ(offset.text(), QStringLiteral("25:00:00:00"));
    EXPECT_TRUE(isRed(offset));
    EXPECT_TRUE(outputsAhead(0));
}

TEST_F(OutputsTabInAWindow, RatePickerSavesAppliesAndShowsDropFrameInTheOutputClock) {
    opened(true);
    ChoiceBox& rate = tab->outputTimeCard().ratePicker();
    EXPECT_EQ(rate.currentText(), QStringLiteral("Same as input"));
    pick(rate, OutputTexts::rateValue(FrameRate::fps2997df));
    EXPECT_EQ(controller->outputState().outputRate, FrameRate::fps2997df);
    OutputClockText& clock = tab->outputTimeCard().clock();
    // Drop-frame time code has a semicolon before the frames, as in 00:00:00;00, where that sign
    // is at index 8. The length is tested first so that a shorter text is never indexed there. The
    // wait is for the clock to show its next time at the new rate.
    EXPECT_TRUE(testkit::spinUntil([&] { return clock.text().size() == 11 && clock.text()[8] == u';'; }));
    EXPECT_EQ(clock.color(), Palette::text);
    // The empty value belongs to "Same as input" and is stored as no rate at all, not as a copy of
    // the input's present rate.
    pick(rate, QVariant());
    EXPECT_EQ(controller->outputState().outputRate, std::nullopt);
    EXPECT_TRUE(testkit::spinUntil([&] { return clock.text()[8] == u':'; }));
}

TEST_F(OutputsTabInAWindow, OutputClockIsGreyWithoutRunningCode) {
    opened(false);
    OutputClockText& clock = tab->outputTimeCard().clock();
    EXPECT_EQ(clock.text(), QStringLiteral("--:--:--:--"));
    EXPECT_EQ(clock.color(), Palette::grey);
    // Gives the clock a time while the state is still locking: the digits follow the output time
    // code, but the colour stays grey until code runs. This separates the two, as the dashes above
    // are grey as well.
    EngineSnapshot locking;
    locking.state = LockState::locking;
    controller->liveClock().setOutputTC(Timecode{1, 0, 0, 0});
    controller->liveClock().setSnapshot(locking);
    testkit::drainEvents();
    EXPECT_EQ(clock.text(), QStringLiteral("01:00:00:00"));
    EXPECT_EQ(clock.color(), Palette::grey);
}

TEST_F(OutputsTabInAWindow, LTCWithoutADeviceCannotBeSwitchedOnAndAVanishedDeviceShowsNotConnected) {
    opened(false);
    LTCOutputCard& card = tab->ltcCard();
    EXPECT_EQ(card.header().status().status(), (StatusPair{QStringLiteral("Select interface"), Palette::grey}));
    // Without an interface there is nothing to switch on, which is why the test sets the device
    // and the switch through the model below.
    EXPECT_FALSE(card.header().checkBox().isEnabled());
    EXPECT_EQ(card.interfacePicker().currentText(), QStringLiteral("Select interface"));
    EXPECT_EQ(card.channelPicker().currentText(), QStringLiteral("\u2013"));
    EXPECT_FALSE(card.channelPicker().isEnabled());
    EXPECT_EQ(card.levelPicker().currentText(), QStringLiteral("−18.0 dBFS"));
    EXPECT_TRUE(card.message().text().startsWith(QStringLiteral("Sends a clean copy")));

    // A stored device that is not present is not the same as none: the status turns red, and the
    // picker says "Not connected" instead of asking for an interface.
    controller->inputsOutputs().setLtcDevice("unplugged");
    controller->inputsOutputs().setLtcEnabled(true);
    testkit::drainEvents();
    EXPECT_EQ(card.header().status().status(), (StatusPair{QStringLiteral("Output not connected"), Palette::red}));
    EXPECT_TRUE(card.header().checkBox().isEnabled());  // it can always be switched off
    EXPECT_EQ(card.interfacePicker().currentText(), QStringLiteral("Not connected"));
    EXPECT_FALSE(card.channelPicker().isEnabled());
    QTest::mouseClick(&card.header().checkBox(), Qt::LeftButton, {}, QPoint(6, card.header().checkBox().height() / 2));
    testkit::drainEvents();
    EXPECT_FALSE(controller->outputState().ltcEnabled);

    pick(card.levelPicker(), -6.0);
    EXPECT_EQ(controller->outputState().ltcLevel, -6.0);
    controller->setEstonian(true);
    testkit::drainEvents();
    // The level stored as −6.0 stays the same through the language switch; its text is made again
    // with a comma.
    EXPECT_EQ(card.levelPicker().currentText(), QStringLiteral("−6,0 dBFS"));
    EXPECT_EQ(card.title(), QStringLiteral("LTC väljund"));
}

TEST_F(OutputsTabInAWindow, ArtNetAddressRulesDriveTheOutlineCheckBoxAndStatus) {
    opened(true);
    // Starts from a known state, whatever the demo brought: the address field is locked while
    // sending is on, so it is switched off before anything is typed.
    controller->inputsOutputs().setArtEnabled(false);
    controller->inputsOutputs().setArtIP("");
    testkit::drainEvents();
    ArtNetCard& card = tab->artNetCard();
    QLineEdit& ip = card.ipField();
    // The verdict on the address comes with the poll, so the check box and the outline are awaited
    // here and below. The typed text itself is in the state at once, valid or not.
    ASSERT_TRUE(settles([&] { return !card.header().checkBox().isEnabled(); }));
    EXPECT_FALSE(isRed(ip));  // an empty field is not outlined
    EXPECT_EQ(card.header().status().status(), (StatusPair{QStringLiteral("Enter IP"), Palette::grey}));
    // Three of the four numbers: saved as typed, but outlined.
    type(ip, QStringLiteral("127.0.0"));
    EXPECT_EQ(controller->outputState().artIP, "127.0.0");
    EXPECT_TRUE(settles([&] { return isRed(ip); }));
    type(ip, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(settles([&] { return !isRed(ip) && card.header().checkBox().isEnabled(); }));
    EXPECT_EQ(card.header().status().status().text, QStringLiteral("Off"));
    QTest::keyClick(&ip, Qt::Key_Return);
    EXPECT_FALSE(ip.hasFocus());
    QTest::mouseClick(&card.header().checkBox(), Qt::LeftButton, {}, QPoint(6, card.header().checkBox().height() / 2));
    testkit::drainEvents();
    EXPECT_TRUE(controller->outputState().artEnabled);
    // The address cannot be changed while time code is being sent to it.
    EXPECT_FALSE(ip.isEnabled());
    // The test signal runs: time code goes out.
    EXPECT_TRUE(settles([&] { return card.header().status().status() == StatusPair{QStringLiteral("Sending"), Palette::green}; }));
    // Taking the input device away stops the code but leaves Art-Net on, so the status falls back
    // from "Sending" to waiting.
    controller->inputsOutputs().setDeviceUID(std::nullopt);
    EXPECT_TRUE(settles([&] { return card.header().status().status().text == QStringLiteral("Waiting for code"); }));
}

TEST_F(OutputsTabInAWindow, OSCPortAndAddressRules) {
    opened(true);
    controller->inputsOutputs().setOscEnabled(false);
    testkit::drainEvents();
    OSCCard& card = tab->oscCard();
    // The outline and the use of a port are two questions: 0 is not outlined, yet the card cannot
    // be switched on with it. The other rows answer both alike.
    struct Case {
        const char* port;
        bool red;
        bool usable;
    };
    for (const Case& c : {Case{"70000", true, false}, Case{"abc", true, false}, Case{"", true, false}, Case{" 80", true, false},
                          Case{"+80", false, true}, Case{"0", false, false}, Case{"53000", false, true}}) {
        type(card.portField(), QString::fromUtf8(c.port));
        // The state holds the text exactly as typed, with its space, sign or letters; judging it
        // comes after.
        EXPECT_EQ(controller->outputState().oscPort, c.port);
        EXPECT_TRUE(settles([&] { return isRed(card.portField()) == c.red && card.header().checkBox().isEnabled() == c.usable; }))
            << '"' << c.port << '"';
        // While off, the status has one text for whatever keeps the card from sending, so a bad
        // port also reads "Enter IP". The IP field is not touched in this loop, which leaves the
        // port to decide.
        EXPECT_EQ(card.header().status().status().text, c.usable ? QStringLiteral("Off") : QStringLiteral("Enter IP")) << c.port;
    }
    // The loop ended on 53000, a usable port, so from here on only the missing slash can keep the
    // check box locked.
    type(card.addressField(), QStringLiteral("timecode"));
    EXPECT_TRUE(settles([&] { return isRed(card.addressField()) && !card.header().checkBox().isEnabled(); }));
    type(card.addressField(), QStringLiteral("/tc"));
    EXPECT_TRUE(settles([&] { return !isRed(card.addressField()) && card.header().checkBox().isEnabled(); }));
    controller->inputsOutputs().setOscEnabled(true);
    testkit::drainEvents();
    // While OSC is on, the three fields that say where it sends are locked, as on the Art-Net
    // card.
    EXPECT_FALSE(card.ipField().isEnabled());
    EXPECT_FALSE(card.portField().isEnabled());
    EXPECT_FALSE(card.addressField().isEnabled());
}

TEST_F(OutputsTabInAWindow, TitlesLabelsAndPlaceholdersThatStayTheSameInEstonian) {
    opened(false);
    // The switch comes after the tab is built, so this checks that standing widgets take on new
    // texts, not only that new ones are made in Estonian.
    controller->setEstonian(true);
    testkit::drainEvents();
    EXPECT_EQ(tab->artNetCard().title(), QStringLiteral("Art-Net Timecode"));
    EXPECT_EQ(tab->oscCard().title(), QStringLiteral("OSC"));
    EXPECT_EQ(tab->oscCard().portField().placeholderText(), QStringLiteral("53000"));
    EXPECT_EQ(tab->artNetCard().ipField().placeholderText(), QStringLiteral("192.168.1.255"));
    EXPECT_EQ(tab->outputTimeCard().title(), QStringLiteral("Väljundi aeg"));
    EXPECT_EQ(tab->outputTimeCard().ratePicker().currentText(), QStringLiteral("Sama mis sisend"));
    EXPECT_EQ(tab->outputTimeCard().signPicker().currentText(), QStringLiteral("+"));
    EXPECT_EQ(tab->mtcCard().header().checkBox().text(), QStringLiteral("Saada MTC"));
    EXPECT_EQ(tab->oscCard().header().status().status().text, QStringLiteral("Sisesta IP"));
    // The JACK patchbay that stands in for macOS's Audio MIDI Setup, by its own name.
    EXPECT_EQ(tab->mtcCard().patchbay().button().text(), QStringLiteral("QjackCtl"));
}

// Without QjackCtl on the PATH (as on most PipeWire desktops) the MTC card's QjackCtl button
// says so and how to connect the ports instead, whole at the window's smallest size, and in the
// other language after a switch.
TEST_F(OutputsTabInAWindow, TheQjackCtlButtonSaysWhenQjackCtlIsNotInstalled) {
    const testkit::PatchbayOnPath path(testkit::PatchbayOnPath::Kind::none);
    // Makes the window open on the Outputs tab. The cast of view->page() below is not checked at
    // run time and relies on it.
    testkit::ScopedEnv tabSwitch("TB_TAB", "outputs");
    for (bool estonian : {false, true}) {
        SCOPED_TRACE(estonian ? "et" : "en");
        started(false);
        controller->setEstonian(estonian);
        auto* view = new ContentView(*controller, updates, {});
        host = std::make_unique<testkit::Host>(view);
        // The smallest window is the hardest case: the note wraps into the most lines where there
        // is the least room for them.
        ASSERT_TRUE(host->open(MainWindow::minimumContentSize));
        MTCCard& card = static_cast<OutputsTab&>(view->page()).mtcCard();
        QLabel& note = card.patchbay().note();
        // The note has to be hidden at first, or its being visible later would say nothing about
        // the click.
        EXPECT_FALSE(note.isVisible());
        QTest::mouseClick(&card.patchbay().button(), Qt::LeftButton);
        testkit::drainEvents();
        ASSERT_TRUE(note.isVisible());
        EXPECT_EQ(note.text(), PatchbayButton::noteText(Patchbay::Outcome::missing));
        EXPECT_TRUE(note.text().startsWith(estonian ? QStringLiteral("QjackCtl pole paigaldatud")
                                                    : QStringLiteral("QjackCtl is not installed")));
        // Whole: as high as its lines need, inside the card and the window.
        EXPECT_GE(note.height(), note.heightForWidth(note.width()));
        // Each rectangle is carried into the coordinates of what should hold it: the note into the
        // card, then the card into the window. Together they show that the note lies inside the
        // window.
        const QRect inCard(note.mapTo(&card, QPoint(0, 0)), note.size());
        EXPECT_TRUE(card.rect().contains(inCard));
        EXPECT_TRUE(host->rect().contains(QRect(card.mapTo(host.get(), QPoint(0, 0)), card.size())));
        const QImage picture = testkit::grabbed(*host);
        picture.save(QStringLiteral(TICKWELL_PICTURE_DIR "/tab-outputs-no-qjackctl-%1.png").arg(estonian ? "et" : "en"));
        // Takes the colour from the painted picture within the note's own rectangle, so it tests
        // what is seen and not what the palette was set to. A small distance is allowed instead of
        // asking for the exact amber.
        EXPECT_LE(testkit::distance(testkit::ink(picture, QRect(note.mapTo(host.get(), QPoint(0, 0)), note.size()), Palette::panel),
                                    Palette::amber),
                  6);

        // Switches the language with the note open. The expected beginnings are therefore the
        // other way round from those above.
        controller->setEstonian(!estonian);
        testkit::drainEvents();
        EXPECT_TRUE(note.text().startsWith(estonian ? QStringLiteral("QjackCtl is not installed")
                                                    : QStringLiteral("QjackCtl pole paigaldatud")));
        // Also ends the borrowed card and note, which the next pass looks up again in its new
        // window.
        host.reset();
        controller.reset();
    }
}

// Pictures of the Outputs tab as the window opens on it, in both languages, to look at.
TEST_F(OutputsTabInAWindow, PicturesOfTheWindowOnTheOutputsTab) {
    // Stands outside the loop, so both windows open on the Outputs tab, which the cast to
    // OutputsTab below depends on.
    testkit::ScopedEnv tabSwitch("TB_TAB", "outputs");
    for (bool estonian : {false, true}) {
        started(true);
        controller->setEstonian(estonian);
        auto* view = new ContentView(*controller, updates, {});
        host = std::make_unique<testkit::Host>(view);
        ASSERT_TRUE(host->open({980, 700}));
        auto& page = static_cast<OutputsTab&>(view->page());
        // Waits for the demo's time code and then for OSC to report sending, so that the picture
        // shows a running tab and not the dashes and grey states of the first moment.
        ASSERT_TRUE(testkit::spinUntil([&] { return page.outputTimeCard().clock().text() != QStringLiteral("--:--:--:--"); }));
        ASSERT_TRUE(settles([&] { return page.oscCard().header().status().status().color == Palette::green; }));
        testkit::grabbed(*host).save(QStringLiteral(TICKWELL_PICTURE_DIR "/tab-outputs-%1.png")
                                         .arg(estonian ? QStringLiteral("et") : QStringLiteral("en")));
        EXPECT_EQ(page.mtcCard().title(), estonian ? QStringLiteral("MTC väljund") : QStringLiteral("MTC output"));
        host.reset();
        controller.reset();
    }
}

}  // namespace
}  // namespace tickwell
