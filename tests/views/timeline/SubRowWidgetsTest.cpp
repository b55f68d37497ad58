/*
 * Builds the small widgets of the timeline's sub-rows without a timeline around them and checks
 * their sizes, texts and callbacks. The callbacks write to local counters, which shows how often a
 * click, a Return or a close is reported. One test changes the language that the whole program
 * shares, so the fixture puts it back after each test.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "ViewTesting.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/timeline/menus/MuteStripHeader.hpp"
#include "views/timeline/menus/SubRowRemoveButton.hpp"
#include "views/timeline/menus/WaveStartPopup.hpp"

namespace tickwell {
namespace {

struct SubRowWidgets : testkit::ViewTest {
    // The flag outlives the test, so without this the Estonian texts would leak into the tests
    // that follow.
    ~SubRowWidgets() override { LanguageFlag::shared().switchTo(false, false); }
};

TEST_F(SubRowWidgets, StripBoxFollowsTheStripHeightWithinItsLimits) {
    // The box is the strip height less 6, held between 14 and 18: 21 gives 15, while 10 would give
    // 4 and is raised to 14, and 60 is lowered to 18.
    const std::pair<double, int> cases[] = {{10, 14}, {20, 14}, {21, 15}, {23, 17}, {24, 18}, {60, 18}};
    for (const auto& [strip, box] : cases) EXPECT_EQ(SubRowRemoveButton::stripBoxHeight(strip), box) << strip;
    SubRowRemoveButton send(SubRowRemoveButton::sendRowHeight, "help", {});
    EXPECT_EQ(send.size(), QSize(20, 18));
    // The label is the minus sign U+2212, not the hyphen of the keyboard.
    EXPECT_EQ(send.text(), QString::fromUtf8("\u2212"));
}

TEST_F(SubRowWidgets, MuteHeaderNamesItsStripAndCountsOnlyWhenThereAreMutes) {
    int removed = 0;
    MuteStripHeader channel({FaderTrack::channel, 0}, 22, 0, [&] { ++removed; });
    // In Qt a child is not visible until its parent is shown, so without this the check for a
    // hidden count would pass for any count.
    channel.show();
    EXPECT_FALSE(channel.countLabel()->isVisible());
    channel.setOnCount(3);
    EXPECT_TRUE(channel.countLabel()->isVisible());
    EXPECT_EQ(channel.countLabel()->text(), "3");
    EXPECT_EQ(channel.removeText(), "Remove mute row");
    auto* button = channel.findChild<SubRowRemoveButton*>();
    ASSERT_NE(button, nullptr);
    // The same rule as for the box above: a strip of 22 less 6.
    EXPECT_EQ(button->height(), 16);
    EXPECT_EQ(button->toolTip(), "Remove the mute row. Mutes stay but do not play.");
    button->click();
    EXPECT_EQ(removed, 1);

    // The switch comes before the second header is built, so that its texts are read in the new
    // language.
    LanguageFlag::shared().switchTo(true, false);
    MuteStripHeader send({FaderTrack::channel, 0, 3}, 30, 1, {});
    EXPECT_EQ(send.removeText(), "Eemalda ON/OFF rida");
    EXPECT_EQ(send.findChild<SubRowRemoveButton*>()->toolTip(),
              "Eemalda ON/OFF rida. Muutused jäävad alles, aga ei mängi.");
    QStringList titles;
    for (QLabel* label : send.findChildren<QLabel*>()) titles << label->text();
    EXPECT_TRUE(titles.contains("ON/OFF auto"));
}

TEST_F(SubRowWidgets, WaveStartPopupCommitsOnReturnAndReportsItsCloseOnce) {
    QWidget row;
    row.resize(200, 40);
    row.show();
    QString text;
    int commits = 0;
    int closes = 0;
    // A QPointer turns null when its object is destroyed, which lets the last check see that the
    // popup deleted itself.
    QPointer<WaveStartPopup> popup =
        new WaveStartPopup("00:00:10:00", {
                                              .edited = [&](const QString& changed) { text = changed; },
                                              .commit = [&] { ++commits; },
                                              .closed = [&] { ++closes; },
                                          });
    popup->showBeside(row);
    EXPECT_EQ(popup->field()->placeholderText(), "01:00:00:00");
    EXPECT_EQ(popup->field()->width(), 120);
    // Qt's setText emits textChanged but not textEdited, so the edited callback has to follow
    // changes made by code as well as by typing.
    popup->field()->setText("01:00:00:00");
    EXPECT_EQ(text, "01:00:00:00");
    QTest::keyClick(popup->field(), Qt::Key_Return);
    EXPECT_EQ(commits, 1);
    // The popup is still used after Return, so its deletion must wait for the event loop, which
    // drainEvents runs. The count stays at one even with this explicit close.
    popup->close();
    testkit::drainEvents();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(popup.isNull());
}

}  // namespace
}  // namespace tickwell
