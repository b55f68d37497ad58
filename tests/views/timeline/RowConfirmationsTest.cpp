/*
 * Checks the questions asked before a mute row or a send row is removed. The alert functions are
 * given the changes directly and return a question only if the row holds some, while the confirm
 * functions read them from the model, ask through the prompts and return whether to go on. The
 * first tests compare the wording in both languages, and the last runs the whole path with
 * prepared answers.
 */
#include <gtest/gtest.h>

#include "WindowTesting.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/menus/RowConfirmations.hpp"

namespace tickwell {
namespace {

using namespace RowConfirmations;

const FaderTrack ch1{FaderTrack::channel, 0};
const FaderTrack send1{FaderTrack::channel, 0, 2};
const FaderTrack pan1 = FaderTrack::pan(ch1);

MuteCue mute(const FaderTrack& track, bool on = true) { return {UUID::random(), {1, 0, 0, 0}, track, on}; }
FaderPoint point(const FaderTrack& track) { return {UUID::random(), {1, 0, 0, 0}, track, -10}; }
// The index follows the alert's list of buttons: 0 is Remove and 1 is Cancel.
Prompts::Answer button(std::size_t index) { return {.button = index, .suppressed = false, .checks = {}, .fields = {}}; }

struct RowConfirmationsTexts : ::testing::Test {
    // The language flag is shared by the whole process, so it is set back to English here;
    // otherwise a test that switched it would change the texts of those after it.
    ~RowConfirmationsTexts() override { LanguageFlag::shared().switchTo(false, false); }
};

TEST_F(RowConfirmationsTexts, OnlyChangesOfTheExactStripAsk) {
    EXPECT_FALSE(muteRowAlert(ch1, "Ch 1", {}));
    EXPECT_FALSE(muteRowAlert(ch1, "Ch 1", {mute(send1), mute(pan1)}));
    // A change that switches the mute off counts like one that switches it on.
    EXPECT_TRUE(muteRowAlert(ch1, "Ch 1", {mute(send1), mute(ch1, false)}));
    // A send row asks for points or mute changes, but only those of its own track. Those of the
    // channel it belongs to do not count.
    EXPECT_FALSE(sendRowAlert(send1, "Ch 1", {point(ch1)}, {mute(ch1)}));
    EXPECT_TRUE(sendRowAlert(send1, "Ch 1", {}, {mute(send1)}));
    EXPECT_TRUE(sendRowAlert(pan1, "Ch 1", {point(pan1)}, {}));
}

TEST_F(RowConfirmationsTexts, WordingFollowsTheStripAndTheLanguage) {
    struct Case {
        bool estonian;
        FaderTrack track;
        const char* mute;
        const char* send;
        const char* remove;
        const char* cancel;
    };
    const Case cases[] = {
        {false, ch1, "Remove the mute row of L?", "Remove L?", "Remove", "Cancel"},
        {false, send1, "Remove the ON/OFF row of L?", "Remove L?", "Remove", "Cancel"},
        {true, ch1, "Kas eemaldan L mute'i rea?", "Kas eemaldan L?", "Eemalda", "Katkesta"},
        {true, send1, "Kas eemaldan L ON/OFF rea?", "Kas eemaldan L?", "Eemalda", "Katkesta"},
    };
    for (const Case& c : cases) {
        LanguageFlag::shared().switchTo(c.estonian, false);
        // The result is dereferenced at once, which holds only because the change given is on the
        // very track asked about.
        const Prompts::Alert muteAlert = *muteRowAlert(c.track, "L", {mute(c.track)});
        EXPECT_EQ(muteAlert.message, c.mute);
        EXPECT_EQ(muteAlert.buttons, (std::vector<std::string>{c.remove, c.cancel}));
        EXPECT_EQ(muteAlert.information,
                  c.estonian ? "Muutused jäävad alles, aga ei mängi, kuni rea tagasi tood (Rajad)."
                             : "Its changes stay but do not play until you bring the row back (Lanes).");
        const Prompts::Alert sendAlert = *sendRowAlert(c.track, "L", {point(c.track)}, {});
        EXPECT_EQ(sendAlert.message, c.send);
        EXPECT_EQ(sendAlert.buttons, muteAlert.buttons);
        EXPECT_EQ(sendAlert.information,
                  c.estonian ? "Automaatika jääb alles, aga ei mängi, kuni rea tagasi tood (Rajad)."
                             : "Its automation stays but does not play until you bring the row back (Lanes).");
    }
}

struct RowConfirmationsAsked : testkit::WindowTest {};

TEST_F(RowConfirmationsAsked, AnswersAreTakenBothWays) {
    Controller& c = started();
    c.faderAutomation().setMuteCues({mute(send1)});
    c.faderAutomation().setFaderPoints({point(ch1)});
    TimelineModel model(c);
    // Nothing is asked here and the answer is yes: ch1 has a point but no mute change, and pan1
    // has neither. No answers are prepared yet, so a question at this place would show up in the
    // alerts.
    EXPECT_TRUE(confirmMuteRowRemoval(model, ch1));
    EXPECT_TRUE(confirmSendRowRemoval(model, pan1));
    EXPECT_TRUE(prompts.alerts.empty());
    // The answers are used in the order of the questions. The mute change on send1 makes both rows
    // ask: Cancel gives false for the first, Remove gives true for the second.
    prompts.answers = {button(1), button(0)};
    EXPECT_FALSE(confirmSendRowRemoval(model, send1));
    EXPECT_TRUE(confirmMuteRowRemoval(model, send1));
    ASSERT_EQ(prompts.alerts.size(), 2u);
    EXPECT_EQ(prompts.alerts[0].message, "Remove " + c.faderAutomation().trackLabel(send1) + "?");
}

}  // namespace
}  // namespace tickwell
