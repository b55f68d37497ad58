#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Fifo.hpp"
#include "ProgramPicture.hpp"
#include "TempDir.hpp"
#include "TestApplication.hpp"
#include "views/common/Palette.hpp"

namespace tickwell {
namespace {

// Runs the real program offscreen in demonstration mode, as a script that takes a picture of the
// window does, with settings of its own and no JACK server.
struct ProgramSnapshot : ::testing::Test {
    testkit::TestApplication<> app;
    testkit::TempDir dir;

    using Run = testkit::ProgramPicture;

    Run run(const std::map<std::string, std::string>& switches, const std::string& picture = "window.png", bool demo = true) {
        const std::filesystem::path path = picture.starts_with('/') ? std::filesystem::path(picture) : dir / picture;
        return testkit::takeProgramPicture(QStringLiteral(TICKWELL_PROGRAM), dir.path(), switches, path, demo);
    }
};

TEST_F(ProgramSnapshot, WritesThePictureOfEachTabAtTheSizeOfTBWindow) {
    std::map<std::string, QImage> pictures;
    for (const char* tab : {"", "scenes", "outputs", "ltc", "setup", "faders"}) {
        const Run shot = run({{"TB_TAB", tab}, {"TB_WINDOW", "1200x800"}}, std::string("tab-") + tab + ".png");
        EXPECT_EQ(shot.status, 0) << tab;
        ASSERT_FALSE(shot.picture.isNull()) << tab;
        EXPECT_EQ(shot.picture.size(), QSize(1200, 800)) << tab;
        // Under the page, in the bottom padding that every tab keeps.
        EXPECT_EQ(shot.picture.pixelColor(600, 795), Palette::bg) << tab;
        EXPECT_EQ(shot.picture.pixelColor(3, 3), Palette::panel) << tab;
        pictures[tab] = shot.picture;
    }
    // Each tab selects its own button, and the setup help none.
    for (const auto& [tab, picture] : pictures) {
        for (const auto& [other, otherPicture] : pictures) {
            if (tab < other) {
                EXPECT_NE(picture, otherPicture) << "'" << tab << "' and '" << other << "'";
            }
        }
    }
}

TEST_F(ProgramSnapshot, WritesTheWindowInEstonianAtItsDefaultSize) {
    const Run english = run({}, "english.png");
    const Run estonian = run({{"TB_LANG", "et"}}, "estonian.png");
    ASSERT_EQ(english.status, 0);
    ASSERT_EQ(estonian.status, 0);
    EXPECT_EQ(english.picture.size(), QSize(980, 700));
    EXPECT_EQ(estonian.picture.size(), QSize(980, 700));
    EXPECT_EQ(estonian.picture.pixelColor(490, 695), Palette::bg);
    EXPECT_NE(english.picture, estonian.picture);
}

TEST_F(ProgramSnapshot, EndsWithStatusOneWhenThePictureCannotBeWritten) {
    const Run shot = run({}, (dir / "no such folder" / "window.png").string());
    EXPECT_EQ(shot.status, 1);
    EXPECT_TRUE(shot.picture.isNull());
}

// Reading a settings file of nested brackets recursively overflowed the stack at every start,
// until the user found and deleted the file.
TEST_F(ProgramSnapshot, StartsWithItsDefaultsOverASettingsFileNestedTooDeepAndKeepsTheFile) {
    const std::filesystem::path settings = dir / "config" / "TallowbrookTickwell" / "settings.json";
    std::filesystem::create_directories(settings.parent_path());
    const std::string deep = R"({"language": "et", "sceneCues": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
    std::ofstream(settings) << deep;
    const Run shot = run({}, "deep.png", false);
    EXPECT_EQ(shot.status, 0);
    EXPECT_FALSE(shot.picture.isNull());
    std::ifstream kept(settings.string() + ".unreadable");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), deep);
}

// A named pipe at the last show's path held the start before the window for good.
TEST_F(ProgramSnapshot, StartsWhenTheLastShowIsANamedPipe) {
    const std::filesystem::path settings = dir / "config" / "TallowbrookTickwell" / "settings.json";
    std::filesystem::create_directories(settings.parent_path());
    const testkit::Fifo fifo(dir / "Gala.tbtickwell");
    ASSERT_TRUE(fifo.made());
    std::ofstream(settings) << nlohmann::json{{"showPath", fifo.path().string()}}.dump();
    const Run shot = run({}, "fifo.png", false);
    EXPECT_EQ(shot.status, 0);
    EXPECT_FALSE(shot.picture.isNull());
}

}  // namespace
}  // namespace tickwell
