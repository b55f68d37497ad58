#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "Fifo.hpp"
#include "FileLease.hpp"
#include "ScopedEnv.hpp"
#include "TempDir.hpp"
#include "TestApplication.hpp"
#include "platform/LanguageFlag.hpp"
#include "shell/AlertDialog.hpp"
#include "shell/NameOnlyFileIcons.hpp"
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
    // The alert's message: its first text.
    static QString messageOf(const AlertDialog& alert) {
        for (const QLabel* label : alert.findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) return label->text();
        }
        return {};
    }
    // Answers the replace question by clicking `button` ("Cancel" 0, "Replace" 1), noting what
    // it asked.
    static std::function<bool(QWidget&)> answerReplace(std::size_t button, QString& asked) {
        return [button, &asked](QWidget& top) {
            auto* question = qobject_cast<AlertDialog*>(&top);
            if (question == nullptr) return false;
            asked = messageOf(*question);
            QTest::mouseClick(&question->button(button), Qt::LeftButton);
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

// The replace question is about the file that will be written, whatever the name typed holds.
TEST_F(QtFileDialogs, SaveAsAsksAboutReplacingTheFileItWritesWhateverTheNameHolds) {
    std::ofstream(shows / "Gala.tbtickwell") << "the other show";
    std::ofstream(shows / "Gala.v2.tbtickwell") << "the second other show";
    std::ofstream(shows / "Tour.v1") << "not a show";
    constexpr std::size_t cancel = 0;
    constexpr std::size_t replace = 1;
    struct Case {
        QString typed;
        std::optional<std::size_t> answer;  // none: nothing may be asked
        std::optional<std::string> chosen;  // none: the dialog is cancelled after the question
    };
    const Case cases[] = {
        {QStringLiteral("Gala"), replace, "Gala.tbtickwell"},
        {QStringLiteral("Gala"), cancel, std::nullopt},
        // Qt adds its default suffix only to a name without a dot.
        {QStringLiteral("Gala.v2"), replace, "Gala.v2.tbtickwell"},
        {QStringLiteral("Gala.v2"), cancel, std::nullopt},
        // A name that has the type keeps it as it is.
        {QStringLiteral("Gala.v2.tbtickwell"), replace, "Gala.v2.tbtickwell"},
        // "Tour.v1" exists, but "Tour.v1.tbtickwell" is what is written.
        {QStringLiteral("Tour.v1"), std::nullopt, "Tour.v1.tbtickwell"},
        {QStringLiteral("Encore"), std::nullopt, "Encore.tbtickwell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + (c.answer == cancel ? ", cancelled" : ""));
        QString asked;
        QString folder;
        done = 0;
        steps = {typeName(c.typed)};
        if (c.answer) steps.push_back(answerReplace(*c.answer, asked));
        // After "Cancel" the dialog is back, with nothing chosen yet.
        if (c.answer == cancel) steps.push_back(cancelIn(folder));
        const std::optional<std::filesystem::path> chosen = prompts.saveFile(showPanel(shows.path()));
        EXPECT_EQ(done, steps.size());
        EXPECT_EQ(chosen, c.chosen ? std::optional(shows / *c.chosen) : std::nullopt);
        if (c.answer) {
            const QString written = c.typed.endsWith(QStringLiteral(".tbtickwell")) ? c.typed : c.typed + QStringLiteral(".tbtickwell");
            EXPECT_TRUE(asked.contains(QStringLiteral("\u201c") + written + QStringLiteral("\u201d"))) << asked.toStdString();
        }
    }
    std::ifstream kept(shows / "Tour.v1");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a show");
}

// The replace question in both languages, with Return keeping the file.
TEST_F(QtFileDialogs, TheReplaceQuestionSpeaksTheLanguageAndReturnKeepsTheFile) {
    std::ofstream(shows / "Gala.v2.tbtickwell") << "the other show";
    for (const bool estonian : {false, true}) {
        LanguageFlag::shared().switchTo(estonian, false);
        const QString language = estonian ? QStringLiteral("et") : QStringLiteral("en");
        QString folder;
        QString asked;
        QStringList buttons;
        done = 0;
        steps = {typeName(QStringLiteral("Gala.v2")), [&](QWidget& top) {
                     auto* question = qobject_cast<AlertDialog*>(&top);
                     if (question == nullptr) return false;
                     asked = messageOf(*question);
                     buttons = {question->button(0).text(), question->button(1).text()};
                     EXPECT_TRUE(question->grab().save(QStringLiteral(TICKWELL_PICTURE_DIR "/replace-question-%1.png").arg(language)));
                     QTest::keyClick(question, Qt::Key_Return);
                     return true;
                 },
                 cancelIn(folder)};
        EXPECT_EQ(prompts.saveFile(showPanel(shows.path())), std::nullopt);
        EXPECT_EQ(done, steps.size());
        if (estonian) {
            EXPECT_EQ(asked, QStringLiteral("\u201eGala.v2.tbtickwell\u201c on juba olemas. Kas asendan selle?"));
            EXPECT_EQ(buttons, (QStringList{QStringLiteral("Katkesta"), QStringLiteral("Asenda")}));
        } else {
            EXPECT_EQ(asked, QStringLiteral("\u201cGala.v2.tbtickwell\u201d already exists. Do you want to replace it?"));
            EXPECT_EQ(buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Replace")}));
        }
    }
    LanguageFlag::shared().switchTo(false, false);
    std::ifstream kept(shows / "Gala.v2.tbtickwell");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the other show");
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

// A panel's guess of a file's icon and type opens no file: a named pipe would hold it for good, a
// file that another program holds with a write lease for the lease's break time (45 s).
TEST(NameOnlyFileIcons, GuessesIconsAndTypesFromNamesWithoutOpeningTheFiles) {
    testkit::TestApplication<QApplication> app;
    testkit::TempDir dir;
    const testkit::Fifo pipe(dir / "Pipe.tbtickwell");
    ASSERT_TRUE(pipe.made());
    std::ofstream(dir / "Gala.tbtickwell") << "{}";
    std::ofstream(dir / "Intro.wav") << "not really a wave";
    const NameOnlyFileIcons icons;
    const auto typeOf = [&](const char* name) {
        const QFileInfo info(QString::fromStdString((dir / name).string()));
        [[maybe_unused]] const QIcon icon = icons.icon(info);
        return icons.type(info);
    };
    QString wav;
    EXPECT_TRUE(pipe.returnsWithin([&] {
        typeOf("Pipe.tbtickwell");
        wav = typeOf("Intro.wav");
    })) << "the guess opened the named pipe";
    EXPECT_EQ(wav, QMimeDatabase().mimeTypeForName(QStringLiteral("audio/x-wav")).comment()) << "by the name, whatever the bytes";

    testkit::FileLease lease(dir / "Gala.tbtickwell");
    if (!lease.available()) GTEST_SKIP() << lease.why();
    const std::jthread answer = lease.letGoWhenAsked();  // a fault fails the test instead of holding it
    EXPECT_FALSE(typeOf("Gala.tbtickwell").isEmpty());
    EXPECT_FALSE(lease.breakAsked()) << "the guess opened the leased file";
}

// Each of the program's panels is Qt's own with the guess by name, and lists a folder that holds a
// leased file without opening it.
TEST_F(QtFileDialogs, EveryPanelListsAFolderWithoutOpeningItsFiles) {
    const std::filesystem::path leased = shows / "Gala.tbtickwell";
    std::ofstream(leased) << "{}";
    testkit::FileLease lease(leased);
    if (!lease.available()) GTEST_SKIP() << lease.why();
    const std::jthread answer = lease.letGoWhenAsked();  // a fault fails the test instead of holding it
    bool nameOnly = false;
    // Waits until the file is listed with its type when the panel lists files, then cancels.
    const auto listed = [&](bool files) {
        return [&nameOnly, files, &leased](QWidget& top) {
            auto* dialog = qobject_cast<QFileDialog*>(&top);
            const auto* model = dialog != nullptr ? dialog->findChild<QFileSystemModel*>() : nullptr;
            if (model == nullptr) return false;
            const QModelIndex file = model->index(QString::fromStdString(leased.string()));
            if (files && (!file.isValid() || model->type(file).isEmpty())) return false;
            nameOnly = dynamic_cast<const NameOnlyFileIcons*>(dialog->iconProvider()) != nullptr &&
                       dialog->testOption(QFileDialog::DontUseNativeDialog);
            dialog->reject();
            return true;
        };
    };
    const Prompts::FilePanel panel = showPanel(shows.path());
    const struct {
        const char* name;
        bool files;
        std::function<void()> show;
    } panels[] = {
        {"open", true, [&] { prompts.openFiles(panel); }},
        {"save", true, [&] { prompts.saveFile(panel); }},
        {"folder", false, [&] { prompts.chooseFolder(panel); }},
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(p.name);
        done = 0;
        nameOnly = false;
        steps = {listed(p.files)};
        p.show();
        EXPECT_EQ(done, 1u);
        EXPECT_TRUE(nameOnly);
    }
    EXPECT_FALSE(lease.breakAsked()) << "a panel opened the leased file to guess its type";
}

}  // namespace
}  // namespace tickwell
