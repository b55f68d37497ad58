/*
 * Shows AlertDialog modally on a test application and checks the answer it gives back. Each test
 * builds a dialog from an alert and hands the fixture's run a callback, which presses buttons or
 * keys and edits fields while the dialog is up. The answer is read after the modal loop has ended,
 * and its button is an index into the alert's own list of buttons.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "QtEvents.hpp"
#include "TestApplication.hpp"
#include "shell/AlertDialog.hpp"
#include "views/common/AppStyle.hpp"

namespace tickwell {
namespace {

struct AlertDialogOffscreen : ::testing::Test {
    testkit::TestApplication<QApplication> app;

    AlertDialogOffscreen() { AppStyle::install(app.get()); }

    // Runs the dialog modally and lets `act` answer it once it is up.
    template <class Act>
    Prompts::Answer run(AlertDialog& dialog, Act act) {
        // Queued before exec(), which blocks until the dialog closes; the timer fires inside
        // exec()'s event loop. The callback has to close the dialog, or run does not return.
        QTimer::singleShot(0, &dialog, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            act();
        });
        dialog.exec();
        return dialog.answer();
    }
};

const Prompts::Alert fillTimes{
    .style = Prompts::Alert::Style::informational,
    .message = "Fill times",
    .information = "Gives a time to the 3 row(s) without one.",
    .buttons = {"Fill", "Cancel"},
    .dismissButton = std::nullopt,
    .suppression = std::nullopt,
    .checks = {},
    .fields = {{.label = "First time", .text = "01:00:02:00", .placeholder = {}, .monospaced = true, .width = 120},
               {.label = "Step (m:ss)", .text = "15:00", .placeholder = {}, .monospaced = true, .width = 120}},
};

TEST_F(AlertDialogOffscreen, AnswersWithTheButtonPressedAndTheFieldsAsLeft) {
    AlertDialog dialog(fillTimes);
    EXPECT_TRUE(dialog.button(0).isDefault());
    EXPECT_EQ(dialog.field(0).width(), 120);
    const Prompts::Answer answer = run(dialog, [&] {
        dialog.field(1).setText("1:30");
        dialog.button(0).click();
    });
    EXPECT_EQ(answer.button, 0u);
    // The first field was not touched, so it comes back with the text the alert gave it.
    EXPECT_EQ(answer.fields, (std::vector<std::string>{"01:00:02:00", "1:30"}));
}

TEST_F(AlertDialogOffscreen, EscapeAnswersCancel) {
    AlertDialog dialog(fillTimes);
    // No dismissButton is set, yet Escape answers 1, the place of "Cancel" in the list.
    const Prompts::Answer answer = run(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(answer.button, 1u);
}

TEST_F(AlertDialogOffscreen, EscapeDoesNothingWithoutACancelButton) {
    Prompts::Alert alert;
    alert.message = "Save changes?";
    alert.buttons = {"Save", "Don't Save"};
    AlertDialog dialog(alert);
    const Prompts::Answer answer = run(dialog, [&] {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        // Escape left the dialog open, so this click is what ends exec().
        dialog.button(1).click();
    });
    EXPECT_EQ(answer.button, 1u);
}

TEST_F(AlertDialogOffscreen, ReportsItsCheckBoxesAndTheSuppression) {
    Prompts::Alert alert;
    alert.message = "Use new names?";
    alert.buttons = {"Use new names", "Keep old names"};
    alert.suppression = "Do not ask again";
    alert.checks = {{.title = "Remove rows of deleted scenes", .checked = true}};
    AlertDialog dialog(alert);
    const Prompts::Answer answer = run(dialog, [&] {
        dialog.check(0).click();
        // The suppression's box is the last check box in the dialog, after those of checks. Each
        // box is clicked once: the ticked one ends false, the suppression true.
        dialog.findChildren<QCheckBox*>().back()->click();
        dialog.button(1).click();
    });
    EXPECT_EQ(answer.button, 1u);
    EXPECT_EQ(answer.checks, std::vector<bool>{false});
    EXPECT_TRUE(answer.suppressed);
}

}  // namespace
}  // namespace tickwell
