/*
 * These tests cover turning lists of takes and audio waves into JSON text and back. Decoding has
 * two levels of strictness: a record that reads but is not sane is left out, while a record or
 * document that cannot be read makes the whole result empty. Most cases encode a good list, damage
 * the parsed document or its text, and decode that.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TakeFixtures.hpp"
#include "waves/WaveFiles.hpp"

namespace tickwell {
namespace {

using namespace testkit;
using nlohmann::json;

TEST(WaveFiles, WritesOneCompactArrayInListOrderThatReadsBackEqual) {
    const std::vector<LevelTake> takes{makeTake(100, 25, {ch2, ch1}, {counting(30), counting(30, 7)}),
                                       makeTake(20, 50, {group1}, {counting(5)})};
    const std::string text = WaveFiles::encode(takes);
    // This works because takes contain no free text; the wave names below have spaces of their
    // own.
    EXPECT_EQ(text.find_first_of(" \n"), std::string::npos) << "whitespace in " << text.substr(0, 80);
    const json document = json::parse(text);
    ASSERT_TRUE(document.is_array());
    ASSERT_EQ(document.size(), 2u);
    EXPECT_EQ(document[0]["start"], 100);
    EXPECT_EQ(WaveFiles::decodeLevelTakes(text), takes);

    // One wave has a track as its last field and the other leaves it out, so both forms have to
    // survive the round trip.
    AudioWave laned{UUID::random(), "05 Vox.wav", makeTake(3600, AudioWave::rate, {AudioWave::track}, {counting(9)}), ch2};
    AudioWave plain{UUID::random(), "Ambience.wav", makeTake(7, AudioWave::rate, {AudioWave::track}, {counting(3)})};
    const std::vector<AudioWave> waves{laned, plain};
    EXPECT_EQ(WaveFiles::decodeAudioWaves(WaveFiles::encode(waves)), waves);
    // An empty array is a valid list without records, which must stay distinct from the nullopt
    // given for unreadable text.
    EXPECT_EQ(WaveFiles::decodeLevelTakes("[]"), std::vector<LevelTake>{});
}

// The encoder writes the take with rate 0 like any other; it is the decoder that drops it. The
// survivors start at 30 s and 5 s, so sorting by start would show.
TEST(WaveFiles, KeepsOnlySaneRecordsInFileOrder) {
    LevelTake noRate = makeTake(10, 25, {ch1}, {counting(4)});
    noRate.rate = 0;
    const LevelTake first = makeTake(30, 25, {ch1}, {counting(4)});
    const LevelTake second = makeTake(5, 25, {ch2}, {counting(6)});
    EXPECT_EQ(WaveFiles::decodeLevelTakes(WaveFiles::encode(std::vector{first, noRate, second})), (std::vector{first, second}));
}

TEST(WaveFiles, ReadsNothingWhenOneRecordOrTheDocumentDoesNotDecode) {
    const std::string good = WaveFiles::encode(std::vector{makeTake(10, 25, {ch1}, {counting(4)})});
    json missingData = json::parse(good);
    // The first record stays intact, so the row shows that one bad record also costs the good
    // ones.
    missingData.push_back(missingData[0]);
    missingData[1].erase("data");
    json wrongKind = json::parse(good);
    wrongKind[0]["start"] = "10";
    const struct {
        const char* what;
        std::string text;
    } rows[] = {
        {"a record without its data", missingData.dump()},
        {"a start that is text", wrongKind.dump()},
        {"cut off", good.substr(0, good.size() / 2)},
        {"an object instead of an array", "{}"},
        {"no JSON", "not json"},
        {"empty", ""},
        {"nested 100,000 deep", std::string(100'000, '[') + std::string(100'000, ']')},
    };
    // The deeply nested row must come back as nullopt like the others, without the nesting
    // exhausting the stack.
    for (const auto& row : rows) {
        EXPECT_EQ(WaveFiles::decodeLevelTakes(row.text), std::nullopt) << row.what;
    }
    json waveWithoutTake = json::parse(WaveFiles::encode(std::vector{
        AudioWave{UUID::random(), "Kick.wav", makeTake(1, AudioWave::rate, {AudioWave::track}, {counting(2)})}}));
    waveWithoutTake[0].erase("take");
    EXPECT_EQ(WaveFiles::decodeAudioWaves(waveWithoutTake.dump()), std::nullopt);
}

// The byte 0xff never occurs in UTF-8, and the JSON library by default throws when it writes such
// text. One bad character in a name must not keep the list from being saved, so it becomes U+FFFD,
// the three bytes ef bf bd.
TEST(WaveFiles, WritesANameThatIsNoUTF8WithReplacementCharacters) {
    const AudioWave wave{UUID::random(), "Kick \xff.wav", makeTake(1, AudioWave::rate, {AudioWave::track}, {counting(2)})};
    const std::optional<std::vector<AudioWave>> read = WaveFiles::decodeAudioWaves(WaveFiles::encode(std::vector{wave}));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ(read->front().name, "Kick \xef\xbf\xbd.wav");
    // The name has changed, so the waves as a whole are no longer equal and the take is compared
    // on its own.
    EXPECT_EQ(read->front().take, wave.take);
}

}  // namespace
}  // namespace tickwell
