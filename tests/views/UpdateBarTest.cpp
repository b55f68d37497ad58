/*
 * Checks the bar that offers a newer release, from its wording to its buttons, colours and
 * visibility. The fixture puts a real bar over a real update checker, which asks a scripted server
 * on loopback and saves into a temporary folder. A test scripts a reply, triggers a check or a
 * download, waits with `settle()` until the checker has its answer, and then reads the bar.
 * Visibility and layout can be judged only once the host window is open, so those tests open it
 * first.
 */
#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <memory>

#include "NewerRelease.hpp"
#include "ScriptedHttpServer.hpp"
#include "TempDir.hpp"
#include "ViewTesting.hpp"
#include "platform/LanguageFlag.hpp"
#include "app/ProgramVersion.hpp"
#include "app/UpdateChecker.hpp"
#include "views/common/BoxButton.hpp"
#include "views/window/UpdateBar.hpp"
#include "views/window/WarnBar.hpp"

namespace tickwell {
namespace {

using Download = UpdateChecker::Download;
using Reply = testkit::ScriptedHttpServer::Reply;

constexpr const char* versionTarget = "/api/app-version?product=tickwell";
const std::string newer = testkit::newerRelease();
// Built from `newer`, which must stay declared above it: globals of one source file are
// initialised in the order they appear.
const std::string releaseTarget = "/download/TallowbrookTickwell-" + newer + ".zip";

TEST(UpdateBarText, SaysWhatTheDownloadIsDoingInBothLanguages) {
    const UpdateChecker::Release release{"0.12.0", {}};
    const struct {
        bool estonian;
        Download download;
        const char* text;
    } cases[] = {
        {false, Download::idle(), "Version 0.12.0 is available."},
        {true, Download::idle(), "Saadaval on versioon 0.12.0."},
        {false, Download::running(), "Downloading 0.12.0…"},
        {true, Download::running(), "Laadin alla versiooni 0.12.0…"},
        {false, Download::done(), "Downloaded to Downloads. Unzip it and replace the app after the show."},
        {true, Download::done(), "Laaditud kausta Downloads. Paki lahti ja asenda programm pärast showd."},
        {false, Download::failed("Download failed."), "Download failed."},
        {true, Download::failed("Allalaadimine ebaõnnestus."), "Allalaadimine ebaõnnestus."},
    };
    // The text is chosen at the call, so the language is switched before each case. A failure
    // message is shown as it was given, which is why those two cases carry their own translation.
    for (const auto& c : cases) {
        LanguageFlag::shared().switchTo(c.estonian, false);
        EXPECT_EQ(UpdateBar::statusText(release, c.download).toStdString(), c.text);
    }
    // A plain TEST has no fixture to put English back for the tests that follow.
    LanguageFlag::shared().switchTo(false, false);
}

// The bar in a window's warning stack, over a checker that talks to a scripted server on
// loopback and saves to a folder of its own.
struct UpdateBarOffscreen : testkit::ViewTest {
    // The order of the members matters: the checker takes the server's address and the folder's
    // path, and the bar takes the checker. They are built from top to bottom and destroyed in
    // reverse.
    testkit::ScriptedHttpServer server;
    testkit::TempDir downloads;
    std::vector<std::string> alerts;
    UpdateChecker checker{{.server = server.address(), .demo = false, .downloads = downloads.path(), .reveal = {}}};
    QWidget* stack = new QWidget;
    UpdateBar* bar = new UpdateBar(checker);
    testkit::Host host{stack};
    QByteArray release = testkit::ScriptedHttpServer::zipArchive("README", "the new release");

    UpdateBarOffscreen() {
        LanguageFlag::shared().switchTo(false, false);
        // Records the first text of every alert and drops the second, so the length of `alerts`
        // also tells how many were raised.
        checker.setPrompts({.alert = [this](const std::string& message, const std::string&) { alerts.push_back(message); }});
        auto* layout = new QVBoxLayout(stack);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(bar);
        // Takes the spare height of the stack, leaving the bar no more than it asks for. Without
        // it a bar with nothing to offer could be stretched.
        layout->addStretch();
    }
    ~UpdateBarOffscreen() override { LanguageFlag::shared().switchTo(false, false); }

    // The checker's answer has reached the bar, and the bar's layout has followed it.
    void settle(const std::function<bool()>& condition) {
        ASSERT_TRUE(testkit::spinUntil(condition));
        // The condition never holds, so this simply runs the event loop for the full 50 ms.
        testkit::spinUntil([] { return false; }, std::chrono::milliseconds(50));
    }

