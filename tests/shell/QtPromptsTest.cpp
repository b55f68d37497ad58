#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <string>

#include "TestApplication.hpp"
#include "shell/QtPrompts.hpp"

namespace tickwell {
namespace {

TEST(QtPrompts, EndingTheEditingCommitsTheFieldBeingTyped) {
    testkit::TestApplication<QApplication> app;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* typed = new QLineEdit;
    layout->addWidget(typed);
    layout->addWidget(new QLineEdit);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    typed->setFocus();
    ASSERT_TRUE(typed->hasFocus());
    int commits = 0;
    QObject::connect(typed, &QLineEdit::editingFinished, [&] { ++commits; });
    QTest::keyClicks(typed, "01:30");

    QtPrompts prompts;
    prompts.setWindow(&window);
    prompts.endEditing();
    EXPECT_FALSE(typed->hasFocus());
    EXPECT_EQ(commits, 1);
    // Nothing is being edited any more: a second call changes nothing.
    prompts.endEditing();
    EXPECT_EQ(commits, 1);
}

// What an open panel shows, read while it is open; it is then cancelled.
struct ShownPanel {
    bool opened = false;
    QString title;
    std::optional<QString> message;
};

ShownPanel openAndCancel(QtPrompts& prompts, const Prompts::FilePanel& panel) {
    ShownPanel shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        shown.opened = true;
        shown.title = dialog->windowTitle();
        if (const auto* label = dialog->findChild<QLabel*>(QStringLiteral("panelMessage")); label && label->isVisible()) {
            shown.message = label->text();
        }
        dialog->reject();
    });
    // A panel that did not open as expected must not hold the test.
    QTimer::singleShot(10000, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    EXPECT_TRUE(prompts.openFiles(panel).empty());
    return shown;
}

Prompts::FilePanel panel(std::string title, std::string message, bool multiple) {
    return {.title = std::move(title),
            .message = std::move(message),
            .prompt = {},
            .extensions = {"wav"},
            .directory = std::nullopt,
            .proposedName = {},
            .multiple = multiple};
}

TEST(QtPrompts, AnOpenPanelWithATitleShowsItsMessage) {
    testkit::TestApplication<QApplication> app;
    QtPrompts prompts;
    const std::string message = "The waveform is shown above the fader rows.";
    const ShownPanel both = openAndCancel(prompts, panel("Add audio file", message, false));
    ASSERT_TRUE(both.opened);
    EXPECT_EQ(both.title, QStringLiteral("Add audio file"));
    EXPECT_EQ(both.message, QString::fromStdString(message));

    // Without a title the message is the panel's title and stands nowhere else.
    const ShownPanel untitled = openAndCancel(prompts, panel({}, message, true));
    ASSERT_TRUE(untitled.opened);
    EXPECT_EQ(untitled.title, QString::fromStdString(message));
    EXPECT_EQ(untitled.message, std::nullopt);
}

}  // namespace
}  // namespace tickwell
