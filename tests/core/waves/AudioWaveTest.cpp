/*
 * Checks when a wave counts as sane and how it travels through JSON. The helper builds a valid
 * wave, and the cases change one thing at a time, so a refusal can be traced to that change. The
 * JSON tests also cover the optional lane, which may be missing or null but not malformed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TakeFixtures.hpp"
#include "waves/AudioWave.hpp"

namespace tickwell {
namespace {

using namespace testkit;
using nlohmann::json;

// Gives every track the same 500 bytes, so tracks and data agree in number even for two tracks or
// none. The data is sized before `tracks` is moved from. Each call draws a new id, so two waves
// are not interchangeable.
AudioWave wave(std::string name, std::vector<FaderTrack> tracks = {AudioWave::track}) {
    std::vector<Bytes> data(tracks.size(), counting(500));
    return AudioWave{UUID::random(), std::move(name), makeTake(3600, AudioWave::rate, std::move(tracks), data)};
}

TEST(AudioWave, KeysItsLevelsAsChannelOneAtFiftyColumnsPerSecond) {
    EXPECT_EQ(AudioWave::track, (FaderTrack{0, 0, std::nullopt}));
    EXPECT_EQ(AudioWave::rate, 50);
    EXPECT_FALSE(wave("05 Vox.wav").lane);
}

TEST(AudioWave, IsSaneWithOneTrackAndANameOfFewerThan500Characters) {
    // Cutting this to 996 bytes below leaves 498 characters; "e" with its combining accent makes
    // 499 characters but 500 code points, so counting code points would fail that row.
    std::string longest;
    for (int i = 0; i < 499; ++i) longest += "é";  // two bytes, one character
    const struct {
        const char* what;
        AudioWave wave;
        bool sane;
    } rows[] = {
        {"a plain wave", wave("05 Vox.wav"), true},
        {"499 characters of 998 bytes", wave(longest), true},
        {"500 characters", wave(longest + "a"), false},
        {"499 characters with combining marks", wave(longest.substr(0, 996) + "e\u0301"), true},
        {"two tracks", wave("Vox.wav", {AudioWave::track, ch2}), false},
        {"no track", wave("Vox.wav", {}), false},
        {"a take that is not sane", [] {
             AudioWave w = wave("Vox.wav");
             // 86400 s is 24:00:00, one second past the last full second of a day.
             w.take.start = 86400;
             return w;
         }(), false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.wave.isSane(), row.sane) << row.what;
    }
}

TEST(AudioWaveJson, WritesTheLaneOnlyWhenThereIsOneAndReadsItBack) {
    AudioWave plain = wave("Kick In.wav");
    const json written = plain;
    EXPECT_FALSE(written.contains("lane"));
    EXPECT_EQ(written["id"], plain.id.text());
    EXPECT_EQ(written["name"], "Kick In.wav");
    EXPECT_EQ(written["take"], json(plain.take));
    // Going through dump and parse tests the text form, not just the value in memory.
    EXPECT_EQ(json::parse(written.dump()).get<AudioWave>(), plain);

    AudioWave laned = plain;
    laned.lane = ch2Pan;
    const json withLane = laned;
    EXPECT_EQ(withLane["lane"], json(ch2Pan));
    EXPECT_EQ(json::parse(withLane.dump()).get<AudioWave>(), laned);
    EXPECT_NE(laned, plain);
}

TEST(AudioWaveJson, ReadsAMissingOrNullLaneAsNoneAndRefusesMissingRequiredKeys) {
    json stored = wave("Vox.wav");
    stored["lane"] = nullptr;
    // An unknown key is ignored. The cases below start from this readable object, so what they
    // throw comes from their own change.
    stored["extra"] = 1;
    EXPECT_FALSE(stored.get<AudioWave>().lane);

    for (const char* key : {"id", "name", "take"}) {
        json missing = stored;
        missing.erase(key);
        EXPECT_THROW(missing.get<AudioWave>(), json::exception) << key;
    }
    json badName = stored;
    badName["name"] = 5;
    EXPECT_THROW(badName.get<AudioWave>(), json::exception);
    json badLane = stored;
    // A lane that is present has to be complete; only null or a missing key reads as none.
    badLane["lane"] = json{{"idx", 1}};
    EXPECT_THROW(badLane.get<AudioWave>(), json::exception);
}

}  // namespace
}  // namespace tickwell
