/*
 * Exercises the key tables of the timeline as plain value lookups, without a window, a controller
 * or a Qt event. A key press and a set of flags go into keyAction, which answers with one action
 * value, and a table of cases runs through a single parameterised test. Letters take a second
 * lookup, letterCommand, which has its own flags and answers with nothing when they do not allow
 * the command. The last test pins down which letters count as commands and how upper case is
 * folded first.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "views/timeline/keys/TimelineKeyTable.hpp"

namespace tickwell {
namespace {

using namespace TimelineKeyTable;
using Key = KeyPress::Key;

// One row of the case table. The name also becomes the suffix of the generated test, so it must be
// unique and keep to letters, digits and underscores.
struct KeyCase {
    const char* name;
    KeyPress press;
    KeyConditions conditions;
    KeyAction expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

constexpr KeyConditions nothing{};
constexpr KeyConditions points{.pointsSelected = true};
constexpr KeyConditions lanes{.lanesSelectedOrCursor = true};
constexpr KeyConditions everything{
    .pointsSelected = true, .lanesSelectedOrCursor = true, .clipboard = true, .areaSpansSelected = true};

// Arrows carry no characters, so the key value alone has to decide the row.
KeyPress arrow(Key key, bool command = false, bool shift = false) {
    return {.key = key, .characters = "", .command = command, .shift = shift};
}
// The counterpart of arrow: the key is always Key::other and the characters decide. Shift does not
// change the text, so a shifted letter must be passed in upper case, as in typed("G", false,
// true).
KeyPress typed(const char* characters, bool command = false, bool shift = false) {
    return {.key = Key::other, .characters = characters, .command = command, .shift = shift};
}

class TimelineKeyTableCases : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TimelineKeyTableCases, FirstMatchingRowDecides) {
    const KeyCase& c = GetParam();
    // Compares the whole action with its fields, so a move with the right direction but a missing
    // extend flag fails too.
    EXPECT_EQ(keyAction(c.press, c.conditions), c.expected) << c.name;
}

// Several rows differ in their flags alone and so fix the precedence: "\x7f" gives CutAreaSpans
// with everything set, but DeletePoints when just points are selected. Ctrl+Up with lanes but no
// points must give Ignore and not fall through to the lane cursor.
INSTANTIATE_TEST_SUITE_P(
    TimelineKeyTable, TimelineKeyTableCases,
    ::testing::Values(KeyCase{"RightWalksThePointCursor", arrow(Key::right), points, MovePointCursor{.forward = true}},
                      KeyCase{"ShiftLeftExtendsBackwards", arrow(Key::left, false, true), points,
                              MovePointCursor{.forward = false, .extend = true}},
                      KeyCase{"LeftWithoutPointsIsIgnored", arrow(Key::left), lanes, Ignore{}},
                      KeyCase{"ShiftLeftWithoutPointsIsIgnored", arrow(Key::left, false, true), nothing, Ignore{}},
                      KeyCase{"CtrlLeftReachesTheProgram", arrow(Key::left, true), everything, Ignore{}},
                      KeyCase{"CtrlRightReachesTheProgram", arrow(Key::right, true), everything, Ignore{}},
                      KeyCase{"CtrlUpNudgesUp", arrow(Key::up, true), everything, Nudge{.up = true}},
                      KeyCase{"CtrlDownNudgesDown", arrow(Key::down, true), points, Nudge{.up = false}},
                      KeyCase{"CtrlUpWithoutPointsNeverMovesTheLaneCursor", arrow(Key::up, true), lanes, Ignore{}},
                      KeyCase{"UpWalksTheLaneCursor", arrow(Key::up), lanes, MoveLaneCursor{.up = true}},
                      KeyCase{"ShiftDownExtendsTheLanes", arrow(Key::down, false, true), everything,
                              MoveLaneCursor{.up = false, .extend = true}},
                      KeyCase{"DownWithoutLanesOrCursorIsIgnored", arrow(Key::down), points, Ignore{}},
                      KeyCase{"CtrlZUndoesAlsoWithNothingToUndo", typed("z", true), nothing, Undo{}},
                      KeyCase{"CtrlShiftZIsNoUndo", typed("Z", true, true), everything, Ignore{}},
                      KeyCase{"CtrlCCopiesSelectedPoints", typed("c", true), points, Copy{}},
                      KeyCase{"CtrlCWithoutPointsIsIgnored", typed("c", true), lanes, Ignore{}},
                      KeyCase{"CtrlVPastesTheClipboard", typed("v", true), KeyConditions{.clipboard = true}, Paste{}},
                      KeyCase{"CtrlVWithEmptyClipboardIsIgnored", typed("v", true), points, Ignore{}},
                      KeyCase{"CtrlLetterIsNoLetterCommand", typed("g", true), everything, Ignore{}},
                      KeyCase{"CtrlDeleteIsIgnored", typed("\x7f", true), everything, Ignore{}},
                      KeyCase{"LetterIsTried", typed("g"), nothing, Letter{"g"}},
                      KeyCase{"ShiftGIsComparedInLowerCase", typed("G", false, true), nothing, Letter{"g"}},
                      KeyCase{"OtherLetterIsIgnored", typed("x"), everything, Ignore{}},
                      KeyCase{"DeleteCutsSelectedAreaSpansFirst", typed("\x7f"), everything, CutAreaSpans{}},
                      KeyCase{"BackspaceCutsSelectedAreaSpans", typed("\x08"), KeyConditions{.areaSpansSelected = true},
                              CutAreaSpans{}},
                      KeyCase{"DeleteWithoutSpansDeletesPoints", typed("\x7f"), points, DeletePoints{}},
                      KeyCase{"DeleteWithNothingSelectedStillHandled", typed("\x08"), nothing, DeletePoints{}},
                      KeyCase{"EscapeClearsSelections", typed("\x1b"), nothing, ClearSelections{}},
                      KeyCase{"UntypedKeyIsIgnored", typed(""), everything, Ignore{}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(TimelineKeyTable, LettersNeedTheirConditions) {
    const LetterConditions free{.drawOrAreaTool = false, .mouseInLanes = true, .readWriteTargets = true};
    // The first five letters are asked with default conditions, which shows that they depend on no
    // flag.
    EXPECT_EQ(letterCommand("g", {}), LetterCommand::zoomOut);
    EXPECT_EQ(letterCommand("h", {}), LetterCommand::zoomIn);
    EXPECT_EQ(letterCommand("m", {}), LetterCommand::addMarker);
    EXPECT_EQ(letterCommand("f", {}), LetterCommand::toggleFollow);
    EXPECT_EQ(letterCommand("p", {}), LetterCommand::togglePause);
    EXPECT_EQ(letterCommand("a", free), LetterCommand::addPoint);
    // The mouse is over the lanes here, so the drawing tool alone is what refuses the point.
    EXPECT_EQ(letterCommand("a", {.drawOrAreaTool = true, .mouseInLanes = true}), std::nullopt);
    EXPECT_EQ(letterCommand("a", {.mouseInLanes = false}), std::nullopt);
    EXPECT_EQ(letterCommand("r", free), LetterCommand::toggleRead);
    EXPECT_EQ(letterCommand("w", free), LetterCommand::toggleWrite);
    EXPECT_EQ(letterCommand("r", {.readWriteTargets = false}), std::nullopt);
    EXPECT_EQ(letterCommand("w", {.readWriteTargets = false}), std::nullopt);
    EXPECT_EQ(letterCommand("x", free), std::nullopt);
    // The whole string has to match; a lookup by first character would wrongly zoom out here.
    EXPECT_EQ(letterCommand("gg", free), std::nullopt);
}

TEST(TimelineKeyTable, TakesExactlyTheEightCommandLetters) {
    // Collecting the accepted letters in alphabetical order makes an added or a lost letter show
    // up in a single comparison.
    std::string taken;
    for (char c = 'a'; c <= 'z'; ++c) {
        if (isCommandLetter(std::string(1, c))) taken += c;
    }
    EXPECT_EQ(taken, "afghmprw");
    // Upper case is refused, so a caller has to pass the text through lowerCased first.
    EXPECT_FALSE(isCommandLetter("G"));
    EXPECT_EQ(lowerCased("Gä"), "gä");
}

}  // namespace
}  // namespace tickwell
