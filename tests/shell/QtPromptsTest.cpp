#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <fstream>
#include <functional>

#include "ScopedEnv.hpp"
#include "TempDir.hpp"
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

// Qt's own file dialog (the one the tests can reach), answered by the steps given: each runs
// once the dialog it waits for is the modal one on top. A step must not block.
struct QtFileDialogs : ::testing::Test {
    testkit::TestApplication<QApplication> app;
    testkit::TempDir home;
    testkit::ScopedEnv homeEnv{"HOME", home.path().string()};
    testkit::TempDir shows;
    QtPrompts prompts;
    // Each step handles the dialog on top and returns true when it is done with it.
    std::vector<std::function<bool(QWidget&)>> steps;
    std::size_t done = 0;
    QTimer driver;

    QtFileDialogs() {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        driver.setInterval(20);
        QObject::connect(&driver, &QTimer::timeout, [this] {
            QWidget* top = QApplication::activeModalWidget();
            if (top == nullptr || done >= steps.size()) return;
            if (steps[done](*top)) ++done;
        });
        driver.start();
    }

    static Prompts::FilePanel showPanel(std::optional<std::filesystem::path> directory) {
        return Prompts::FilePanel{.title = "Save show", .message = {}, .extensions = {"tbtickwell"},
                                  .directory = std::move(directory), .proposedName = "Show.tbtickwell"};
    }
    // Types `name` into the file dialog's name field and presses Return.
    static std::function<bool(QWidget&)> typeName(QString name) {
        return [name](QWidget& top) {
            auto* dialog = qobject_cast<QFileDialog*>(&top);
            if (dialog == nullptr) return false;
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (field == nullptr) return false;
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, name);
            // After this step: the replace question runs a modal loop of its own, in which this
            // step's timer would never fire again.
            QTimer::singleShot(0, field, [field] { QTest::keyClick(field, Qt::Key_Return); });
            return true;
        };
    }
    // Answers the replace question with `button`, noting its text.
    std::function<bool(QWidget&)> answerReplace(QMessageBox::StandardButton button, QString& asked) {
        return [button, &asked](QWidget& top) {
            auto* box = qobject_cast<QMessageBox*>(&top);
            if (box == nullptr) return false;
            asked = box->text();
            QTest::mouseClick(box->button(button), Qt::LeftButton);
            return true;
        };
    }
    // Notes the folder the file dialog shows and cancels it.
    static std::function<bool(QWidget&)> cancelIn(QString& folder) {
        return [&folder](QWidget& top) {
            auto* dialog = qobject_cast<QFileDialog*>(&top);
            if (dialog == nullptr) return false;
            folder = dialog->directory().absolutePath();
            dialog->reject();
            return true;
        };
    }
};

TEST_F(QtFileDialogs, SaveAsAsksBeforeReplacingAShowNamedWithoutItsFileType) {
    const std::filesystem::path gala = shows / "Gala.tbtickwell";
    std::ofstream(gala) << "the other show";

    // "No" goes back to the dialog, which is then cancelled: nothing is chosen.
    QString asked;
    QString folder;
    steps = {typeName(QStringLiteral("Gala")), answerReplace(QMessageBox::No, asked), cancelIn(folder)};
    EXPECT_EQ(prompts.saveFile(showPanel(shows.path())), std::nullopt);
    EXPECT_EQ(done, steps.size());
    EXPECT_TRUE(asked.contains(QStringLiteral("Gala.tbtickwell"))) << asked.toStdString();

    // "Yes" chooses the existing file by its full name.
    asked.clear();
    done = 0;
    steps = {typeName(QStringLiteral("Gala")), answerReplace(QMessageBox::Yes, asked)};
    EXPECT_EQ(prompts.saveFile(showPanel(shows.path())), gala);
    EXPECT_FALSE(asked.isEmpty());

    // A new name is not asked about and gets the file type.
    done = 0;
    steps = {typeName(QStringLiteral("Encore"))};
    EXPECT_EQ(prompts.saveFile(showPanel(shows.path())), shows / "Encore.tbtickwell");
    EXPECT_EQ(done, steps.size());
}

TEST_F(QtFileDialogs, PanelsOpenInTheirFolderElseTheLastOneUsedElseTheHomeFolder) {
    const auto canonical = [](const std::filesystem::path& path) { return QDir(QString::fromStdString(path.string())).canonicalPath(); };
    QString folder;
    steps = {cancelIn(folder)};
    EXPECT_TRUE(prompts.openFiles(showPanel(std::nullopt)).empty());
    EXPECT_EQ(QDir(folder).canonicalPath(), canonical(home.path())) << "nothing used yet";

    done = 0;
    steps = {cancelIn(folder)};
    prompts.openFiles(showPanel(shows.path()));
    EXPECT_EQ(QDir(folder).canonicalPath(), canonical(shows.path())) << "the panel's own folder";

    // A show saved in another folder: later panels without a folder of their own open there.
    testkit::TempDir elsewhere;
    done = 0;
    steps = {typeName(QStringLiteral("Gala"))};
    ASSERT_EQ(prompts.saveFile(showPanel(elsewhere.path())), elsewhere / "Gala.tbtickwell");
    done = 0;
    steps = {cancelIn(folder)};
    prompts.openFiles(showPanel(std::nullopt));
    EXPECT_EQ(QDir(folder).canonicalPath(), canonical(elsewhere.path())) << "the folder used last";
}

}  // namespace
}  // namespace tickwell
