/*
 * Pins the colours the views draw with: the named palette, the conversion from a packed hex
 * number, and the clock background for four looks. Expected shades are written out as numbers, so
 * a changed one fails a test. Running and idle clocks are compared with the palette's panel entry
 * instead, so they follow it.
 */
#include <gtest/gtest.h>

#include "ViewTesting.hpp"
#include "views/common/Palette.hpp"

namespace tickwell {
namespace {

TEST(Palette, HoldsTheTenColoursExactly) {
    const struct {
        const char* name;
        QColor color;
        int r, g, b;
    } rows[] = {
        {"bg", Palette::bg, 5, 5, 6},          {"panel", Palette::panel, 13, 14, 16},
        {"control", Palette::control, 24, 25, 27}, {"line", Palette::line, 44, 46, 51},
        {"text", Palette::text, 236, 238, 241},  {"dim", Palette::dim, 156, 161, 170},
        {"green", Palette::green, 60, 207, 110}, {"amber", Palette::amber, 242, 184, 75},
        {"red", Palette::red, 240, 101, 90},     {"grey", Palette::grey, 107, 110, 117},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.color, QColor(row.r, row.g, row.b)) << row.name;
        EXPECT_EQ(row.color.alpha(), 255) << row.name;
    }
}

TEST(HexColor, ReadsRedGreenAndBlueFromTheLowTwentyFourBits) {
    EXPECT_EQ(hexColor(0x5AA9F0), QColor(90, 169, 240));
    // A top byte of FF or 01 changes nothing: 5A, A9 and F0 still give 90, 169 and 240, fully
    // opaque.
    EXPECT_EQ(hexColor(0xFF5AA9F0), QColor(90, 169, 240));
    EXPECT_EQ(hexColor(0x015AA9F0), QColor(90, 169, 240));
    EXPECT_EQ(hexColor(0x000000), QColor(0, 0, 0));
    EXPECT_EQ(hexColor(0xFFFFFF), QColor(255, 255, 255));
    EXPECT_EQ(hexColor(0x5AA9F0).alpha(), 255);
}

TEST(ClockBackground, IsDarkRedWhenLostDarkAmberInFlywheelAndThePanelOtherwise) {
    EXPECT_EQ(clockBackground(ClockLook::lost), QColor(46, 15, 13));
    EXPECT_EQ(clockBackground(ClockLook::flywheel), QColor(42, 34, 8));
    EXPECT_EQ(clockBackground(ClockLook::running), Palette::panel);
    EXPECT_EQ(clockBackground(ClockLook::idle), Palette::panel);
}

}  // namespace
}  // namespace tickwell
