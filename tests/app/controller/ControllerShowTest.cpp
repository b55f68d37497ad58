/*
 * Exercises how a Controller reads show files, keeps its list of known shows and picks up the last
 * show at a start. The start-up tests put "showPath" into the store before calling started(),
 * because the start is what reads it. Results are then read from the show state, from showFiles(),
 * or from the settings through reopened().
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ControllerFixture.hpp"

namespace tickwell {
namespace {

class ControllerShow : public testkit::ControllerFixture {
protected:
    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file, so a caller can read the path at once.
    std::filesystem::path writeShow(const std::string& name, const ShowFile& show) {
        const std::filesystem::path path = dir / name;
        std::ofstream(path) << show.encode();
        return path;
    }
    // The cue gets a new random ID on each call, so tests that compare shows keep the one they
    // wrote instead of building a second.
    static ShowFile namedShow(const std::string& sessionID) {
        ShowFile show;
        show.offsetText = "00:00:00:00";
        show.sceneNames = {{1, "Intro"}};
        show.lv1SessionID = sessionID;
        show.cues = {SceneCue(UUID::random(), {1, 0, 0, 0}, 1, "from the file")};
        return show;
    }
    std::vector<std::string> knownPaths(Controller& c) {
        std::vector<std::string> paths;
        for (const KnownShow& known : c.showFiles().loadKnownShows()) paths.push_back(known.path);
        return paths;
    }
};

TEST_F(ControllerShow, ReadsAShowFileAndNothingFromWhatIsNoShow) {
    const ShowFile show = namedShow("S-1");
    EXPECT_EQ(ShowFiles::readShow(writeShow("Gala.tbtickwell", show)), show);
    // The extension is a show's, so the refusal has to come from the content.
    std::ofstream(dir / "notes.tbtickwell") << "not a show";
    EXPECT_FALSE(ShowFiles::readShow(dir / "notes.tbtickwell"));
    EXPECT_FALSE(ShowFiles::readShow(dir / "missing.tbtickwell"));
}

TEST_F(ControllerShow, RememberingPutsTheShowFirstOnceAndNotInDemonstrationMode) {
    Controller& c = started();
    c.showFiles().rememberShow(dir / "a.tbtickwell", namedShow("A"));
    c.showFiles().rememberShow(dir / "b.tbtickwell", namedShow("B"));
    // Remembering a path again moves its entry from second place to first and replaces its session
    // ID, giving a, b and not a, b, a.
    c.showFiles().rememberShow(dir / "a.tbtickwell", namedShow("A2"));
    EXPECT_EQ(knownPaths(c), (std::vector<std::string>{dir / "a.tbtickwell", dir / "b.tbtickwell"}));
    EXPECT_EQ(c.showFiles().loadKnownShows().front().sessionID, "A2");

    Controller& demo = started(true);
    demo.showFiles().rememberShow(dir / "c.tbtickwell", namedShow("C"));
    // The two are a and b from the start before; c would make three.
    EXPECT_EQ(knownPaths(demo).size(), 2u) << "a demonstration remembered a show";
    demo.showFiles().saveKnownShows({});
    EXPECT_TRUE(knownPaths(demo).empty()) << "dropping shows is stored in every mode";
}

TEST_F(ControllerShow, KnownShowsKeepTheFirst200AndReadNothingFromUnreadableData) {
    Controller& c = started();
    std::vector<KnownShow> shows;
    // The paths need not exist. Of entries 0 to 249, 0 to 199 are kept and the last 50 dropped.
    for (int i = 0; i < 250; ++i) shows.push_back({"/shows/" + std::to_string(i) + ".tbtickwell", std::nullopt, {}});
    c.showFiles().saveKnownShows(shows);
    EXPECT_EQ(started().showFiles().loadKnownShows(), std::vector<KnownShow>(shows.begin(), shows.begin() + 200));
    store.set("knownShows", std::string("not data"));
    EXPECT_TRUE(started().showFiles().loadKnownShows().empty());
}

TEST_F(ControllerShow, StartUpRemembersTheLastShowWithoutApplyingIt) {
    const ShowFile show = namedShow("S-9");
    const std::filesystem::path path = writeShow("Gala.tbtickwell", show);
    store.set("showPath", path.string());
    Controller& c = started();
    EXPECT_EQ(c.showState().showURL, path);
    EXPECT_EQ(c.showFiles().savedShow(), show);
    // The file's cue is available through savedShow() only; the table stays as the store had it,
    // here empty.
    EXPECT_TRUE(c.scenes().sceneTableState().cues.empty()) << "the show's table was applied";
    EXPECT_EQ(knownPaths(c), std::vector<std::string>{path.string()});
}

TEST_F(ControllerShow, AMissingLastShowIsNeitherOpenedNorForgotten) {
    store.set("showPath", (dir / "gone.tbtickwell").string());
    Controller& c = started();
    EXPECT_FALSE(c.showState().showURL);
    EXPECT_FALSE(c.showFiles().savedShow());
    // The path stays stored, so a start with the file back in place can still find it.
    EXPECT_EQ(reopened()->text("showPath"), (dir / "gone.tbtickwell").string());
}

TEST_F(ControllerShow, DemonstrationModeDoesNotLookAtTheLastShow) {
    // The file exists and is readable, so only the demonstration flag can keep it from being
    // opened.
    store.set("showPath", writeShow("Gala.tbtickwell", namedShow("S-9")).string());
    Controller& c = started(true);
    EXPECT_FALSE(c.showState().showURL);
    EXPECT_FALSE(c.showFiles().savedShow());
}

}  // namespace
}  // namespace tickwell
