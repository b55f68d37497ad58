/*
 * Checks both sides of ScriptedPrompts: what it returns and reports when its script is empty, and
 * that scripted entries are used up in order. The failures it raises on purpose are caught by
 * gtest's EXPECT_NONFATAL_FAILURE, which passes only if the statement raises exactly one non-fatal
 * failure containing the given text.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "ScriptedPrompts.hpp"

namespace tickwell {
namespace {

// Offers one ticked and one unticked box and a filled field, so an answer that reset the
// accessories would differ from one that hands them back.
Prompts::Alert alertWith(std::vector<std::string> buttons, std::optional<std::size_t> dismissButton) {
    Prompts::Alert alert;
    alert.message = "Delete the scene \"Intro\"?";
    alert.information = "It has 3 cues.";
    alert.buttons = std::move(buttons);
    alert.dismissButton = dismissButton;
    alert.checks = {{"Keep its cues", true}, {"Ask again", false}};
    alert.fields = {{"Name", "Intro", "", false, 0}};
    return alert;
}

// An unscripted alert fails the test with its text, and is answered as if closed: with its
// dismiss button, else its last one, and with its accessories as offered.
TEST(ScriptedPrompts, AnAlertWithoutAnAnswerFailsTheTestAndIsDismissed) {
    struct Case {
        std::vector<std::string> buttons;
        std::optional<std::size_t> dismissButton;
        std::size_t answered;
    };
    // With dismiss button 1 of three the answer is 1, not the last index 2; without one, two
    // buttons give 2 - 1 = 1 and a single button gives 0. With no buttons at all there is no last
    // one to take, and the answer keeps its default of 0.
    for (const Case& c : {Case{{"Delete", "Keep", "Cancel"}, 1, 1}, Case{{"Delete", "Cancel"}, std::nullopt, 1},
                          Case{{"OK"}, std::nullopt, 0}, Case{{}, std::nullopt, 0}}) {
        testkit::ScriptedPrompts prompts;
        Prompts::Answer answer;
        EXPECT_NONFATAL_FAILURE(answer = prompts.alert(alertWith(c.buttons, c.dismissButton)),
                                "no answer scripted for the alert \"Delete the scene \"Intro\"?\" (It has 3 cues.)");
        EXPECT_EQ(answer.button, c.answered);
        EXPECT_FALSE(answer.suppressed);
        EXPECT_EQ(answer.checks, (std::vector<bool>{true, false}));
        EXPECT_EQ(answer.fields, std::vector<std::string>{"Intro"});
        // The alert is recorded before the script is consulted, so it is there even though no
        // answer was.
        EXPECT_EQ(prompts.alerts.size(), 1U);
    }
}

TEST(ScriptedPrompts, APanelWithoutFilesFailsTheTestAndIsCancelled) {
    testkit::ScriptedPrompts prompts;
    Prompts::FilePanel panel;
    panel.title = "Import Audio";
    panel.message = "Choose the audio files.";
    // The results start out filled, here and below, so that finding them empty proves the call
    // returned a cancelled panel.
    std::vector<std::filesystem::path> opened{"left over"};
    EXPECT_NONFATAL_FAILURE(opened = prompts.openFiles(panel),
                            "no files scripted for the open panel \"Import Audio\" (Choose the audio files.)");
    EXPECT_TRUE(opened.empty());
    std::optional<std::filesystem::path> saved{"left over"};
    EXPECT_NONFATAL_FAILURE(saved = prompts.saveFile(panel), "no files scripted for the save panel \"Import Audio\"");
    EXPECT_FALSE(saved);
    std::optional<std::filesystem::path> folder{"left over"};
    EXPECT_NONFATAL_FAILURE(folder = prompts.chooseFolder(panel), "no files scripted for the folder panel \"Import Audio\"");
    EXPECT_FALSE(folder);
    // Each of the three calls records its panel once, although saving and choosing a folder go
    // through a shared helper.
    EXPECT_EQ(prompts.panels.size(), 3U);
}

TEST(ScriptedPrompts, ScriptedAnswersAreGivenInTurn) {
    testkit::ScriptedPrompts prompts;
    prompts.answers = {{2, true, {}, {}}, {0, false, {}, {}}};
    // Each inner list answers one panel: openFiles takes the first with both its paths, and
    // saveFile takes the second and returns its front path.
    prompts.files = {{"/show/a.wav", "/show/b.wav"}, {"/show/c.tickwell"}};
    EXPECT_EQ(prompts.alert(alertWith({"A", "B", "C"}, std::nullopt)).button, 2U);
    EXPECT_EQ(prompts.alert(alertWith({"A", "B", "C"}, std::nullopt)).button, 0U);
    EXPECT_EQ(prompts.openFiles({}).size(), 2U);
    EXPECT_EQ(prompts.saveFile({}), std::filesystem::path("/show/c.tickwell"));
    EXPECT_TRUE(prompts.answers.empty());
    EXPECT_TRUE(prompts.files.empty());
}

}  // namespace
}  // namespace tickwell
