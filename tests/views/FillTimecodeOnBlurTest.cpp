/*
 * Checks that a time code field left half typed is completed when the keyboard focus leaves it,
 * and that the owner's action runs once with it. The fixture puts a FillTimecodeOnBlur on the
 * field and counts both its action and the field's textChanged() signals. focusWith() sets the
 * counts to zero once the focus has settled, so that leave() alone is measured.
 */
#include <gtest/gtest.h>

#include "TimecodeFieldTesting.hpp"
#include "views/common/FillTimecodeOnBlur.hpp"
#include "views/common/TextEdits.hpp"
#include "views/common/TimecodeTyping.hpp"

namespace tickwell {
namespace {

struct TimecodeBlurFill : testkit::TimecodeFieldTest {
    int blurs = 0;
    int changes = 0;  // textChanged() of the field after it got the focus

    TimecodeBlurFill() {
        new FillTimecodeOnBlur(*field, [this] { ++blurs; });
        QObject::connect(field, &QLineEdit::textChanged, field, [this] { ++changes; });
    }

    // The field shows `text`, then has the focus for a while.
    void focusWith(const QString& text) {
        field->setText(text);
        field->setFocus();
        testkit::drainEvents();
        // setText() above emits textChanged() itself, so counting starts only here.
        blurs = 0;
        changes = 0;
    }

    void leave() {
        other->setFocus();
        testkit::drainEvents();
    }
};

TEST_F(TimecodeBlurFill, CompletesTheTimeCodeOnFocusLossAndRunsTheOwnersActionOnce) {
    const struct {
        const char* typed;
        const char* filled;
    } rows[] = {
        {"12:", "00:00:00:12"},
        {"01:23:20", "00:01:23:20"},
        {"01: 9:03:04", "01:09:03:04"},
        {"  :  :  :  ", "00:00:00:00"},
        {"25: 0:00:00", "25:00:00:00"},  // a mask that parses to nothing is still filled
        {"1", "1"},
        {"", ""},
        {"25:00:00:00", "25:00:00:00"},
        {"12:34:56:78", "12:34:56:78"},
    };
    for (const auto& row : rows) {
        focusWith(QString::fromUtf8(row.typed));
        leave();
        EXPECT_EQ(field->text().toStdString(), row.filled) << row.typed;
        EXPECT_EQ(blurs, 1) << row.typed;
        // A completed text must arrive as one change: "12:" counts 1, while "1" stays as typed and
        // counts 0, though the action still runs.
        EXPECT_EQ(changes, std::string_view(row.typed) == row.filled ? 0 : 1) << row.typed;
    }
}

TEST_F(TimecodeBlurFill, GainingTheFocusChangesNothingAndRunsNothing) {
    // The field has to be without the focus first, or setFocus() below would be no gain. This
    // leave may run the action, so `blurs` is zeroed afterwards.
    leave();
    field->setText(QStringLiteral("12:"));
    blurs = 0;
    field->setFocus();
    testkit::drainEvents();
    EXPECT_EQ(field->text(), QStringLiteral("12:"));
    EXPECT_EQ(blurs, 0);
}

TEST_F(TimecodeBlurFill, AnotherWindowBecomingActiveIsNoFocusLoss) {
    focusWith(QStringLiteral("12:"));
    testkit::Host second(new QWidget);
    ASSERT_TRUE(second.open({100, 40}));
    // hasFocus() is false while another window is active, but the first window remembers the field
    // and gives the focus back when activated.
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(field->text(), QStringLiteral("12:"));
    EXPECT_EQ(blurs, 0);

    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    EXPECT_TRUE(field->hasFocus());
    leave();
    EXPECT_EQ(field->text(), QStringLiteral("00:00:00:12"));
    EXPECT_EQ(blurs, 1);
}

TEST_F(TimecodeBlurFill, WorksWithTypingAsTheOffsetFieldUsesThem) {
    auto* edits = new TextEdits(*field);
    const std::optional<QString> fallback = QStringLiteral("00:00:00:00");
    QObject::connect(edits, &TextEdits::edited, field,
                     [&](const QString& old, const QString& now, std::optional<int> replacedFrom) {
                         timecodeTyping(old, now, replacedFrom, fallback, *field);
                     });
    focusWith(QString());
    // The typing handler adds the colon, so Tab leaves a text that the fill completes.
    type(QStringLiteral("12"));
    EXPECT_EQ(field->text(), QStringLiteral("12:"));

    key(Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(field->text(), QStringLiteral("00:00:00:12"));
    EXPECT_EQ(blurs, 1);
}

}  // namespace
}  // namespace tickwell