    // Whether the bar shows its offer; when it does not, it takes no room in the stack.
    bool shown() {
        testkit::spinUntil([] { return false; }, std::chrono::milliseconds(20));
        // Requires both signs to agree: height 0 exactly when the inner bar is hidden.
        EXPECT_EQ(bar->height() == 0, !bar->bar().isVisible());
        return bar->bar().isVisible();
    }

    // The right-hand end of the last button, in the bar.
    int buttonsEnd() {
        BoxButton* later = bar->findChildren<BoxButton*>().back();
        // The x just past the button's last pixel, in the bar's own coordinates, so it compares
        // directly with the bar's width less the margin.
        return later->mapTo(bar, QPoint(later->width(), 0)).x();
    }

    void offer() {
        // The raw string pieces join into one JSON object with the version spliced in and an
        // English note, "Faster start".
        server.answer(versionTarget,
                      Reply{.body = QByteArray::fromStdString(R"({"version": ")" + newer + R"(", "notes": {"en": ["Faster start"]}})")});
        bool answered = false;
        checker.check([&](bool) { answered = true; });
        settle([&] { return answered; });
    }

    // Presses the Download button (titled `title`) with `reply` scripted for the release and
    // waits until the download is `until`.
    void download(const Reply& reply, Download::Kind until, const char* title = "Download") {
        // The reply is scripted before the click, because the click starts the request.
        server.answer(releaseTarget, reply);
        QTest::mouseClick(button(title), Qt::LeftButton);
        settle([&] { return checker.download().kind == until; });
    }

    // Searches hidden buttons too and compares the title shown, so the title must be in the
    // language the bar uses at that moment.
    BoxButton* button(const char* title) {
        for (BoxButton* each : bar->findChildren<BoxButton*>()) {
            if (each->text() == QString::fromUtf8(title)) return each;
        }
        ADD_FAILURE() << "no button " << title;
        return nullptr;
    }

    // The titles of the buttons shown, in order, and whether each can be pressed.
    std::vector<std::pair<std::string, bool>> buttons() {
        std::vector<std::pair<std::string, bool>> shown;
        for (BoxButton* each : bar->findChildren<BoxButton*>()) {
            // Asks whether the button would show if the bar did, so hidden buttons drop out while
            // disabled ones stay, marked false.
            if (each->isVisibleTo(bar)) shown.emplace_back(each->text().toStdString(), each->isEnabled());
        }
        return shown;
    }

