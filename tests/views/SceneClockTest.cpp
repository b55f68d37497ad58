/*
 * Checks that the clock text and the background behind it agree on one look for each lock state.
 * Both widgets read the same hand-moved clock, so a snapshot set there must reach the two of them.
 * The widgets live through all cases, so each case also tests the change from the one before.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <memory>
#include <vector>

#include "WindowTesting.hpp"
#include "views/common/Palette.hpp"
#include "views/scenes/SceneClockBackground.hpp"
#include "views/scenes/SceneClockText.hpp"

namespace tickwell {
namespace {

struct SceneClockInAWindow : testkit::WindowTest {
    LiveClock live;  // the test's own, moved by hand
    std::unique_ptr<testkit::Host> host;
    SceneClockBackground* background = nullptr;
    SceneClockText* text = nullptr;

    void open() {
        started();
        background = new SceneClockBackground(controller->scenes(), live);
        text = new SceneClockText(controller->scenes(), live, 44);
        // Adding the text to this layout makes it a child of the background, so one grab of the
        // host takes in both.
        auto* layout = new QHBoxLayout(background);
        layout->addWidget(text);
        host = std::make_unique<testkit::Host>(background);
        ASSERT_TRUE(host->open({420, 90}));
    }
};

TEST_F(SceneClockInAWindow, TextAndBackgroundShowTheSameLook) {
    open();
    struct Case {
        LockState state;
        std::optional<Timecode> tc;
        std::optional<FrameRate> rate;
        QString text;
        QColor ink;
        QColor panel;
    };
    // The second and third cases differ only in rate, so the semicolon in 01:02:03;04 comes from
    // drop-frame alone. The last case follows the tinted flywheel panel and so also proves that
    // the tint goes away again.
    const std::vector<Case> cases{
        {LockState::noSignal, std::nullopt, std::nullopt, QStringLiteral("--:--:--:--"), Palette::grey, Palette::panel},
        {LockState::running, Timecode{1, 2, 3, 4}, FrameRate::fps2997df, QStringLiteral("01:02:03;04"), Palette::text, Palette::panel},
        {LockState::running, Timecode{1, 2, 3, 4}, FrameRate::fps30, QStringLiteral("01:02:03:04"), Palette::text, Palette::panel},
        {LockState::flywheel, Timecode{1, 2, 3, 5}, std::nullopt, QStringLiteral("01:02:03:05"), Palette::amber, hexColor(0x2A2208)},
        // Not armed: a loss is only grey on the plain panel.
        {LockState::locking, Timecode{1, 2, 3, 5}, FrameRate::fps25, QStringLiteral("01:02:03:05"), Palette::grey, Palette::panel},
    };
    for (const Case& c : cases) {
        EngineSnapshot snapshot;
        snapshot.state = c.state;
        snapshot.tc = c.tc;
        snapshot.rate = c.rate;
        live.setSnapshot(snapshot);
        testkit::drainEvents();
        EXPECT_EQ(text->text(), c.text);
        EXPECT_EQ(text->color(), c.ink) << c.text.toStdString();
        EXPECT_EQ(background->color(), c.panel) << c.text.toStdString();
        // A pixel near the corner shows that the colour is really painted, not only reported by
        // color().
        EXPECT_EQ(testkit::grabbed(*host).pixelColor(2, 2), c.panel);
    }
}

}  // namespace
}  // namespace tickwell
