/*
 * Clicks the patchbay button with different programs on the PATH and checks what the user gets: a
 * started program and no note, or an amber note in the current language. One button serves all the
 * cases in turn, so a round begins with whatever note the round before left. That is why the order
 * of the cases matters, and why the last click can show that a successful start removes an old
 * note.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "PatchbayTesting.hpp"
#include "ViewTesting.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/PatchbayButton.hpp"

namespace tickwell {
namespace {

using Kind = testkit::PatchbayOnPath::Kind;

struct PatchbayButtonShown : testkit::ViewTest {
    // Declared before the host, whose initialiser takes this pointer; members are initialised in
    // the order of declaration.
    PatchbayButton* button = new PatchbayButton;
    testkit::Host host{button};

    PatchbayButtonShown() { EXPECT_TRUE(host.open({400, 160})); }
    // The language flag is shared by the whole process, so it is set back here to keep Estonian
    // from leaking into later tests.
    ~PatchbayButtonShown() override { LanguageFlag::shared().switchTo(false, false); }

    void click() {
        QTest::mouseClick(&button->button(), Qt::LeftButton);
        testkit::drainEvents();
    }
};

// What a click finds on the PATH: QjackCtl starts and no note shows, or the note says why it
// did not and how to connect the ports instead, in the language in use.
TEST_F(PatchbayButtonShown, AClickStartsQjackCtlOrSaysWhyNotAndHowToConnectInstead) {
    struct Case {
        const char* what;
        Kind kind;
        bool estonian;
        const char* note;  // none: started
    };
    const Case cases[] = {
        {"installed", Kind::starts, false, nullptr},
        {"not installed", Kind::none, false,
         "QjackCtl is not installed (Debian package qjackctl). Connect the ports in another patchbay instead, such as "
         "qpwgraph or Helvum, or in a terminal with pw-link (PipeWire) or jack_connect (JACK)."},
        {"not installed, Estonian", Kind::none, true,
         "QjackCtl pole paigaldatud (Debiani pakett qjackctl). Ühenda pordid hoopis mõnes muus patchbay's, näiteks "
         "qpwgraph'is või Helvumis, või terminalis käsuga pw-link (PipeWire) või jack_connect (JACK)."},
        {"cannot start", Kind::broken, false,
         "QjackCtl could not be started. Connect the ports in another patchbay instead, such as qpwgraph or Helvum, or "
         "in a terminal with pw-link (PipeWire) or jack_connect (JACK)."},
        {"cannot start, Estonian", Kind::broken, true,
         "QjackCtl'i ei õnnestunud käivitada. Ühenda pordid hoopis mõnes muus patchbay's, näiteks qpwgraph'is või "
         "Helvumis, või terminalis käsuga pw-link (PipeWire) või jack_connect (JACK)."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        LanguageFlag::shared().switchTo(test.estonian, false);
        const testkit::PatchbayOnPath path(test.kind);
        // Counting begins after the language switch, so only signals sent during the click itself
        // are counted.
        int changes = 0;
        const QMetaObject::Connection counted =
            QObject::connect(button, &PatchbayButton::noteChanged, [&changes] { ++changes; });
        click();
        // The lambda holds a reference to this round's counter. Left connected, it would write to
        // a dead variable on the next click.
        QObject::disconnect(counted);
        if (test.note == nullptr) {
            // The program runs as a separate process, so ran() waits for its mark file instead of
            // looking once.
            EXPECT_TRUE(path.ran());
            EXPECT_FALSE(button->note().isVisible());
        } else {
            EXPECT_TRUE(button->note().isVisible());
            EXPECT_EQ(button->note().text(), QString::fromUtf8(test.note));
            EXPECT_LE(testkit::distance(testkit::ink(testkit::grabbed(host), button->note().geometry(), Palette::bg),
                                        Palette::amber),
                      6);
        }
        // From "not installed" to "cannot start" the note stays visible and only its text changes,
        // which must still signal once.
        EXPECT_EQ(changes, test.note == nullptr ? 0 : 1) << "once for a note that came or changed its text";
    }

    // Installed meanwhile: the next click starts it and takes the note away.
    const testkit::PatchbayOnPath installed(Kind::starts);
    click();
    EXPECT_TRUE(installed.ran());
    EXPECT_FALSE(button->note().isVisible());
}

}  // namespace
}  // namespace tickwell
