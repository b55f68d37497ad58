/*
 * Runs a table of texts through WindowSwitches::contentSize and compares each result with the
 * expected optional QSize.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "shell/WindowSwitches.hpp"

namespace tickwell {
namespace {

TEST(WindowSwitches, ContentSizeNeedsExactlyTwoNumbersBetweenLowerCaseXs) {
    struct Case {
        const char* value;
        std::optional<QSize> size;
    };
    // Only numeric pieces count, and there must be two of them: 1200x800x600 gives nothing.
    // Fractions go to the nearest whole number, so 980.4x700.6 expects 980 by 701.
    const std::vector<Case> cases{
        {"1200x800", QSize(1200, 800)},
        {"1200xx800", QSize(1200, 800)},  // the empty piece is dropped
        {"x1200x800x", QSize(1200, 800)},
        {"1200x800xwide", QSize(1200, 800)},  // a word is skipped
        {"980.4x700.6", QSize(980, 701)},
        {"1200X800", std::nullopt},  // upper-case X does not split
        {"1200x", std::nullopt},
        {"widexhigh", std::nullopt},
        {"1200x800x600", std::nullopt},
        {"", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        // All cases share this line, so the message names the input that failed.
        EXPECT_EQ(WindowSwitches::contentSize(c.value), c.size) << (c.value ? c.value : "unset");
    }
}

}  // namespace
}  // namespace tickwell
