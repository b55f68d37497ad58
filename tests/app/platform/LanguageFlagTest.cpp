/*
 * Covers how the language is chosen and when that choice is fixed. The rule itself is tried as a
 * table on LanguageFlag::settle; the fixture's tests then build flags over a temporary store and
 * change TB_LANG, the store or the flag around the first read. The last test goes through the
 * shared flag, which localized() consults.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "TempDir.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell {
namespace {

// A flag of its own over a store of its own, with TB_LANG as given.
struct LanguageFlagOverAStore : ::testing::Test {
    testkit::TempDir dir;
    UserDefaults store{dir / "settings.json"};

    // Cleared before and after, so neither the caller's environment nor an earlier test decides
    // the language.
    void SetUp() override { unsetenv("TB_LANG"); }
    void TearDown() override { unsetenv("TB_LANG"); }
};

TEST(LanguageFlagRule, OnlyExactlyEtMeansEstonianAndTBLangWinsWhenSet) {
    // A null tbLang is an unset variable, which lets the stored value decide; an empty one counts
    // as set. With "et" stored, null gives Estonian but "" gives English.
    const struct {
        const char* tbLang;
        std::optional<std::string> stored;
        bool estonian;
    } rows[] = {
        {nullptr, std::nullopt, false}, {nullptr, "et", true},     {nullptr, "en", false},
        {nullptr, "ET", false},         {nullptr, " et", false},   {nullptr, "et-EE", false},
        {nullptr, "", false},           {"et", std::nullopt, true}, {"et", "en", true},
        {"en", "et", false},            {"", "et", false},         {"Et", "et", false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(LanguageFlag::settle(row.tbLang, row.stored), row.estonian)
            << (row.tbLang ? row.tbLang : "(unset)") << " / " << row.stored.value_or("(none)");
    }
}

TEST_F(LanguageFlagOverAStore, IsEnglishWithNothingInTheEnvironmentOrTheStore) {
    LanguageFlag flag(store);
    EXPECT_FALSE(flag.isEstonian());
}

TEST_F(LanguageFlagOverAStore, SettlesOnceFromTheStoredLanguage) {
    store.set("language", std::string("et"));
    LanguageFlag flag(store);
    EXPECT_TRUE(flag.isEstonian());
    // The read above has settled the flag, so neither this nor TB_LANG may change it any more.
    store.set("language", std::string("en"));
    setenv("TB_LANG", "en", 1);
    EXPECT_TRUE(flag.isEstonian());
}

TEST_F(LanguageFlagOverAStore, TBLangOverridesTheStoreUntilTheMenuSwitches) {
    store.set("language", std::string("et"));
    setenv("TB_LANG", "en", 1);
    LanguageFlag flag(store);
    EXPECT_FALSE(flag.isEstonian());

    // The first argument is the language, true for Estonian; the second says whether the choice is
    // also written to the store.
    flag.switchTo(true, true);
    EXPECT_TRUE(flag.isEstonian());
    EXPECT_EQ(store.text("language"), "et");
}

TEST_F(LanguageFlagOverAStore, SwitchInDemonstrationModeChangesTheFlagButNotTheStore) {
    LanguageFlag flag(store);
    flag.switchTo(true, false);
    EXPECT_TRUE(flag.isEstonian());
    EXPECT_EQ(store.object("language"), std::nullopt);
}

TEST_F(LanguageFlagOverAStore, SwitchBeforeAnyReadIsNotUndoneBySettling) {
    store.set("language", std::string("et"));
    LanguageFlag flag(store);
    // No read comes before this switch. If the first read still settled the flag, the stored "et"
    // would undo the choice.
    flag.switchTo(false, false);
    EXPECT_FALSE(flag.isEstonian());
}

TEST_F(LanguageFlagOverAStore, QuickSwitchesLeaveTheLastChoice) {
    LanguageFlag flag(store);
    flag.switchTo(true, true);
    flag.switchTo(false, true);
    EXPECT_FALSE(flag.isEstonian());
    EXPECT_EQ(store.text("language"), "en");
}

TEST_F(LanguageFlagOverAStore, ThreadsReadingFirstAllSeeTheOneSettledValue) {
    store.set("language", std::string("et"));
    LanguageFlag flag(store);
    std::vector<std::thread> readers;
    // One char for each thread: the packed bits of a std::vector<bool> share bytes, and writing
    // them from several threads would be a data race.
    std::vector<char> seen(8, 0);
    for (std::size_t i = 0; i < seen.size(); ++i) readers.emplace_back([&, i] { seen[i] = flag.isEstonian() ? 1 : 0; });
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(seen, std::vector<char>(8, 1));
}

TEST(Localized, PicksTheTextOfTheLanguageInUse) {
    LanguageFlag::shared().switchTo(true, false);
    EXPECT_STREQ(localized("Test signal", "Testsignaal"), "Testsignaal");
    LanguageFlag::shared().switchTo(false, false);
    EXPECT_STREQ(localized("Test signal", "Testsignaal"), "Test signal");
    EXPECT_EQ(localized(std::string("Channel 2"), std::string("Kanal 2")), "Channel 2");
}

}  // namespace
}  // namespace tickwell
