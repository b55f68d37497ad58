/*
 * Checks how a time-code field rewrites what is typed, deleted or pasted. The fixture connects the
 * field's edit reports to `timecodeTyping()`, which gets the old text, the new text and the start
 * of any replaced part, and then corrects the field's text and caret. Most tests send real key
 * events and compare both results, with a turn of the event loop after every key. Two tests call
 * the function directly to check when it must leave the field alone and that the caret is set at
 * once.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <functional>
#include <optional>

#include "TimecodeFieldTesting.hpp"
#include "views/common/TextEdits.hpp"
#include "views/common/TimecodeTyping.hpp"

namespace tickwell {
namespace {

// A field that runs every edit through timecodeTyping, as the time-code fields do.
struct TimecodeTypingField : testkit::TimecodeFieldTest {
    // Read anew at every edit, so a test may set it after the constructor has made the connection.
    std::optional<QString> fallback;
    QStringList changes;  // every text the field reports through textChanged()

    TimecodeTypingField() {
        auto* edits = new TextEdits(*field);
        QObject::connect(edits, &TextEdits::edited, field,
                         [this](const QString& old, const QString& now, std::optional<int> replacedFrom) {
                             timecodeTyping(old, now, replacedFrom, fallback, *field);
                         });
        // textChanged() also fires for texts set by the program, so this records the raw edit as
        // well as the rewrite that follows it.
        QObject::connect(field, &QLineEdit::textChanged, field, [this](const QString& text) { changes << text; });
    }

    // Goes through the clipboard and Ctrl+V, so that the whole text arrives as one edit instead of
    // one per character.
    void paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        key(Qt::Key_V, Qt::ControlModifier);
    }
};

// One row of the table below: the text and caret to start from, what is done, and the text and
// caret expected afterwards.
struct Edit {
    const char* before;
    int caret;
    int selected;  // characters selected from the caret on
    std::function<void(TimecodeTypingField&)> action;
    const char* described;
    const char* after;
    int caretAfter;
};

void typeKeys(TimecodeTypingField& f, const char* keys) { f.type(QString::fromUtf8(keys)); }

TEST_F(TimecodeTypingField, RewritesEachEditAsTheTimeCodeEntryRulesSay) {
    auto types = [](const char* keys) { return [keys](TimecodeTypingField& f) { typeKeys(f, keys); }; };
    auto backspace = [](TimecodeTypingField& f) { f.key(Qt::Key_Backspace); };
    // In a full mask a typed digit enters its pair from the right and the pair's first digit drops
    // out, wherever the caret stands in the pair: 5 typed at 0 or at 2 turns 01 into 15. The caret
    // then goes to the end of the pair. A replaced pair is filled with a blank, so 9 over 02 gives
    // " 9". Deleting a colon removes it from a partial text, but in a full mask it comes back and
    // only the caret moves.
    const Edit edits[] = {
        {"", 0, 0, types("1"), "types 1", "1", 1},
        {"1", 1, 0, types("2"), "types 2", "12:", 3},
        {"12:", 3, 0, types("3"), "types 3", "12:3", 4},
        {"12:34:56:7", 10, 0, types("8"), "types 8", "12:34:56:78", 11},
        {"12:", 3, 0, types("a"), "types a", "12:", 3},
        {"12:", 3, 0, backspace, "deletes the colon", "12", 2},
        {"01:02:03:04", 2, 0, types("5"), "types 5 at 2", "15:02:03:04", 2},
        {"01:02:03:04", 0, 0, types("5"), "types 5 at 0", "15:02:03:04", 2},
        {"01:02:03:04", 3, 0, types("5"), "types 5 at 3", "01:25:03:04", 5},
        {"01:02:03:04", 3, 2, types("9"), "types 9 over 02", "01: 9:03:04", 5},
        {"01:02:03:04", 5, 0, backspace, "deletes the 2", "01:0 :03:04", 4},
        {"01:02:03:04", 3, 0, backspace, "deletes the first colon", "01:02:03:04", 2},
        {"01:02:03:04", 0, 11, [](TimecodeTypingField& f) { f.paste(QStringLiteral("1234")); }, "pastes 1234 over all",
         "12:34:", 6},
        {"01:02:03:04", 0, 11, backspace, "deletes all", "", 0},
        {"01:02:03:04", 0, 11, types("0"), "types 0 over all", "0", 1},
        {"01:02:03:04", 0, 2, types("0"), "types 0 over the hours", " 0:02:03:04", 2},
        {"01:02:03:04", 3, 2, types("0"), "types 0 over the minutes", "01: 0:03:04", 5},
        {"01:02:03:04", 11, 0, types("5"), "types 5 after a full mask", "01:02:03:45", 11},
        {"  :  :  :  ", 0, 0, types("0"), "types 0 into the empty mask", "0", 1},
        {"  :  :  :  ", 6, 0, types("5"), "types 5 into the empty mask's seconds", "5", 1},
    };
    for (const Edit& edit : edits) {
        show(QString::fromUtf8(edit.before), edit.caret);
        // Has to follow `show()`, because setting the caret position clears a selection. The
        // selection starts at the caret and runs to the right.
        if (edit.selected > 0) field->setSelection(edit.caret, edit.selected);
        edit.action(*this);
        EXPECT_EQ(field->text().toStdString(), edit.after) << edit.before << " " << edit.described;
        EXPECT_EQ(field->cursorPosition(), edit.caretAfter) << edit.before << " " << edit.described;
    }
}

TEST_F(TimecodeTypingField, GroupsDigitsTypedOneByOneWithTheCaretAtTheEnd) {
    // A colon follows the second digit of the first three pairs, but nothing follows the eighth
    // digit.
    const char* const steps[] = {"0", "01:", "01:0", "01:02:", "01:02:0", "01:02:03:", "01:02:03:0", "01:02:03:04"};
    int i = 0;
    for (QChar digit : QStringLiteral("01020304")) {
        type(digit);
        EXPECT_EQ(field->text().toStdString(), steps[i]);
        // The caret must also pass a colon that was just added, or the next digit would land in
        // front of it.
        EXPECT_EQ(field->cursorPosition(), field->text().size()) << steps[i];
        ++i;
    }
}

TEST_F(TimecodeTypingField, TypesOverAMaskPairByPair) {
    show(QStringLiteral("00:00:00:00"), 0);
    type(QStringLiteral("12"));
    EXPECT_EQ(field->text(), QStringLiteral("12:00:00:00"));
    EXPECT_EQ(field->cursorPosition(), 2);
    for (const char* pair : {"34", "56", "78"}) {
        // A finished pair leaves the caret before the colon, at 2 after the hours. The arrow key
        // steps over it to 3, where 3 and 4 turn 00 into 03 and then 34.
        key(Qt::Key_Right);
        type(QString::fromLatin1(pair));
    }
    EXPECT_EQ(field->text(), QStringLiteral("12:34:56:78"));
    EXPECT_EQ(field->cursorPosition(), 11);
}

TEST_F(TimecodeTypingField, SelectAllAndTypeStartsAfresh) {
    // 0 is tried as well because over a single pair it becomes " 0" in a mask that stays. Over the
    // whole text it must start a new entry, as 5 does.
    for (const char* first : {"5", "0"}) {
        show(QStringLiteral("01:02:03:04"), 4);
        key(Qt::Key_A, Qt::ControlModifier);
        type(QString::fromLatin1(first));
        EXPECT_EQ(field->text(), QString::fromLatin1(first));
        type(QStringLiteral("0"));
        EXPECT_EQ(field->text(), QString::fromLatin1(first) + QStringLiteral("0:"));
        EXPECT_EQ(field->cursorPosition(), 3);
    }
}

TEST_F(TimecodeTypingField, ShowsTheFallbackWhenATextIsClearedButNotWhenItWasEmpty) {
    fallback = QStringLiteral("00:00:00:00");
    show(QStringLiteral("01:02:03:04"), 11);
    key(Qt::Key_A, Qt::ControlModifier);
    // One key clears the whole selection, so the old text is not empty and the new one is, which
    // is the case that brings in the fallback.
    key(Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("00:00:00:00"));
    EXPECT_EQ(field->cursorPosition(), 11);
    // Still cleared: typing replaces the fallback instead of rolling through its frames.
    EXPECT_EQ(field->selectedText(), QStringLiteral("00:00:00:00"));
    // The selected fallback is replaced by 1, and 5 then completes the pair and adds its colon.
    type(QStringLiteral("15"));
    EXPECT_EQ(field->text(), QStringLiteral("15:"));

    // Here the field is empty before the key and again once the letter is dropped. Nothing was
    // cleared, so the fallback stays out although it is still set.
    show(QString(), 0);
    type(QStringLiteral("a"));
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(field->cursorPosition(), 0);
}

TEST_F(TimecodeTypingField, ReportsTheTypedTextFirstAndTheRewriteLast) {
    show(QStringLiteral("12:"), 3);
    changes.clear();
    type(QStringLiteral("a"));
    // A listener to textChanged() sees the refused letter for a moment. Only the last report
    // carries the settled text.
    EXPECT_EQ(changes, (QStringList{QStringLiteral("12:a"), QStringLiteral("12:")}));
}

using TimecodeTypingCall = TimecodeTypingField;

TEST_F(TimecodeTypingCall, LeavesTextAloneThatWasNotTypedIntoTheFocusedField) {
    // Text set by the program is no user edit, so nothing rewrites "12" here and the direct calls
    // below start from it.
    field->setText(QStringLiteral("12"));
    other->setFocus();
    testkit::drainEvents();
    timecodeTyping(QStringLiteral("1"), QStringLiteral("12"), std::nullopt, std::nullopt, *field);
    EXPECT_EQ(field->text(), QStringLiteral("12")) << "another field has the focus";

    field->setFocus();
    testkit::drainEvents();
    // The report speaks of "13" while the field shows "12", so it is out of date and acting on it
    // would overwrite newer text.
    timecodeTyping(QStringLiteral("1"), QStringLiteral("13"), std::nullopt, std::nullopt, *field);
    EXPECT_EQ(field->text(), QStringLiteral("12")) << "the field shows another text";

    // The same report as the first one, now with the focus in the field and the text matching, so
    // the colon is added.
    timecodeTyping(QStringLiteral("1"), QStringLiteral("12"), std::nullopt, std::nullopt, *field);
    EXPECT_EQ(field->text(), QStringLiteral("12:"));
}

TEST_F(TimecodeTypingCall, PlacesTheCaretWithTheRewrite) {
    field->setText(QStringLiteral("017:23:45:06"));
    field->setCursorPosition(3);
    // As if 7 had been typed at 2: the pair 01 becomes 17 and the caret moves from 3 back to 2.
    timecodeTyping(QStringLiteral("01:23:45:06"), QStringLiteral("017:23:45:06"), std::nullopt, std::nullopt, *field);
    EXPECT_EQ(field->text(), QStringLiteral("17:23:45:06"));
    EXPECT_EQ(field->cursorPosition(), 2) << "without a turn of the event loop";
}

// The next key may be read in the very turn after the rewrite (a busy program reads the keys
// that came meanwhile): it goes where the rewrite put the caret, not to the end of the text.
TEST_F(TimecodeTypingField, AKeyReadRightAfterARewriteGoesToTheRewrittenCaret) {
    show(QStringLiteral("01:02:03:04"), 0);
    // Sent without `type()`, which would run the event loop after the key and hide the moment
    // under test.
    QTest::keyClicks(field, QStringLiteral("5"));
    QCoreApplication::sendPostedEvents();  // the edit's report, and nothing it posts in turn
    ASSERT_EQ(field->text(), QStringLiteral("15:02:03:04"));
    // At caret 2 the 6 turns 15 into 56. At the end of the text it would have changed the frames
    // instead.
    type(QStringLiteral("6"));
    EXPECT_EQ(field->text(), QStringLiteral("56:02:03:04"));
    EXPECT_EQ(field->cursorPosition(), 2);
}

TEST_F(TimecodeTypingField, CountsTheCaretInCharactersNotUtf16Units) {
    // "𝟙" is one character but two UTF-16 units, and no ASCII digit: only the 5 enters the pair.
    show(QStringLiteral("01:02:03:04"), 3);
    // QLineEdit counts UTF-16 units, so after the paste its caret stands at 6 although only 5
    // characters precede it.
    paste(QStringLiteral("𝟙5"));
    EXPECT_EQ(field->text(), QStringLiteral("01:25:03:04"));
    EXPECT_EQ(field->cursorPosition(), 5);
}

}  // namespace
}  // namespace tickwell
