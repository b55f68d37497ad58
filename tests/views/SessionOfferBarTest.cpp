/*
 * Checks the bar that offers saved shows for a session: its message in two languages, the
 * shortening of show names, and the controls it puts up. The text tests call static functions, so
 * they need no bar. The control test builds real bars whose callbacks append to the fixture's
 * `done` list, then clicks the buttons and compares that list. The language flag is shared by the
 * whole process, so the fixture sets English before a test and again after it.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "ViewTesting.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/BoxButton.hpp"
#include "views/window/SessionOfferBar.hpp"

namespace tickwell {
namespace {

SessionOffer offer(int scenes, std::vector<std::filesystem::path> shows) {
    return SessionOffer{.consoleID = "session-1", .sceneCount = scenes, .shows = std::move(shows)};
}

struct SessionOfferBarOffscreen : testkit::ViewTest {
    std::vector<std::string> done;

    SessionOfferBarOffscreen() { LanguageFlag::shared().switchTo(false, false); }
    ~SessionOfferBarOffscreen() override { LanguageFlag::shared().switchTo(false, false); }

    // The callbacks write to `done` through `this`, so a bar made with them must not outlive the
    // fixture. The bars are locals of the test body and are gone before it.
    SessionOfferBar::Actions actions() {
        return {
            .open = [this](const std::filesystem::path& show) { done.push_back("open " + show.string()); },
            .newShow = [this] { done.push_back("new"); },
            .keepShow = [this] { done.push_back("keep"); },
        };
    }

    // The titles of the bar's controls, in their order.
    static std::vector<std::string> controls(SessionOfferBar& bar) {
        std::vector<std::string> titles;
        for (QAbstractButton* button : bar.trailing()->findChildren<QAbstractButton*>()) {
            titles.push_back(button->text().toStdString());
        }
        return titles;
    }
};

TEST_F(SessionOfferBarOffscreen, MessageNamesTheSessionAndWhatMatchesIt) {
    struct Case {
        SessionOffer offer;
        bool tableEmpty;
        const char* expected;
    };
    // `tableEmpty` picks the first sentence and the number of shows the second: none says so, one
    // is named by its file name without folder and extension, and three are only counted.
    const std::vector<Case> cases{
        {offer(12, {}), true, "LV1 has a session open (12 scenes). No saved show matches it."},
        {offer(1, {}), true, "LV1 has a session open (1 scenes). No saved show matches it."},
        {offer(12, {"/shows/Spring tour 2024.tbtickwell"}), false,
         "LV1 opened a session that does not belong to this show (12 scenes). It matches show “Spring tour 2024”."},
        {offer(40, {"/a.tbtickwell", "/b.tbtickwell", "/c.tbtickwell"}), false,
         "LV1 opened a session that does not belong to this show (40 scenes). 3 saved shows match it."},
    };
    for (const Case& c : cases) EXPECT_EQ(SessionOfferBar::message(c.offer, c.tableEmpty).toStdString(), c.expected);
}

TEST_F(SessionOfferBarOffscreen, MessageSpeaksEstonian) {
    LanguageFlag::shared().switchTo(true, false);
    EXPECT_EQ(SessionOfferBar::message(offer(12, {}), true).toStdString(),
              "LV1-s on avatud sessioon (12 stseeni). Ükski salvestatud show sellega ei sobi.");
    EXPECT_EQ(SessionOfferBar::message(offer(5, {"/x/Gala.tbtickwell"}), false).toStdString(),
              "LV1-s avati sessioon, mis ei kuulu sellele show'le (5 stseeni). See sobib show'ga „Gala“.");
    EXPECT_EQ(SessionOfferBar::message(offer(5, {"/a.tbtickwell", "/b.tbtickwell"}), false).toStdString(),
              "LV1-s avati sessioon, mis ei kuulu sellele show'le (5 stseeni). Sellega sobib 2 salvestatud show'd.");
}

TEST_F(SessionOfferBarOffscreen, ShowNameKeepsThirtyTwoCharactersAndCutsLongerOnes) {
    const std::string exact(32, 'a');
    // 33 characters, one over the limit. The cut keeps 31 and adds the ellipsis, so the result is
    // 32 characters long again.
    const std::string longer = std::string(31, 'b') + "cd";
    EXPECT_EQ(SessionOfferBar::showName("/shows/" + exact + ".tbtickwell").toStdString(), exact);
    EXPECT_EQ(SessionOfferBar::showName("/shows/" + longer + ".tbtickwell").toStdString(), std::string(31, 'b') + "…");
    // Characters as the engineer counts them, not bytes.
    const std::string letters = "Õhtu " + std::string(27, 'x');  // 32 characters, more bytes
    // "Õhtu " is 5 characters and 6 bytes in UTF-8, so the name has 32 characters but 33 bytes. A
    // limit counted in bytes would cut it.
    EXPECT_EQ(SessionOfferBar::showName("/shows/" + letters + ".tbtickwell").toStdString(), letters);
}

TEST_F(SessionOfferBarOffscreen, ControlsFollowTheOfferedShowsAndTheTable) {
    // No show to open and an empty table to keep: both other buttons are left out.
    SessionOfferBar none(offer(12, {}), true, actions());
    EXPECT_EQ(controls(none), std::vector<std::string>{"New show"});
    EXPECT_EQ(none.color(), Palette::amber);

    SessionOfferBar one(offer(12, {"/shows/Spring tour 2024.tbtickwell"}), false, actions());
    EXPECT_EQ(controls(one), (std::vector<std::string>{"Open show", "New show", "Keep this show"}));
    auto* open = one.trailing()->findChildren<BoxButton*>().front();
    EXPECT_EQ(open->toolTip(), QStringLiteral("/shows/Spring tour 2024.tbtickwell"));
    // Clicking in the order of the titles above ties each title to its own action. The open action
    // gets the full path, not the name shown.
    for (QAbstractButton* button : one.trailing()->findChildren<QAbstractButton*>()) button->click();
    EXPECT_EQ(done, (std::vector<std::string>{"open /shows/Spring tour 2024.tbtickwell", "new", "keep"}));

    SessionOfferBar three(offer(40, {"/a.tbtickwell", "/b.tbtickwell", "/c.tbtickwell"}), false, actions());
    // With several matches the shows move into a button's menu. Both pointers are asserted before
    // the menu is read.
    auto* menuButton = three.trailing()->findChild<QPushButton*>();
    ASSERT_NE(menuButton, nullptr);
    ASSERT_NE(menuButton->menu(), nullptr);
    std::vector<std::string> items;
    for (QAction* item : menuButton->menu()->actions()) items.push_back(item->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"a", "b", "c"}));
    // Drops the three entries left by the clicks on the previous bar.
    done.clear();
    // The item reads "b", yet the action must receive the whole path of that show.
    menuButton->menu()->actions()[1]->trigger();
    EXPECT_EQ(done, std::vector<std::string>{"open /b.tbtickwell"});
}

}  // namespace
}  // namespace tickwell
