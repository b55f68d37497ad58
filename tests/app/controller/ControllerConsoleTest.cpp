/*
 * Exercises how the Controller chooses, follows, names and remembers a console, with hand-made
 * console lists and link states in place of discovery. A typical case hands a list to
 * updateConsoles, chooses an id from it, then hands in another list and checks which id is chosen
 * now. What must outlast the Controller is read back through reopened(), separately from the state
 * in memory. Only the case about a stored choice uses started(), because it waits for the link to
 * begin its search.
 */
#include <gtest/gtest.h>

#include "ControllerFixture.hpp"
#include "QtEvents.hpp"
#include "ScopedEnv.hpp"

namespace tickwell {
namespace {

using testkit::ScopedEnv;

// Also expected as the key under which a console that reports it is stored, both for the choice
// and for its nickname.
const std::string mac = "00:1c:42:aa:bb:01";

// Port and endpoint are alike for every console, so cases differ only in id, name and MAC. Without
// `macs` the name is all that links a restarted console to its old id.
LV1Console console(std::string id, std::string name, std::vector<std::string> macs = {}) {
    LV1Console found;
    found.id = std::move(id);
    found.name = std::move(name);
    found.port = 1;
    found.endpoints = {"127.0.0.1"};
    found.macs = std::move(macs);
    return found;
}

// The Controller's console choice: following a console that restarted under a new id, the
// automatic choice of the demonstration, nicknames and the names the views show.
class ControllerConsole : public testkit::ControllerFixture {
protected:
    // A Controller that chose `chosen` while it was listed, then lost it from the list.
    Controller& choseThenLost(const LV1Console& chosen) {
        // The order matters: choosing while the console is listed lets its name and MAC be stored
        // with the id, and the empty list then makes that id absent. The next updateConsoles call
        // is thus the one that may follow.
        Controller& c = makeController();
        c.scenes().updateConsoles({chosen});
        c.scenes().setLv1ConsoleID(chosen.id);
        c.scenes().updateConsoles({});
        return c;
    }
};

TEST_F(ControllerConsole, FollowsARestartedConsoleByItsMACAddressEvenWhileArmed) {
    Controller& c = choseThenLost(console("console-1", "FOH", {mac}));
    c.scenes().setScenesArmed(true);
    c.faderAutomation().setFaderMode(FaderMode::on);
    // The second console carries the old name and the first only the old MAC, so following by name
    // would pick "other".
    c.scenes().updateConsoles({console("console-2", "Renamed", {mac}), console("other", "FOH")});
    EXPECT_EQ(c.scenes().consoleState().lv1ConsoleID, "console-2");
    // Id, name and key must all move to the new console, or the next start would look for a
    // mixture of the two.
    EXPECT_EQ(reopened()->text("lv1ConsoleID"), "console-2");
    EXPECT_EQ(reopened()->text("lv1ConsoleName"), "Renamed");
    EXPECT_EQ(reopened()->text("lv1ConsoleKey"), mac);
}

TEST_F(ControllerConsole, FollowsByNameOnlyWithoutAMACAndNeverWhileAShowRuns) {
    const struct {
        const char* what;
        LV1Console chosen;
        std::vector<LV1Console> found;
        bool armed;
        bool faders;
        // Empty where the choice must stay on the id of `chosen`.
        std::optional<std::string> followed;
    } cases[] = {
        {"one of the name", console("console-1", "FOH"), {console("console-2", "FOH")}, false, false, "console-2"},
        {"armed", console("console-1", "FOH"), {console("console-2", "FOH")}, true, false, std::nullopt},
        {"faders on", console("console-1", "FOH"), {console("console-2", "FOH")}, false, true, std::nullopt},
        {"two of the name", console("console-1", "FOH"), {console("console-2", "FOH"), console("console-3", "FOH")}, false, false,
         std::nullopt},
        {"known by its MAC", console("console-1", "FOH", {mac}), {console("console-2", "FOH")}, false, false, std::nullopt},
        {"another name", console("console-1", "FOH"), {console("console-2", "Monitors")}, false, false, std::nullopt},
    };
    for (const auto& k : cases) {
        Controller& c = choseThenLost(k.chosen);
        // Armed and fader mode are set before the new list arrives, since updateConsoles decides
        // at once whether to follow.
        c.scenes().setScenesArmed(k.armed);
        if (k.faders) c.faderAutomation().setFaderMode(FaderMode::on);
        c.scenes().updateConsoles(k.found);
        EXPECT_EQ(c.scenes().consoleState().lv1ConsoleID, k.followed.value_or(k.chosen.id)) << k.what;
    }
}

TEST_F(ControllerConsole, AFollowedConsoleOffersNoRowsButAChosenOneDoes) {
    // Scenes 1 and 2 against a table that holds only scene 1: exactly one is missing.
    const LV1LinkState list = [] {
        LV1LinkState state;
        state.phase = LV1LinkState::Phase::connected;
        state.scenes = std::map<int, std::string>{{1, "Intro"}, {2, "Verse"}};
        return state;
    }();
    // Declining leaves scene 2 out of the table, so the later lists still have something to offer
    // and a missing alert means it was held back.
    Prompts::Answer notNow;
    notNow.button = 1;
    // Chosen by the engineer: its first list offers the missing scene.
    Controller& c = choseThenLost(console("console-1", "FOH", {mac}));
    c.scenes().setCues({SceneCue(UUID::random(), {1, 0, 0, 0}, 1, "", "Intro")});
    prompts.answers.push_back(notNow);
    c.scenes().handleSceneList(list);
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(prompts.alerts.back().message, "Add 1 missing scene(s) to the table?");
    // Restarted and followed: its list offers nothing.
    c.scenes().handleSceneList(LV1LinkState{});
    c.scenes().updateConsoles({console("console-2", "FOH", {mac})});
    c.scenes().handleSceneList(list);
    EXPECT_EQ(prompts.alerts.size(), 1u);
    // Chosen again by the engineer: the next list asks again.
    c.scenes().setLv1ConsoleID("console-1");
    // A default link state between two lists drops the earlier one, so the next is taken as a
    // first list again.
    c.scenes().handleSceneList(LV1LinkState{});
    prompts.answers.push_back(notNow);
    c.scenes().handleSceneList(list);
    EXPECT_EQ(prompts.alerts.size(), 2u);
}

TEST_F(ControllerConsole, OnlyTheDemonstrationChoosesTheFirstConsoleByItself) {
    // The second row lacks the variable and the third the demonstration: neither condition alone
    // leads to a choice.
    const struct {
        bool demo;
        std::optional<std::string> automatic;
        std::optional<std::string> chosen;
    } cases[] = {
        {true, "", "first"},
        {true, std::nullopt, std::nullopt},
        {false, "1", std::nullopt},
    };
    for (const auto& k : cases) {
        // Set before the Controller is made and kept until the pass ends, so it covers both lists.
        ScopedEnv automatic("TB_LV1_AUTO", k.automatic);
        Controller& c = makeController(k.demo);
        c.scenes().updateConsoles({});
        EXPECT_EQ(c.scenes().consoleState().lv1ConsoleID, std::nullopt);
        c.scenes().updateConsoles({console("first", "FOH"), console("second", "Monitors")});
        EXPECT_EQ(c.scenes().consoleState().lv1ConsoleID, k.chosen);
    }
}

TEST_F(ControllerConsole, NicknamesAreTrimmedAndOneThatSaysNothingNewIsRemoved) {
    Controller& c = makeController();
    const LV1Console foh = console("console-1", "FOH", {mac});
    // Stored under the MAC, not the id, so the nickname does not depend on an id that changes with
    // a restart.
    c.scenes().setNickname("  Front of house \n", foh);
    EXPECT_EQ(c.scenes().consoleState().lv1Nicknames, (std::map<std::string, std::string>{{mac, "Front of house"}}));
    EXPECT_EQ(c.scenes().displayName(foh), "Front of house");
    EXPECT_EQ(reopened()->dictionary("lv1Nicknames"), (UserDefaults::Dictionary{{mac, "Front of house"}}));
    for (const char* nothing : {"   ", " FOH "}) {
        // Set anew in each pass; otherwise the second would find no nickname to remove and prove
        // nothing.
        c.scenes().setNickname("Front of house", foh);
        c.scenes().setNickname(nothing, foh);
        EXPECT_TRUE(c.scenes().consoleState().lv1Nicknames.empty()) << nothing;
        EXPECT_EQ(c.scenes().displayName(foh), "FOH");
    }
}

TEST_F(ControllerConsole, NamesTheChosenConsoleWhetherItIsFoundOrNot) {
    Controller& c = makeController();
    EXPECT_EQ(c.scenes().chosenConsoleName(), std::nullopt);
    EXPECT_EQ(c.scenes().liveConsoleLabel(), "LV1 (live)");
    c.scenes().setLv1ConsoleID("console-1");
    EXPECT_EQ(c.scenes().offlineConsoleName(), "LV1");  // nothing known of it

    const LV1Console foh = console("console-1", "FOH", {mac});
    c.scenes().updateConsoles({foh});
    EXPECT_EQ(c.scenes().offlineConsoleName(), std::nullopt);
    EXPECT_EQ(c.scenes().chosenConsoleName(), "FOH");
    // Choosing the same id again is not idle: the first choice was made before any list and knew
    // only the id.
    c.scenes().setLv1ConsoleID("console-1");  // now stored with its name and key
    c.scenes().setNickname("Front", foh);
    EXPECT_EQ(c.scenes().liveConsoleLabel(), "Front (live)");

    c.scenes().updateConsoles({});
    // No list entry is left to give the MAC, so the nickname is found through the stored key.
    EXPECT_EQ(c.scenes().offlineConsoleName(), "Front");
    c.scenes().setNickname("", foh);
    EXPECT_EQ(c.scenes().chosenConsoleName(), "FOH");
    c.setEstonian(true);
    EXPECT_EQ(c.scenes().liveConsoleLabel(), "FOH (otse)");
    // Back to the language the case began with.
    c.setEstonian(false);
}

TEST_F(ControllerConsole, AStoredChoiceOfAConsoleNotOnTheNetworkSurvivesAStart) {
    // The choice must be in the store before the Controller starts, as a past run would have left
    // it.
    store.set("lv1ConsoleID", std::string("console-1"));
    store.set("lv1ConsoleName", std::string("FOH"));
    store.set("lv1ConsoleKey", mac);
    Controller& c = started();
    EXPECT_EQ(c.scenes().consoleState().lv1ConsoleID, "console-1");
    EXPECT_EQ(c.scenes().offlineConsoleName(), "FOH");
    // The link looks for it.
    EXPECT_TRUE(testkit::spinUntil([&] { return c.scenes().consoleState().lv1State.phase == LV1LinkState::Phase::searching; }));
    // Read only after the search has begun, to show that starting without the console erased
    // nothing.
    const std::unique_ptr<UserDefaults> stored = reopened();
    EXPECT_EQ(stored->text("lv1ConsoleID"), "console-1");
    EXPECT_EQ(stored->text("lv1ConsoleName"), "FOH");
    EXPECT_EQ(stored->text("lv1ConsoleKey"), mac);
}

TEST_F(ControllerConsole, AnAdapterThatIsNotThereStaysChosenAndIsToldMissing) {
    Controller& c = makeController();
    EXPECT_FALSE(c.scenes().lv1InterfaceMissing());
    c.scenes().setLv1Interface("tickwell-none0");
    EXPECT_TRUE(c.scenes().lv1InterfaceMissing());
    c.scenes().refreshAdapters();
    EXPECT_EQ(c.scenes().consoleState().lv1Interface, "tickwell-none0");
    c.scenes().setLv1Interface(std::nullopt);
    // The selected adapter is held by LV1Net, outside the Controller, and would otherwise carry
    // over into later cases of the same process.
    LV1Net::setSelectedAdapter(std::nullopt);
}

}  // namespace
}  // namespace tickwell