    void writePicture(const char* fileName) {
        const QImage picture = testkit::grabbed(*bar);
        ASSERT_TRUE(picture.save(QStringLiteral(TICKWELL_PICTURE_DIR "/") + QString::fromLatin1(fileName)));
    }
};

TEST_F(UpdateBarOffscreen, ShowsAnOfferThatWasNotPutAwayWhileScenesAreDisarmed) {
    ASSERT_TRUE(host.open({820, 200}));
    EXPECT_FALSE(shown());
    offer();
    EXPECT_TRUE(shown());

    // Arming hides the offer without putting it away, so disarming brings it back.
    bar->setScenesArmed(true);
    EXPECT_FALSE(shown());
    bar->setScenesArmed(false);
    EXPECT_TRUE(shown());

    QTest::mouseClick(button("Later"), Qt::LeftButton);
    testkit::drainEvents();
    EXPECT_TRUE(checker.dismissed());
    EXPECT_FALSE(shown());
    // Once put away with Later, the offer must not return through a change of arming.
    bar->setScenesArmed(true);
    bar->setScenesArmed(false);
    EXPECT_FALSE(shown());

    // A check asked for by hand brings back an offer that was put away, and raises an alert.
    checker.checkManually();
    settle([&] { return !alerts.empty(); });
    EXPECT_TRUE(shown());

    // The server now names the running version, so there is nothing newer and the offer goes. The
    // wait is for a second alert, because the first is still in the list.
    server.answer(versionTarget, Reply{.body = QByteArray::fromStdString(R"({"version": ")" + std::string(programVersion) + R"("})")});
    checker.checkManually();
    settle([&] { return alerts.size() == 2; });
    EXPECT_FALSE(shown());
}

TEST_F(UpdateBarOffscreen, MadeWhileAReleaseIsOfferedOpensNoWindowOfItsOwn) {
    offer();
    // The bar has no parent, and a parentless widget that shows itself becomes a window. Its inner
    // bar is already marked to show, so it appears once the whole is placed.
    UpdateBar unplaced(checker);
    testkit::drainEvents();
    EXPECT_FALSE(unplaced.isVisible());
    EXPECT_TRUE(unplaced.bar().isVisibleTo(&unplaced));
}

TEST_F(UpdateBarOffscreen, OffersItsButtonsByTheStateOfTheDownload) {
    ASSERT_TRUE(host.open({820, 200}));
    offer();
    using Buttons = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(bar->bar().text().toStdString(), "Version " + newer + " is available.");
    EXPECT_EQ(buttons(), (Buttons{{"What's new", true}, {"Download", true}, {"Later", true}}));
    writePicture("update-bar-offer.png");

    // After a failure Download stays enabled, so the same button can try again.
    download(Reply{.status = 404}, Download::Kind::failed);
    EXPECT_EQ(bar->bar().text().toStdString(), "Download failed.");
    EXPECT_EQ(buttons(), (Buttons{{"What's new", true}, {"Download", true}, {"Later", true}}));

    // Sends 10 bytes and keeps the connection open, which holds the download in its running state
    // for the checks below.
    download(Reply{.body = release, .sentBytes = 10, .closeAfterSent = false}, Download::Kind::running);
    EXPECT_EQ(bar->bar().text().toStdString(), "Downloading " + newer + "…");
    EXPECT_EQ(buttons(), (Buttons{{"What's new", true}, {"Download", false}, {"Later", true}}));
    writePicture("update-bar-downloading.png");
    QTest::mouseClick(button("Download"), Qt::LeftButton);
    testkit::spinUntil([] { return false; }, std::chrono::milliseconds(100));
    // The two release requests are the failed one and the one still running. The click on the
    // disabled button adds no third, even after 100 ms.
    EXPECT_EQ(server.requests(), (std::vector<std::string>{versionTarget, releaseTarget, releaseTarget}));
    EXPECT_EQ(checker.download(), Download::running());
}

TEST_F(UpdateBarOffscreen, KeepsOnlyLaterOnceDownloaded) {
    ASSERT_TRUE(host.open({820, 200}));
    offer();
    download(Reply{.body = release}, Download::Kind::done);
    EXPECT_EQ(bar->bar().text().toStdString(), "Downloaded to Downloads. Unzip it and replace the app after the show.");
    EXPECT_EQ(buttons(), (std::vector<std::pair<std::string, bool>>{{"Later", true}}));
    // The hidden buttons leave no gap: Later still ends 16 pixels from the right edge.
    EXPECT_EQ(buttonsEnd(), bar->width() - 16);
    writePicture("update-bar-done.png");
}

TEST_F(UpdateBarOffscreen, ShowsTheNotesFromWhatsNew) {
    ASSERT_TRUE(host.open({820, 200}));
    offer();
    QTest::mouseClick(button("What's new"), Qt::LeftButton);
    // Needs no waiting, because the alert is raised during the click itself.
    EXPECT_EQ(alerts, std::vector<std::string>{"What's new in " + newer});
}

TEST_F(UpdateBarOffscreen, SpeaksEstonianAfterTheWindowRefreshesIt) {
    ASSERT_TRUE(host.open({820, 200}));
    offer();
    LanguageFlag::shared().switchTo(true, false);
    bar->refresh();
    EXPECT_EQ(bar->bar().text().toStdString(), "Saadaval on versioon " + newer + ".");
    EXPECT_EQ(buttons(), (std::vector<std::pair<std::string, bool>>{{"Muudatused", true}, {"Laadi alla", true}, {"Hiljem", true}}));
    writePicture("update-bar-offer-et.png");

    // The server answers, but not with a zip archive, which must count as a failure too. The
    // button is looked up by its Estonian title.
    download(Reply{.body = "<html></html>"}, Download::Kind::failed, "Laadi alla");
    EXPECT_EQ(bar->bar().text().toStdString(), "Allalaadimine ebaõnnestus: server ei saatnud zip-arhiivi.");
    writePicture("update-bar-failed-et.png");
}

TEST_F(UpdateBarOffscreen, IsAnAmberWarningBarWithItsButtonsAtTheEnd) {
    ASSERT_TRUE(host.open({820, 200}));
    offer();
    const QImage look = testkit::grabbed(*bar);
    // The bottom row of pixels is an amber line, while the area above it has the panel colour.
    EXPECT_EQ(look.pixelColor(look.width() / 2, look.height() - 1), Palette::amber);
    EXPECT_EQ(look.pixelColor(look.width() / 2, 2), Palette::panel);
    EXPECT_EQ(buttonsEnd(), bar->width() - 16);
    // Looks at a strip 12 pixels wide from the left margin on. It stops one row short so that the
    // amber bottom line cannot stand in for the amber expected there.
    EXPECT_EQ(testkit::ink(look, QRect(16, 0, 12, look.height() - 1), Palette::panel), Palette::amber);
}

}  // namespace
}  // namespace tickwell
