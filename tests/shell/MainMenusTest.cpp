/*
 * Checks the items, shortcuts and ticks that MainMenus puts in a menu bar, and that they follow
 * the controller's preferences. The fixture starts the controller, builds the menus with commands
 * that note their names in a shared list, and finds items by their visible text. A test therefore
 * has to ask for the text of the language in use at that moment. Where a preference has changed,
 * the tests drain the event queue before they look at the menus again.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <string>
#include <vector>

#include "WindowTesting.hpp"
#include "shell/MainMenus.hpp"

namespace tickwell {
namespace {

struct MainMenusOfTheShell : testkit::WindowTest {
    QMenuBar bar;
    std::vector<std::string> ran;
    MainMenus* menus = nullptr;

    // Comes first in each test: menus is null until then, and item() goes through it.
    void build(MainMenus::Commands commands) {
        started();
        menus = new MainMenus(bar, *controller, std::move(commands));
    }
    MainMenus::Commands all() {
        // Each command keeps its own copy of the name, since it runs long after this call has
        // returned. The list below follows the order of the fields in Commands.
        const auto record = [this](std::string name) { return [this, name] { ran.push_back(name); }; };
        return {record("updates"), record("new"), record("open"), record("save"), record("save as"), record("quit")};
    }
    std::vector<std::string> menuTitles() {
        std::vector<std::string> titles;
        for (QAction* top : bar.actions()) titles.push_back(top->text().toStdString());
        return titles;
    }
    QAction& item(const char* text) {
        QAction* found = menus->action(QString::fromUtf8(text));
        EXPECT_NE(found, nullptr) << text;
        // A failed lookup is recorded above, and the test goes on with this empty action instead
        // of a null pointer. It is static so that the reference outlives the call.
        static QAction none;
        return found != nullptr ? *found : none;
    }
};

TEST_F(MainMenusOfTheShell, CommandsHaveTheirItemsAndControlShortcuts) {
    build(all());
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"Tallowbrook Tickwell", "File", "Language"}));
    struct Case {
        const char* item;
        QKeySequence keys;
        const char* command;
    };
    const std::vector<Case> cases{
        {"Check for Updates…", {}, "updates"},
        {"Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), "quit"},
        {"New Show", QKeySequence(Qt::CTRL | Qt::Key_N), "new"},
        {"Open Show…", QKeySequence(Qt::CTRL | Qt::Key_O), "open"},
        {"Save", QKeySequence(Qt::CTRL | Qt::Key_S), "save"},
        {"Save As…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "save as"},
    };
    for (const Case& c : cases) {
        QAction& action = item(c.item);
        EXPECT_EQ(action.shortcut(), c.keys) << c.item;
        // Emptied for each case, so the comparison also fails if one item runs two commands.
        ran.clear();
        action.trigger();
        EXPECT_EQ(ran, std::vector<std::string>{c.command}) << c.item;
    }
}

TEST_F(MainMenusOfTheShell, ACommandLeftOutHasNoItem) {
    // Only quit is given; finding its item shows that the menus were built and the others are
    // absent for want of a command.
    build({.checkForUpdates = {}, .newShow = {}, .openShow = {}, .saveShow = {}, .saveShowAs = {}, .quit = [] {}});
    EXPECT_EQ(menus->action(QStringLiteral("New Show")), nullptr);
    EXPECT_EQ(menus->action(QString::fromUtf8("Check for Updates…")), nullptr);
    EXPECT_NE(menus->action(QStringLiteral("Quit")), nullptr);
}

TEST_F(MainMenusOfTheShell, AskBeforeDeletingRowsShowsAndSetsTheSwitch) {
    build(all());
    QAction& ask = item("Ask Before Deleting Rows");
    EXPECT_TRUE(ask.isCheckable());
    EXPECT_TRUE(ask.isChecked());
    ask.trigger();
    EXPECT_FALSE(controller->preferenceState().confirmRowDelete);
    controller->setConfirmRowDelete(true);
    // The tick is read only after pending events have run, so an update left to the event loop
    // counts too.
    testkit::drainEvents();
    EXPECT_TRUE(ask.isChecked());
}

TEST_F(MainMenusOfTheShell, LanguagePairSwitchesOnlyToTheOtherLanguageAndTheMenusFollow) {
    build(all());
    QAction& english = item("English");
    QAction& estonian = item("Eesti");
    EXPECT_TRUE(english.isChecked());
    EXPECT_FALSE(estonian.isChecked());
    english.trigger();  // already chosen: nothing changes
    EXPECT_FALSE(controller->preferenceState().estonian);
    estonian.trigger();
    EXPECT_TRUE(controller->preferenceState().estonian);
    EXPECT_TRUE(isEstonian());
    testkit::drainEvents();
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"Tallowbrook Tickwell", "Fail", "Keel"}));
    // Looked up afresh after the switch, so the test does not rely on the earlier QAction objects
    // still being in use. The two languages are listed under their own names in either language,
    // which is why "Eesti" and "English" are found both before and after.
    EXPECT_TRUE(item("Eesti").isChecked());
    EXPECT_FALSE(item("English").isChecked());
    for (const char* text : {"Kontrolli uuendusi…", "Küsi enne ridade kustutamist", "Uus show", "Ava show…", "Salvesta",
                             "Salvesta nimega…", "Välju"}) {
        EXPECT_NE(menus->action(QString::fromUtf8(text)), nullptr) << text;
    }
    item("English").trigger();
    testkit::drainEvents();
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"Tallowbrook Tickwell", "File", "Language"}));
}

}  // namespace
}  // namespace tickwell
