/*
 * Checks the compact record kept of a show: its path, its session identifier and its scene names.
 * The record is made from a ShowFile, and lists of such records are turned into JSON text and
 * back. Reading is all or nothing, as one bad entry empties the whole list, while unknown keys are
 * passed over.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "show/KnownShow.hpp"

namespace tickwell {
namespace {

using nlohmann::json;

TEST(KnownShow, NamesAreTheDistinctNonEmptySceneNamesInByteOrder) {
    ShowFile show;
    // "Walk-in" at scenes 2 and 6 must come out once, and the empty name of scene 3 not at all.
    show.sceneNames = {{1, "intro"}, {2, "Walk-in"}, {3, ""},   {4, "Intro"},
                       {5, "Ärkamine"}, {6, "Walk-in"}, {7, "Zed"}};
    show.lv1SessionID = "LV1-SESSION-42";
    const KnownShow known = KnownShow::of("/shows/Tour.tbtickwell", show);
    EXPECT_EQ(known.path, "/shows/Tour.tbtickwell");
    EXPECT_EQ(known.sessionID, "LV1-SESSION-42");
    // Upper case before lower, and a letter beyond ASCII after both.
    EXPECT_EQ(known.names, (std::vector<std::string>{"Intro", "Walk-in", "Zed", "intro", "Ärkamine"}));
    EXPECT_EQ(KnownShow::of("/shows/Empty.tbtickwell", ShowFile{}),
              (KnownShow{"/shows/Empty.tbtickwell", std::nullopt, {}}));
}

TEST(KnownShow, WritesTheSessionOnlyWhenThereIsOne) {
    const std::vector<KnownShow> shows = {{"/a.tbtickwell", "S1", {"Intro"}}, {"/b.tbtickwell", std::nullopt, {}}};
    // Both sides are parsed before comparing, so key order and spacing are free, but a sessionID
    // of null for the second show would fail.
    EXPECT_EQ(json::parse(KnownShow::encodeList(shows)), json::parse(R"([
      {"path": "/a.tbtickwell", "sessionID": "S1", "names": ["Intro"]},
      {"path": "/b.tbtickwell", "names": []}
    ])"));
    EXPECT_EQ(KnownShow::decodeList(KnownShow::encodeList(shows)), shows);
}

TEST(KnownShow, StoringKeepsTheFirst200Shows) {
    std::vector<KnownShow> shows;
    for (int i = 0; i < 250; ++i) shows.push_back({"/shows/" + std::to_string(i) + ".tbtickwell", std::nullopt, {}});
    const std::vector<KnownShow> kept = KnownShow::decodeList(KnownShow::encodeList(shows));
    // Shows 0 to 199 stay and 200 to 249 go, so the cut falls at the end of the list.
    EXPECT_EQ(kept, std::vector<KnownShow>(shows.begin(), shows.begin() + 200));
}

TEST(KnownShow, ReadsAnythingUndecodableAsAnEmptyList) {
    // The fourth text has a sound first entry, which shows that the reader does not keep the good
    // part of a list.
    const char* const cases[] = {
        "",
        "not JSON",
        R"({"path": "/a.tbtickwell", "names": []})",
        R"([{"path": "/a.tbtickwell", "names": []}, {"names": []}])",
        R"([{"path": "/a.tbtickwell", "names": "Intro"}])",
        R"([{"path": "/a.tbtickwell", "names": [1]}])",
        R"([{"path": "/a.tbtickwell", "sessionID": 7, "names": []}])",
    };
    for (const char* bytes : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(KnownShow::decodeList(bytes), std::vector<KnownShow>{});
    }
}

TEST(KnownShow, ReadsANullSessionAsNoneAndIgnoresUnknownKeys) {
    const char* const stored = R"([{"path": "/a.tbtickwell", "sessionID": null, "names": ["A"], "pinned": true}])";
    EXPECT_EQ(KnownShow::decodeList(stored), (std::vector<KnownShow>{{"/a.tbtickwell", std::nullopt, {"A"}}}));
}

}  // namespace
}  // namespace tickwell
