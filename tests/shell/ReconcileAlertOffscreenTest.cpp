/*
 * Checks which scene rows survive each answer to the alert raised when a console's scene list no
 * longer matches the stored rows. controller() builds a Controller on the fixture's temporary
 * store and prompts, with two rows that agree with the adopted list. Each test arms whenShown()
 * and then passes changedList() to handleSceneList(). That order matters: the alert is answered
 * during the call, and the rows are read straight after it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "QtEvents.hpp"
#include "TempDir.hpp"
#include "TestApplication.hpp"
#include "app/controller/Controller.hpp"
#include "platform/AudioSystem.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/UserDefaults.hpp"
#include "shell/AlertDialog.hpp"
#include "shell/QtPrompts.hpp"
#include "views/common/AppStyle.hpp"

namespace tickwell {
namespace {

// The reconcile alert as the program shows it: the Controller asks through the window's prompts,
// and the alert is answered with the mouse and the keyboard, offscreen.
class ReconcileAlertOffscreen : public ::testing::Test {
protected:
    ReconcileAlertOffscreen() { AppStyle::install(app.get()); }

    Controller& controller() {
        controller_ = std::make_unique<Controller>(ControllerEnvironment{
            .store = store,
            .audio = audio,
            .language = LanguageFlag::shared(),
            .prompts = prompts,
            .dataFolder = dir / "data",
            .stateFolder = dir / "state",
        });
        Controller& c = *controller_;
        c.scenes().setCues({SceneCue(UUID::random(), {1, 0, 0, 0}, 1, "", "Intro"),
                   SceneCue(UUID::random(), {1, 1, 0, 0}, 2, "", "Verse")});
        c.scenes().adoptConsoleList({{1, "Intro"}, {2, "Verse"}}, "Show file");
        // The same ID as in changedList(), so the later list belongs to the session these rows
        // came from.
        c.scenes().setShowSessionID("session-1");
        return c;
    }
    // Answers the alert with `act` once it is up.
    template <class Act>
    void whenShown(Act act) {
        auto* timer = new QTimer(&app.get());
        QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
            auto* dialog = qobject_cast<AlertDialog*>(QApplication::activeModalWidget());
            // Until a visible alert is the active modal widget, each tick returns and the next
            // one, 10 ms later, looks again.
            if (dialog == nullptr || !dialog->isVisible()) return;
            // Deletion is deferred because this lambda is still running on the timer's connection.
            // The timer is stopped before `act`, whose simulated input can process events and
            // would otherwise let another tick answer twice.
            timer->deleteLater();
            timer->stop();
            act(*dialog);
        });
        timer->start(10);
    }
    // Intro was renamed, and Verse, which has a time, was deleted.
    static LV1LinkState changedList() {
        LV1LinkState state;
        state.phase = LV1LinkState::Phase::connected;
        state.consoleName = "FOH";
        state.sessionID = "session-1";
        state.scenes = std::map<int, std::string>{{1, "Opening"}};
        return state;
    }
    static std::vector<std::string> names(const Controller& c) {
        std::vector<std::string> list;
        // A row without a scene name still gets an entry, "-", so the list's length equals the
        // number of rows.
        for (const SceneCue& cue : c.scenes().sceneTableState().cues) list.push_back(cue.sceneName.value_or("-"));
        return list;
    }

    // Declared first, so the application exists before the other members and outlives them; `dir`
    // likewise precedes `store`, whose path lies in it.
    testkit::TestApplication<QApplication> app;
    testkit::TempDir dir;
    UserDefaults store{dir / "settings.json"};
    // The process ID keeps the names of test processes running at the same time apart.
    AudioSystem audio{"tickwell-alert-" + std::to_string(::getpid())};
    QtPrompts prompts;

private:
    // Declared last and so destroyed first, while the store, audio and prompts it was given still
    // exist.
    std::unique_ptr<Controller> controller_;
};

TEST_F(ReconcileAlertOffscreen, KeepOldNamesWithTheCheckBoxUntickedKeepsEveryRow) {
    Controller& c = controller();
    // Without this flag, the expectations inside the callback would be skipped silently if no
    // alert came up.
    bool shown = false;
    whenShown([&](AlertDialog& dialog) {
        shown = true;
        EXPECT_EQ(dialog.button(0).text(), QStringLiteral("Use new names"));
        EXPECT_EQ(dialog.button(1).text(), QStringLiteral("Keep old names"));
        EXPECT_EQ(dialog.check(0).text(), QStringLiteral("Remove rows of deleted scenes"));
        EXPECT_TRUE(dialog.check(0).isChecked());
        // The box starts ticked, so one click clears it; this must precede the button click, which
        // answers the alert.
        QTest::mouseClick(&dialog.check(0), Qt::LeftButton);
        QTest::mouseClick(&dialog.button(1), Qt::LeftButton);
    });
    c.scenes().handleSceneList(changedList());
    EXPECT_TRUE(shown);
    EXPECT_EQ(names(c), (std::vector<std::string>{"Intro", "Verse"}));
}

TEST_F(ReconcileAlertOffscreen, EscapeIsTheSecondChoiceAndLeavesTheCheckBoxAsItStands) {
    Controller& c = controller();
    whenShown([](AlertDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    c.scenes().handleSceneList(changedList());
    // The old name kept; the timed row of the deleted scene removed, as the box was left ticked.
    EXPECT_EQ(names(c), std::vector<std::string>{"Intro"});
}

TEST_F(ReconcileAlertOffscreen, UseNewNamesRenamesTheRows) {
    Controller& c = controller();
    whenShown([](AlertDialog& dialog) { dialog.button(0).click(); });
    c.scenes().handleSceneList(changedList());
    // The box stayed ticked: row 1 goes from "Intro" to "Opening", and row 2, "Verse", is removed,
    // leaving one name.
    EXPECT_EQ(names(c), std::vector<std::string>{"Opening"});
}

}  // namespace
}  // namespace tickwell
