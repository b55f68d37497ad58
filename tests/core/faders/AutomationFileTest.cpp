/*
 * Checks that automation data survives encoding to JSON text and decoding back, and that reading
 * from disk gives the same result. Decoding is lenient about absent parts, which read as empty,
 * but a wrong type or one damaged element makes it return nothing for the whole file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "TempDir.hpp"
#include "faders/AutomationFile.hpp"
#include "faders/FaderPoints.hpp"

namespace tickwell {
namespace {

using nlohmann::json;

constexpr FaderTrack ch1{0, 0, std::nullopt};
constexpr FaderTrack ch2{0, 1, std::nullopt};

// Decoding cleans the points it reads, so these are cleaned beforehand; otherwise a file might not
// equal its own copy. The ids are random, so two calls give files that differ, and a test that
// compares must keep one.
AutomationFile automation() {
    AutomationFile file;
    file.faderPoints = FaderPoints::cleaned({FaderPoint(UUID::random(), {1, 0, 2, 0}, ch1, -10),
                                             FaderPoint(UUID::random(), {1, 0, 1, 0}, ch2, -3)});
    file.muteCues = {MuteCue{UUID::random(), {1, 0, 5, 0}, ch2, true}};
    file.faderSetup.rows = {ch1, ch2};
    file.faderSetup.latch = true;
    return file;
}

TEST(AutomationFile, ReadsBackWhatItWritesUnderTheShowFilesKeys) {
    const AutomationFile file = automation();
    const json written = json::parse(file.encode());
    // Exactly three keys, so a further one would be noticed here.
    EXPECT_EQ(written.size(), 3u);
    EXPECT_EQ(written["faderPoints"].size(), 2u);
    EXPECT_EQ(written["muteCues"].size(), 1u);
    EXPECT_EQ(written["faderSetup"], json(file.faderSetup));
    EXPECT_EQ(AutomationFile::decode(file.encode()), file);
    EXPECT_TRUE(AutomationFile{}.isEmpty());
    EXPECT_FALSE(file.isEmpty());
    EXPECT_EQ(AutomationFile::decode(AutomationFile{}.encode()), AutomationFile{});
}

TEST(AutomationFile, ReadsMissingOrNullKeysAsEmptyAndCleansWhatItReads) {
    EXPECT_EQ(AutomationFile::decode("{}"), AutomationFile{});
    EXPECT_EQ(AutomationFile::decode(R"({"faderPoints": null, "muteCues": null, "faderSetup": null})"), AutomationFile{});
    // Out of order and with a repeated id, as only a hand or an older program writes them.
    const UUID same = UUID::random();
    json points = json::array({json(FaderPoint(same, {1, 0, 9, 0}, ch1, -1)), json(FaderPoint(same, {1, 0, 1, 0}, ch1, -2))});
    const std::optional<AutomationFile> read = AutomationFile::decode(json{{"faderPoints", points}}.dump());
    ASSERT_TRUE(read);
    // The counts are asserted before front and back are used. Both points survive the repeated id:
    // they are sorted by time and end up with different ids.
    ASSERT_EQ(read->faderPoints.size(), 2u);
    EXPECT_EQ(read->faderPoints.front().tc, (Timecode{1, 0, 1, 0}));
    EXPECT_NE(read->faderPoints.front().id, read->faderPoints.back().id);
}

TEST(AutomationFile, RefusesTheWholeFileForAWrongTypeOrADamagedElement) {
    json damagedPoint = json::parse(automation().encode());
    damagedPoint["faderPoints"][1].erase("level");
    json damagedMute = json::parse(automation().encode());
    damagedMute["muteCues"][0]["on"] = "yes";
    // The last text is a valid file broken off after 60 characters, so it is not complete JSON.
    for (const std::string& text : {std::string("[]"), std::string(R"({"faderPoints": 3})"), std::string(R"({"faderSetup": []})"),
                                    damagedPoint.dump(), damagedMute.dump(), automation().encode().substr(0, 60)}) {
        EXPECT_EQ(AutomationFile::decode(text), std::nullopt) << text.substr(0, 60);
    }
}

TEST(AutomationFile, ReadsAFileAndNothingOfAMissingOneOrAStoppedRead) {
    testkit::TempDir folder;
    const std::filesystem::path path = folder / "automation.json";
    const AutomationFile file = automation();
    // The stream is a temporary, closed at the end of this statement, so the data is written out
    // before the read below.
    std::ofstream(path, std::ios::binary) << file.encode();
    EXPECT_EQ(AutomationFile::read(path), file);
    // A callback that returns false stops the read, and the result is nothing instead of a partial
    // file.
    EXPECT_EQ(AutomationFile::read(path, [](std::uint64_t) { return false; }), std::nullopt);
    EXPECT_EQ(AutomationFile::read(folder / "missing.json"), std::nullopt);
}

}  // namespace
}  // namespace tickwell
