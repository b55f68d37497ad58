#include <gtest/gtest.h>

#include "time/Timecode.hpp"

namespace tickwell {
namespace {

TEST(TimecodeText, ParsesRightAlignedDigitPairs) {
    struct Row {
        const char* text;
        std::optional<Timecode> expected;
    };
    const Row rows[] = {
        {"12", Timecode{0, 0, 0, 12}},
        {"0102", Timecode{0, 0, 1, 2}},
        {"01:02", Timecode{0, 0, 1, 2}},
        {"1:2:1:4", Timecode{0, 0, 12, 14}},
        {"1:2:3:4", std::nullopt},  // pairs as 00:00:12:34, and frame 34 is out of range
        {"01:02:03:04", Timecode{1, 2, 3, 4}},
        {"01;02;03;04", Timecode{1, 2, 3, 4}},
        {"tc 23:59:59:29!", Timecode{23, 59, 59, 29}},
        {"00:00:00:29", Timecode{0, 0, 0, 29}},
        {"  :  :  :  ", Timecode{0, 0, 0, 0}},
        {"1 :2 :  :  ", Timecode{10, 20, 0, 0}},
        {"1:02", std::nullopt},
        {"", std::nullopt},
        {"123456789", std::nullopt},
        {"0102030405", std::nullopt},
        {"24:00:00:00", std::nullopt},
        {"00:60:00:00", std::nullopt},
        {"00:00:60:00", std::nullopt},
        {"00:00:00:30", std::nullopt},
        {"١٢", std::nullopt},  // non-ASCII digits are not digits here
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Timecode::parse(row.text), row.expected);
    }
}

TEST(TimecodeText, FillsOnlyCompleteMasks) {
    EXPECT_EQ(Timecode::filled("1 :2 :  :  "), "10:20:00:00");
    EXPECT_EQ(Timecode::filled("01:02:03:04"), "01:02:03:04");
    EXPECT_EQ(Timecode::filled("1:02:03:04"), "1:02:03:04");
    EXPECT_EQ(Timecode::filled("1 :2 :  : x"), "1 :2 :  : x");
    EXPECT_EQ(Timecode::filled(""), "");
}

TEST(TimecodeText, GroupsFreeTypingIntoPairs) {
    struct Row {
        const char* old;
        const char* now;
        const char* expected;
    };
    const Row rows[] = {
        {"", "1", "1"},
        {"1", "12", "12:"},
        {"12:", "12", "12"},
        {"12:", "12:3", "12:3"},
        {"12:3", "12:34", "12:34:"},
        {"12:34:5", "12:34:56", "12:34:56:"},
        {"12:34:56:7", "12:34:56:78", "12:34:56:78"},
        {"", "1:2:3:4:5:6:7:8:9", "12:34:56:78"},
        {"", "abc", ""},
        {"12:34", "12:3x4", "12:34:"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.old) + " -> " + row.now);
        EXPECT_EQ(Timecode::typing(row.old, row.now), row.expected);
    }
}

TEST(TimecodeText, EditsAMaskFieldByField) {
    struct Row {
        const char* old;
        const char* now;
        int caret;
        Timecode::Edit expected;
    };
    const Row rows[] = {
        // A 7 typed at position 2 shifts into the hours field.
        {"01:23:45:06", "017:23:45:06", 3, {"17:23:45:06", 2}},
        // Backspace at the end of the minutes field blanks that digit; the caret stays.
        {"01:23:45:06", "01:2:45:06", 4, {"01:2 :45:06", 4}},
        // Select all, type 5: starts over as free typing.
        {"01:23:45:06", "5", 1, {"5", 1}},
        // Typing into the frames field.
        {"01:23:45:06", "01:23:45:069", 12, {"01:23:45:69", 11}},
        // Deleting a selection across a colon blanks the digits, keeps the colon.
        {"01:23:45:06", "01:2:06", 4, {"01:2 :  :06", 4}},
        // A finished mask or an empty field needs no correction.
        {"01:23:45:06", "01:23:45:07", 11, {"01:23:45:07", std::nullopt}},
        {"01:23:45:06", "", 0, {"", std::nullopt}},
        // Free typing outside a mask.
        {"1", "12", 2, {"12:", 3}},
        {"", "1:2:3:4:5:6:7:8:9", 17, {"12:34:56:78", 11}},
        // A caret past the end is clamped: a backspace at the very end.
        {"01:23:45:06", "01:23:45:0", 40, {"01:23:45:0 ", 10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.old) + " -> " + row.now);
        EXPECT_EQ(Timecode::edit(row.old, row.now, row.caret), row.expected);
    }
}

// What was typed over a selection starts where the selection began, even where it repeats the
// text it replaced: show times before 10:00 all begin with the "0" typed over them.
TEST(TimecodeText, TypingOverASelectionStartsWhereTheSelectionBegan) {
    struct Row {
        const char* old;
        const char* now;
        int caret;
        int replacedFrom;
        Timecode::Edit expected;
    };
    const Row rows[] = {
        // Select all, type 0 over a time that begins with 0: free typing of "0".
        {"01:00:25:00", "0", 1, 0, {"0", 1}},
        {"01:00:25:00", "5", 1, 0, {"5", 1}},
        // The seconds selected, a 2 typed over their 2: it lands in the seconds field.
        {"01:00:20:00", "01:00:2:00", 7, 6, {"01:00: 2:00", 8}},
        // The minutes and a colon selected and deleted: the digits blank, the colon stays.
        {"01:23:45:06", "01:45:06", 3, 3, {"01:  :45:06", 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.old) + " -> " + row.now);
        EXPECT_EQ(Timecode::edit(row.old, row.now, row.caret, row.replacedFrom), row.expected);
    }
}

// A mask whose digits were all deleted is a cleared field: what is typed into it starts afresh
// at its start, wherever the caret stands.
TEST(TimecodeText, TypingIntoAClearedMaskIsFreeTyping) {
    struct Row {
        const char* old;
        const char* now;
        int caret;
        Timecode::Edit expected;
    };
    const Row rows[] = {
        {"  :  :  :  ", "0  :  :  :  ", 1, {"0", 1}},
        {"  :  :  :  ", "  :5  :  :  ", 4, {"5", 1}},
        {"  :  :  :  ", "0100  :  :  :  ", 4, {"01:00:", 6}},
        // No digit typed: the mask stays empty.
        {"  :  :  :  ", "a  :  :  :  ", 1, {"  :  :  :  ", 0}},
        // A mask that still holds a digit is typed pair by pair.
        {"01:  :  :  ", "01:2  :  :  ", 4, {"01: 2:  :  ", 5}},
        {"  :  :  :0 ", "0  :  :  :0 ", 1, {" 0:  :  :0 ", 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.old) + " -> " + row.now);
        EXPECT_EQ(Timecode::edit(row.old, row.now, row.caret), row.expected);
    }
}

TEST(TimecodeText, CountsCharactersNotBytes) {
    // "é" is two bytes and "e" with a combining accent two code points: each is one character,
    // so the caret lands after the digits, not inside a character.
    EXPECT_EQ(Timecode::edit("", "é1", 2), (Timecode::Edit{"1", 1}));
    EXPECT_EQ(Timecode::typing("1é", "12x"), "12:");  // grew by characters, not by bytes
    EXPECT_EQ(Timecode::typing("12:", "1é2"), "12");   // grew by bytes, not by characters
}

}  // namespace
}  // namespace tickwell
