#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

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

}  // namespace
}  // namespace tickwell
