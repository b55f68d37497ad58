#include <gtest/gtest.h>

#include <QLineEdit>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "ScopedEnv.hpp"
#include "WindowTesting.hpp"
#include "views/window/ContentView.hpp"
#include "views/window/ShowLoadBar.hpp"
#include "views/window/WarningStack.hpp"
#include "views/window/WindowTab.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;

TEST(ShowLoadBarTexts, NameWhatIsReadInBothLanguages) {
    const ShowLoad opening{.name = "Gala 2026", .progress = 0.5};
    const ShowLoad stored{.name = std::nullopt, .progress = 0.5};
    LanguageFlag::shared().switchTo(false, false);
    EXPECT_EQ(ShowLoadBar::message(opening), QStringLiteral("Opening “Gala 2026”…"));
    EXPECT_EQ(ShowLoadBar::message(stored), QStringLiteral("Loading the show…"));
    LanguageFlag::shared().switchTo(true, false);
    EXPECT_EQ(ShowLoadBar::message(opening), QStringLiteral("Avan showd „Gala 2026“…"));
    EXPECT_EQ(ShowLoadBar::message(stored), QStringLiteral("Laadin showd…"));
    LanguageFlag::shared().switchTo(false, false);
}

// The window while a show file is opened, with the read held back until the test lets it go.
struct ShowBeingRead : testkit::WindowTest {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    std::unique_ptr<testkit::Host> host;
    ContentView* view = nullptr;

    void hold(bool on) {
        {
            const std::lock_guard lock(mutex);
            held = on;
        }
        changed.notify_all();
    }

    // Started on the Scenes tab with a table of one row, shown at `size`.
    Controller& shown(QSize size) {
        testkit::ScopedEnv tab("TB_TAB", "scenes");
        controller = std::make_unique<Controller>(ControllerEnvironment{
            .store = store,
            .audio = audio,
            .language = LanguageFlag::shared(),
            .prompts = prompts,
            .dataFolder = dir / "data",
            .stateFolder = dir / "state",
            .beforeShowRead =
                [this] {
                    std::unique_lock lock(mutex);
                    changed.wait(lock, [this] { return !held; });
                },
            .discoveryPort = 0,
        });
        controller->start();
        EXPECT_TRUE(testkit::spinUntil([&] { return !controller->showFiles().loading(); }));
        controller->scenes().setCues({SceneCue(UUID::random(), {1, 0, 1, 0}, 1, "Walk-in")});
        view = new ContentView(*controller, updates, {});
        host = std::make_unique<testkit::Host>(view);
        EXPECT_TRUE(host->open(size));
        testkit::drainEvents();
        return *controller;
    }

    // The show file "Gala" of one row with the note "Encore".
    std::filesystem::path gala() {
        ShowFile show;
        show.offsetText = "00:00:00:00";
        show.cues = {SceneCue(UUID::random(), {1, 0, 1, 0}, 1, "Encore")};
        const std::filesystem::path path = dir / "Gala.tbtickwell";
        std::ofstream(path) << show.encode();
        return path;
    }

    // The note field of the table's first row.
    QLineEdit* noteField() {
        for (QLineEdit* field : view->page().findChildren<QLineEdit*>()) {
            if (field->isVisible() && (field->text() == "Walk-in" || field->text() == "Encore")) return field;
        }
        return nullptr;
    }

    // The read has taken longer than a moment, and the poll says so.
    void pastAMoment() {
        testkit::spinUntil([] { return false; }, 300ms);
        controller->poll();
        testkit::drainEvents();
    }

    void writePicture(const char* name) {
        ASSERT_TRUE(testkit::grabbed(*view).save(QStringLiteral(TICKWELL_PICTURE_DIR "/") + QString::fromUtf8(name)));
    }
};

// While the show is read the window repaints and shows how far it got, but a click and typing
// into the table change nothing; once the show is in place they edit the new show.
TEST_F(ShowBeingRead, TheWindowShowsTheProgressAndEditsWaitUntilTheShowIsInPlace) {
    Controller& c = shown({980, 700});
    QLineEdit* field = noteField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(view->warnings().showLoadBar(), nullptr);

    hold(true);
    c.showFiles().openShow(gala());
    testkit::drainEvents();
    EXPECT_TRUE(view->inputHold().held());
    EXPECT_EQ(view->warnings().showLoadBar(), nullptr) << "a bar within the first moment";
    pastAMoment();
    const ShowLoadBar* bar = view->warnings().showLoadBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("Opening “Gala”…"));
    EXPECT_EQ(bar->progress(), 0.0);

    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, "typed");
    QTest::keyClick(field, Qt::Key_Return);
    testkit::drainEvents();
    EXPECT_EQ(field->text(), QStringLiteral("Walk-in"));
    EXPECT_EQ(c.scenes().sceneTableState().cues.front().note, "Walk-in");

    hold(false);
    ASSERT_TRUE(testkit::spinUntil([&] { return !c.showFiles().loading(); }));
    testkit::drainEvents();
    EXPECT_FALSE(view->inputHold().held());
    EXPECT_EQ(view->warnings().showLoadBar(), nullptr);
    EXPECT_EQ(c.scenes().sceneTableState().cues.front().note, "Encore");

    field = noteField();
    ASSERT_NE(field, nullptr);
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, "Bows");
    QTest::keyClick(field, Qt::Key_Return);
    testkit::drainEvents();
    EXPECT_EQ(c.scenes().sceneTableState().cues.front().note, "Bows");
}

// Pictures of the window while a show is read, in both languages and at the smallest window,
// and of the bar alone halfway through a read.
TEST_F(ShowBeingRead, PicturesInBothLanguages) {
    for (const bool estonian : {false, true}) {
        for (const QSize size : {QSize(980, 700), QSize(820, 620)}) {
            SCOPED_TRACE(std::to_string(size.width()) + (estonian ? " et" : " en"));
            LanguageFlag::shared().switchTo(estonian, false);
            Controller& c = shown(size);
            hold(true);
            c.showFiles().openShow(gala());
            pastAMoment();
            ASSERT_NE(view->warnings().showLoadBar(), nullptr);
            const std::string name = "window-show-loading-" + std::string(estonian ? "et" : "en") + (size.width() == 820 ? "-min" : "") + ".png";
            writePicture(name.c_str());
            hold(false);
            ASSERT_TRUE(testkit::spinUntil([&] { return !c.showFiles().loading(); }));
            host.reset();
            controller.reset();
        }
        auto* bar = new ShowLoadBar;
        bar->setLoad(ShowLoad{.name = "Gala", .progress = 0.42});
        testkit::Host alone(bar);
        ASSERT_TRUE(alone.open({820, bar->sizeHint().height()}));
        EXPECT_EQ(bar->progress(), 0.42);
        ASSERT_TRUE(testkit::grabbed(*bar).save(QStringLiteral(TICKWELL_PICTURE_DIR "/show-load-bar-") + (estonian ? "et" : "en") + ".png"));
    }
    LanguageFlag::shared().switchTo(false, false);
}

}  // namespace
}  // namespace tickwell
