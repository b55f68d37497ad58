#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "waves/AudioAssign.hpp"

namespace tickwell {
namespace {

struct Row {
    const char* file;
    std::optional<int> channel;
};

void expectChannels(std::initializer_list<Row> rows, const std::map<int, std::string>& names = {}, int maxChannel = 64) {
    for (const Row& row : rows) {
        EXPECT_EQ(AudioAssign::channel(row.file, names, maxChannel), row.channel) << row.file;
    }
}

TEST(AudioAssign, ReadsTheNumberAfterAChannelKeyword) {
    expectChannels({
        {"Ch 12 Vox.wav", 12},
        {"kanal_05.wav", 5},
        {"Mic-Channel.3.wav", 3},  // the extension goes first; "." then separates
        {"ch12abc", 12},
        {"CHANNEL 7.WAV", 7},
        {"KANAL-- 9.aif", 9},
        {"drums ch 3 take 2.wav", 3},
        {"Vox (ch 4).wav", 4},
        {"ch.wav", std::nullopt},
        {"ch 0.wav", std::nullopt},
        {"ch 99999999999999999999.wav", std::nullopt},  // too long for an integer
    });
}

TEST(AudioAssign, LooksOnlyAtTheFirstOccurrenceOfEachKeywordAndNotInsideAWord) {
    expectChannels({
        {"Stretch 5.wav", std::nullopt},
        {"Rich ch2.wav", std::nullopt},   // the "ch" of "rich" is the one looked at
        {"Üch 3.wav", std::nullopt},      // a letter outside ASCII counts as well
        {"ÜCH 3.wav", std::nullopt},
        {"1ch 3.wav", 3},                 // a digit before the keyword is no letter
        {"channel x ch 3.wav", std::nullopt},  // "ch" is first found inside "channel"
        {"kanalx 4 ch 6.wav", 6},              // a letter after "kanal" gives nothing from it
    });
}

TEST(AudioAssign, TriesTheNextStepWhenANumberIsNoChannel) {
    expectChannels({
        {"kanal 70 ch 6.wav", 6},        // 70 is above 64: "ch" is tried next
        {"channel 0 ch 4.wav", std::nullopt},  // "ch" is first found in "channel", before its 0
        {"12 ch 99.wav", 12},            // the keyword's number is out of range: leading digits
    });
    expectChannels({{"ch 70.wav", std::nullopt}, {"70 Pad.wav", std::nullopt}}, {}, 64);
    expectChannels({{"ch 70.wav", 70}, {"70 Pad.wav", 70}}, {}, 96);
}

TEST(AudioAssign, ReadsOneToThreeLeadingDigitsNotFollowedByALetter) {
    expectChannels({
        {"03 Kick.wav", 3},
        {"3.wav", 3},
        {"007_snare.wav", 7},
        {"3kick.wav", std::nullopt},
        {"3ä.wav", std::nullopt},
        {"1234 take.wav", std::nullopt},
        {"0 intro.wav", std::nullopt},
        {"٣ kick.wav", std::nullopt},   // a number character, but not a decimal ASCII digit
        {"ch ²", std::nullopt},
        {"ch ٣.wav", std::nullopt},
    });
}

TEST(AudioAssign, MatchesTheLongestChannelNameWhoseWordsAllAppear) {
    const std::map<int, std::string> names{{5, "Kick"}, {9, "Lead Vox"}, {11, "Vox"}, {2, "K"}, {3, "   "}};
    expectChannels(
        {
            {"show_lead_vox_take2.wav", 9},
            {"kick in.wav", 5},
            {"Vox double.wav", 11},
            {"LEAD-VOX.wav", 9},
            {"kickin.wav", std::nullopt},  // whole words only
            {"k.wav", std::nullopt},       // one-character names never match
            {"a   b.wav", std::nullopt},   // nor do names of spaces only
            {"lead.wav", std::nullopt},
        },
        names);
}

TEST(AudioAssign, ComparesNamesTrimmedAndInLowerCaseAcrossScripts) {
    const std::map<int, std::string> names{
        {4, "\t Trummid Ää \t"}, {6, "Bass-DI"}, {7, "Ülemine  Kitarr"}, {8, "Klaver"}, {70, "Klaver Vasak"}};
    expectChannels(
        {
            {"TRUMMID ÄÄ.wav", 4},
            {"bass di 2.wav", 6},
            {"kitarr ülemine.wav", 7},
            {"klaver vasak.wav", 8},  // the longer name is channel 70, above the highest channel
        },
        names);
}

TEST(AudioAssign, PrefersKeywordsAndLeadingDigitsOverNames) {
    const std::map<int, std::string> names{{9, "Lead Vox"}};
    expectChannels({{"Lead Vox ch 3.wav", 3}, {"02 Lead Vox.wav", 2}, {"Lead Vox.wav", 9}}, names);
}

}  // namespace
}  // namespace tickwell
