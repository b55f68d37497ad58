/*
 * Tests how a text field hands typed text to a model and takes the model's value back, using real
 * key, focus and mouse events in a small window. A field gets two callbacks: one reads the model's
 * text, the other stores a typed text and says whether it was accepted. Delay records what it is
 * handed, so a test can check that a commit happened or that none did. The fixture starts the
 * controller before a field is made, puts a second line edit beside it to take the focus away, and
 * drains events so that handling is done before the checks.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>
#include <optional>
#include <vector>

#include "WindowTesting.hpp"
#include "views/common/CommitField.hpp"
#include "views/common/Palette.hpp"
#include "views/common/SelectAllHelper.hpp"

namespace tickwell {
namespace {

// A row's recall delay as the scene table keeps it: none, or 1 to 60 seconds; "5s" reads as 5,
// and anything that does not begin with a digit is refused.
struct Delay {
    std::optional<int> seconds;
    std::vector<QString> commits;

    QString text() const { return seconds ? QString::number(*seconds) : QString(); }

    // Records the text before judging it, so refused texts are in commits too. A refusal returns
    // false and leaves seconds as it was; blank text clears the delay and is accepted. "75" is
    // stored as 60 and "0" as no delay, both returning true.
    bool store(const QString& typed) {
        commits.push_back(typed);
        const QString trimmed = typed.trimmed();
        if (trimmed.isEmpty()) {
            seconds.reset();
            return true;
        }
        qsizetype digits = 0;
        while (digits < trimmed.size() && trimmed[digits].isDigit()) ++digits;
        // What follows the digits must be nothing or exactly "s". For "5s" digits is 1 and the
        // rest is "s", so it passes; "5x" leaves another rest and is refused, and "abc" fails
        // because digits is 0.
        if (digits == 0 || trimmed.mid(digits) != (digits == trimmed.size() ? QString() : QStringLiteral("s"))) return false;
        const int value = trimmed.left(digits).toInt();
        seconds = value < 1 ? std::nullopt : std::optional(std::min(value, 60));
        return true;
    }
};

struct CommitFieldInAWindow : testkit::WindowTest {
    Delay delay;
    QWidget* box = new QWidget;
    QHBoxLayout* layout = new QHBoxLayout(box);
    QLineEdit* other = new QLineEdit;
    std::unique_ptr<testkit::Host> host;

    CommitFieldInAWindow() { started(); }
    // A test that lays out no other field leaves it without a parent to delete it.
    ~CommitFieldInAWindow() override {
        // Adding a widget to box's layout makes it a child of box, which then deletes it. This
        // body runs before the members are destroyed, so other can still be asked for its parent.
        if (other->parent() == nullptr) delete other;
    }

    CommitField* make(CommitField::Options options = {}, std::string key = "delay", Delay* model = nullptr) {
        // Without a model the field works on the fixture's own delay. The callbacks capture the
        // Delay itself by reference and not the local name, so they stay valid after make()
        // returns for as long as that Delay lives.
        Delay& m = model ? *model : delay;
        return new CommitField(controller->rowCommits(), controller->prompts(), std::move(key), [&m] { return m.text(); }, [&m](const QString& t) { return m.store(t); },
                               options);
    }

    CommitField* opened(CommitField::Options options = {}) {
        CommitField* field = make(options);
        layout->addWidget(field);
        layout->addWidget(other);
        host = std::make_unique<testkit::Host>(box);
        EXPECT_TRUE(host->open({360, 40}));
        return field;
    }

    static void typeInto(QLineEdit* field, const QString& keys) {
        field->setFocus(Qt::OtherFocusReason);
        testkit::drainEvents();
        // The first key replaces the selection, so the keys become the whole text whatever the
        // field showed before. Draining after each key lets the field react to one character
        // before the next arrives.
        field->selectAll();
        for (QChar key : keys) {
            QTest::keyClicks(field, QString(key));
            testkit::drainEvents();
        }
    }
    static void press(QLineEdit* field, Qt::Key key) {
        QTest::keyClick(field, key);
        testkit::drainEvents();
    }
    void blur() {
        other->setFocus(Qt::OtherFocusReason);
        testkit::drainEvents();
    }
};

TEST_F(CommitFieldInAWindow, ReturnCommitsOnceAndAnUnchangedTextCallsNothing) {
    CommitField* field = opened();
    typeInto(field, QStringLiteral("12"));
    EXPECT_TRUE(delay.commits.empty());  // typing alone stores nothing
    press(field, Qt::Key_Return);
    EXPECT_EQ(delay.commits, std::vector<QString>{QStringLiteral("12")});
    EXPECT_EQ(delay.seconds, 12);
    EXPECT_FALSE(field->isBad());
    press(field, Qt::Key_Return);
    blur();
    EXPECT_EQ(delay.commits.size(), 1u);
}

TEST_F(CommitFieldInAWindow, AFocusedFieldTheUserHasNotTypedInFollowsTheModelAndHandsNothingBack) {
    delay.seconds = 5;
    CommitField* field = opened();
    field->setFocus(Qt::OtherFocusReason);
    testkit::drainEvents();
    // The model changes elsewhere (a drag) while the field only holds the focus.
    delay.seconds = 8;
    // The field has the focus but no typing, so refresh() may replace the 5. If the old text
    // stayed, the blur below could write it over the new value.
    field->refresh();
    EXPECT_EQ(field->text(), QStringLiteral("8"));
    blur();
    EXPECT_TRUE(delay.commits.empty());
    EXPECT_EQ(delay.seconds, 8);

    // Once typed in, the text is the user's until the edit ends.
    typeInto(field, QStringLiteral("3"));
    delay.seconds = 9;
    field->refresh();
    EXPECT_EQ(field->text(), QStringLiteral("3"));
    blur();
    EXPECT_EQ(delay.seconds, 3);
}

TEST_F(CommitFieldInAWindow, FocusLossAndCommitRowsCommitTheTypedText) {
    CommitField* field = opened();
    typeInto(field, QStringLiteral("7"));
    blur();
    EXPECT_EQ(delay.seconds, 7);
    typeInto(field, QStringLiteral("9"));
    controller->rowCommits().commitAll();
    EXPECT_EQ(delay.seconds, 9);
    EXPECT_TRUE(field->hasFocus());  // committing does not end the edit
}

TEST_F(CommitFieldInAWindow, ARefusedTextBeepsShowsTheValueAgainAndStaysRedUntilATextIsAccepted) {
    delay.seconds = 5;
    CommitField* field = opened();
    field->refresh();
    typeInto(field, QStringLiteral("abc"));
    press(field, Qt::Key_Return);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(field->text(), QStringLiteral("5"));
    EXPECT_EQ(delay.seconds, 5);
    EXPECT_TRUE(field->isBad());

    // The outline is red; the other field's is not.
    testkit::drainEvents();
    const QImage picture = testkit::grabbed(*host);
    picture.save(QStringLiteral(TICKWELL_PICTURE_DIR "/commit-field-refused.png"));
    const QRect frame = field->geometry();
    EXPECT_EQ(testkit::ink(picture, QRect(frame.center().x(), frame.top(), 1, 2), Palette::bg), Palette::red);
    // bottom() is the last row inside the rectangle: with a top of 8 and a height of 24 it is 31,
    // so starting one row above it covers rows 30 and 31.
    EXPECT_EQ(testkit::ink(picture, QRect(frame.center().x(), frame.bottom() - 1, 1, 2), Palette::bg), Palette::red);
    const QRect plain = other->geometry();
    EXPECT_EQ(testkit::ink(picture, QRect(plain.center().x(), plain.top(), 1, 2), Palette::bg), Palette::line);

    press(field, Qt::Key_Return);  // the value again: nothing is called, the outline stays
    EXPECT_EQ(delay.commits.size(), 1u);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_TRUE(field->isBad());
    typeInto(field, QStringLiteral("6"));
    press(field, Qt::Key_Return);
    EXPECT_FALSE(field->isBad());
    EXPECT_EQ(delay.seconds, 6);
}

// Counts the Returns that reach the widget it watches.
struct ReturnsReaching : QObject {
    int count = 0;
    // Returning false lets the event go on, so counting changes nothing. Looking at KeyPress alone
    // gives one count for a key click, whose release is a separate event, and makes the cast to
    // QKeyEvent valid.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) ++count;
        return false;
    }
};

// A Return goes on to the field's window (where a dialog's default button acts) once its text is
// stored or was unchanged; a Return whose text was refused stays with the field.
TEST_F(CommitFieldInAWindow, AReturnGoesOnToTheWindowUnlessItsTextWasRefused) {
    delay.seconds = 5;
    CommitField* field = opened();
    field->refresh();
    ReturnsReaching window;
    // box is the field's parent, and Qt hands a key press that a widget ignores to its parent, so
    // the filter sees a Return when the field lets it through.
    box->installEventFilter(&window);
    typeInto(field, QStringLiteral("abc"));
    press(field, Qt::Key_Return);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(window.count, 0) << "refused";
    press(field, Qt::Key_Return);
    EXPECT_EQ(window.count, 1) << "unchanged";
    typeInto(field, QStringLiteral("7"));
    press(field, Qt::Key_Return);
    EXPECT_EQ(delay.seconds, 7);
    EXPECT_EQ(window.count, 2) << "stored";
    box->removeEventFilter(&window);
}

TEST_F(CommitFieldInAWindow, AnAcceptedTextThatTheModelKeepsAsItWasGivesWayToTheModelsValueOnceUnfocused) {
    CommitField* field = opened();
    // "0" is no delay, which the empty field already showed.
    typeInto(field, QStringLiteral("0"));
    // store() accepts "0" but seconds stays empty, so the model's text is the same before and
    // after. The field still has to drop the typed "0".
    blur();
    EXPECT_EQ(delay.commits, std::vector<QString>{QStringLiteral("0")});
    EXPECT_EQ(field->text(), QString());

    delay.seconds = 5;
    field->refresh();
    typeInto(field, QStringLiteral("5s"));
    press(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("5s"));  // still being edited: the user's text
    blur();
    EXPECT_EQ(delay.seconds, 5);
    EXPECT_EQ(field->text(), QStringLiteral("5"));
}

TEST_F(CommitFieldInAWindow, TheModelChangingDuringAnEditKeepsTheTypedTextAndWithoutFocusShowsAtOnce) {
    CommitField* field = opened();
    typeInto(field, QStringLiteral("8"));
    delay.seconds = 30;
    field->refresh();
    EXPECT_EQ(field->text(), QStringLiteral("8"));
    blur();
    EXPECT_EQ(delay.seconds, 8);
    delay.seconds = 40;
    field->refresh();
    EXPECT_EQ(field->text(), QStringLiteral("40"));
}

TEST_F(CommitFieldInAWindow, TheLastFieldShownUnderAKeyIsCommittedAndTheFirstToGoRemovesTheKey) {
    Delay second;
    CommitField* first = make({}, "row");
    CommitField* last = make({}, "row", &second);
    layout->addWidget(first);
    layout->addWidget(other);
    host = std::make_unique<testkit::Host>(box);
    ASSERT_TRUE(host->open({360, 40}));
    // last joins once the window is open, so it comes on screen after first and takes over the key
    // "row". A widget added to a visible parent stays hidden until show() is called.
    layout->addWidget(last);
    last->show();
    first->setText(QStringLiteral("3"));
    last->setText(QStringLiteral("4"));
    controller->rowCommits().commitAll();
    EXPECT_TRUE(delay.commits.empty());
    EXPECT_EQ(second.seconds, 4);
    // Hiding first removes the key itself, although last had taken it over. The next commitAll()
    // therefore finds neither field, and second stays at 4 in spite of the "2".
    first->hide();
    last->setText(QStringLiteral("2"));
    controller->rowCommits().commitAll();
    EXPECT_EQ(second.seconds, 4);
}

TEST_F(CommitFieldInAWindow, CommitRowsGoesOnPastARefusedEditAndSurvivesAFieldThatIsGone) {
    Delay second;
    CommitField* refused = make({}, "a");
    CommitField* accepted = make({}, "b", &second);
    CommitField* gone = make({}, "c");
    layout->addWidget(refused);
    layout->addWidget(accepted);
    layout->addWidget(gone);
    host = std::make_unique<testkit::Host>(box);
    ASSERT_TRUE(host->open({420, 40}));
    refused->setText(QStringLiteral("x"));
    accepted->setText(QStringLiteral("7"));
    // The field goes while the window is open and its key "c" was in use, so commitAll() has to
    // cope with a field that no longer exists.
    delete gone;
    controller->rowCommits().commitAll();
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_TRUE(refused->isBad());
    EXPECT_EQ(refused->text(), QString());
    EXPECT_EQ(second.seconds, 7);
}

TEST_F(CommitFieldInAWindow, ATimeCodeFieldIsRewrittenWhileTypedAndNormalisedWhenAccepted) {
    std::optional<std::string> stored;
    auto* field = new CommitField(
        controller->rowCommits(), controller->prompts(), "time", [&] { return QString::fromStdString(stored.value_or("")); },
        [&](const QString& text) {
            stored = text.toStdString();
            return true;
        },
        {.placeholder = QStringLiteral("00:00:00:00"), .align = Qt::AlignLeft, .mono = true, .focusOnAppear = false, .timecode = true});
    layout->addWidget(field);
    layout->addWidget(other);
    host = std::make_unique<testkit::Host>(box);
    ASSERT_TRUE(host->open({360, 40}));
    typeInto(field, QStringLiteral("1220"));
    // The digits are grouped in pairs while typing. The model is handed that text as it stands,
    // and the field then shows it filled up from the left: "12:20:" becomes "00:00:12:20".
    EXPECT_EQ(field->text(), QStringLiteral("12:20:"));
    press(field, Qt::Key_Return);
    EXPECT_EQ(stored, "12:20:");
    EXPECT_EQ(field->text(), QStringLiteral("00:00:12:20"));
    // Accepted but no time code: left as typed while the field is being edited.
    typeInto(field, QStringLiteral("1"));
    press(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("1"));
}

TEST_F(CommitFieldInAWindow, AKeyboardFocusSelectsAllAtOnceAClickOnlyOnTheButtonsRelease) {
    delay.seconds = 45;
    CommitField* field = opened();
    field->refresh();
    other->setFocus(Qt::OtherFocusReason);
    testkit::drainEvents();
    field->setFocus(Qt::BacktabFocusReason);
    testkit::drainEvents();
    EXPECT_EQ(field->selectedText(), QStringLiteral("45"));

    blur();
    // Clears the selection left by the keyboard part, so that an empty selection after the press
    // shows that the press itself selected nothing.
    field->deselect();
    QTest::mousePress(field, Qt::LeftButton, {}, QPoint(8, field->height() / 2));
    testkit::drainEvents();
    EXPECT_TRUE(field->hasFocus());
    EXPECT_TRUE(SelectAllHelper::shared().pending());
    EXPECT_EQ(field->selectedText(), QString());
    QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(8, field->height() / 2));
    testkit::drainEvents();
    EXPECT_FALSE(SelectAllHelper::shared().pending());
    EXPECT_EQ(field->selectedText(), QStringLiteral("45"));
}

TEST_F(CommitFieldInAWindow, AFieldThatAsksForFocusComesOnScreenWithItsTextSelected) {
    delay.seconds = 12;
    CommitField::Options options;
    options.focusOnAppear = true;
    CommitField* field = opened(options);
    // Focus and selection may arrive some turns of the event loop after the window opens, so both
    // are waited for together.
    ASSERT_TRUE(testkit::spinUntil([&] { return field->hasFocus() && field->selectedText() == QStringLiteral("12"); }));
}

}  // namespace
}  // namespace tickwell
