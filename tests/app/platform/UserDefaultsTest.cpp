#include <gtest/gtest.h>

#include <QBuffer>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "TempDir.hpp"
#include "platform/JsonSettingsFormat.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell {
namespace {

using Value = UserDefaults::Value;

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Every kind of the store, including the ones that look alike in JSON.
const std::vector<std::pair<std::string, Value>>& samples() {
    static const std::vector<std::pair<std::string, Value>> values{
        {"deviceUID", std::string("system")},
        {"offsetText", std::string("")},
        {"lv1ConsoleName", std::string("LV1 Pöördlava \"A\"")},
        {"channel", std::int64_t{3}},
        {"big", std::int64_t{-9'007'199'254'740'993}},  // not exact as a double
        {"ltcLevel", -18.0},
        {"wholeReal", 3.0},
        {"fraction", 0.1},
        {"offsetNegative", true},
        {"followLV1Order", false},
        {"faderNames", UserDefaults::Dictionary{{"0/3", "Kick"}, {"1/0", "Vox"}}},
        {"lv1Nicknames", UserDefaults::Dictionary{}},
        {"blob", UserDefaults::Data{0, 1, 2, 255}},
    };
    return values;
}

TEST(UserDefaults, KeepsEveryValueWithItsKindAcrossAReopen) {
    testkit::TempDir dir;
    {
        UserDefaults store(dir / "settings.json");
        for (const auto& [key, value] : samples()) store.set(key, value);
        store.setJSON("sceneNames", nlohmann::json{{"1", "Intro"}, {"2", "Finale"}});
    }
    // A copy under another name is read from disk, not from anything the first store kept.
    std::filesystem::copy_file(dir / "settings.json", dir / "copy.json");
    UserDefaults reopened(dir / "copy.json");
    for (const auto& [key, value] : samples()) EXPECT_EQ(reopened.object(key), value) << key;
    EXPECT_EQ(reopened.json("sceneNames"), (nlohmann::json{{"1", "Intro"}, {"2", "Finale"}}));
}

TEST(UserDefaults, WritesEachKindInAFormThatSaysIt) {
    testkit::TempDir dir;
    UserDefaults store(dir / "settings.json");
    store.set("channel", std::int64_t{3});
    store.set("wholeReal", 3.0);
    store.set("language", std::string("et"));
    store.set("offsetNegative", true);
    store.set("faderNames", UserDefaults::Dictionary{{"0/3", "Kick"}});
    store.setJSON("sceneNames", nlohmann::json{{"1", "Intro"}});

    const std::string text = fileText(dir / "settings.json");
    EXPECT_NE(text.find("\"wholeReal\": 3.0"), std::string::npos) << text;
    const nlohmann::json file = nlohmann::json::parse(text);
    EXPECT_TRUE(file["channel"].is_number_integer());
    EXPECT_TRUE(file["wholeReal"].is_number_float());
    EXPECT_EQ(file["language"], "et");
    EXPECT_EQ(file["offsetNegative"], true);
    EXPECT_EQ(file["faderNames"], (nlohmann::json{{"dictionary", {{"0/3", "Kick"}}}}));
    EXPECT_EQ(file["sceneNames"], (nlohmann::json{{"data", "eyIxIjoiSW50cm8ifQ=="}}));  // {"1":"Intro"}
}

TEST(UserDefaults, ReadsAValueOfAnotherKindAsMissing) {
    testkit::TempDir dir;
    UserDefaults store(dir / "settings.json");
    store.set("text", std::string("25"));
    store.set("integer", std::int64_t{25});
    store.set("real", 25.5);
    store.set("flag", true);
    store.set("data", UserDefaults::Data{'n', 'o', 't', ' ', 'j', 's', 'o', 'n'});

    EXPECT_EQ(store.integer("text"), std::nullopt);
    EXPECT_EQ(store.number("text"), std::nullopt);
    EXPECT_EQ(store.text("integer"), std::nullopt);
    EXPECT_EQ(store.real("integer"), std::nullopt);
    EXPECT_EQ(store.integer("real"), std::nullopt);
    EXPECT_EQ(store.flag("integer"), std::nullopt);
    EXPECT_EQ(store.integer("flag"), std::nullopt);
    EXPECT_EQ(store.dictionary("text"), std::nullopt);
    EXPECT_EQ(store.json("text"), std::nullopt);
    EXPECT_EQ(store.json("data"), std::nullopt);  // data, but no JSON document
    EXPECT_EQ(store.text("absent"), std::nullopt);
    EXPECT_EQ(store.number("integer"), 25.0);
    EXPECT_EQ(store.number("real"), 25.5);
}

TEST(UserDefaults, RemovesAKeyForGood) {
    testkit::TempDir dir;
    {
        UserDefaults store(dir / "settings.json");
        store.set("outputRate", std::string("25"));
        store.set("channel", std::int64_t{1});
        store.remove("outputRate");
        EXPECT_EQ(store.object("outputRate"), std::nullopt);
    }
    UserDefaults reopened(dir / "settings.json");
    EXPECT_EQ(reopened.object("outputRate"), std::nullopt);
    EXPECT_EQ(reopened.integer("channel"), 1);
}

TEST(UserDefaults, AnUpdateSetsAndRemovesItsKeysAndReachesTheFile) {
    testkit::TempDir dir;
    UserDefaults store(dir / "settings.json");
    store.set("ltcDevice", std::string("playback"));
    store.update({{"ltcDevice", std::nullopt}, {"channel", Value(std::int64_t{2})}, {"ltcLevel", Value(-6.5)}});
    const nlohmann::json file = nlohmann::json::parse(fileText(dir / "settings.json"));
    EXPECT_FALSE(file.contains("ltcDevice"));
    EXPECT_TRUE(file.contains("channel"));
    EXPECT_TRUE(file.contains("ltcLevel"));
    EXPECT_EQ(store.integer("channel"), 2);
    EXPECT_EQ(store.real("ltcLevel"), -6.5);
}

TEST(UserDefaults, CreatesItsFolderOnTheFirstWrite) {
    testkit::TempDir dir;
    const auto file = dir / "config/TallowbrookTickwell/settings.json";
    UserDefaults store(file);
    EXPECT_FALSE(std::filesystem::exists(file));
    store.set("language", std::string("en"));
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(UserDefaults, KeepsAValueOfNoKnownFormAsItWasButReadsItAsMissing) {
    testkit::TempDir dir;
    writeFile(dir / "settings.json",
              R"({"future": [1, {"x": null}], "odd": {"dictionary": {"a": 1}}, "huge": 18446744073709551615, "channel": 2})");
    {
        UserDefaults store(dir / "settings.json");
        EXPECT_EQ(store.object("future"), std::nullopt);
        EXPECT_EQ(store.object("odd"), std::nullopt);
        EXPECT_EQ(store.object("huge"), std::nullopt);
        EXPECT_EQ(store.integer("channel"), 2);
        store.set("channel", std::int64_t{4});
    }
    const nlohmann::json file = nlohmann::json::parse(fileText(dir / "settings.json"));
    EXPECT_EQ(file["future"], nlohmann::json::parse(R"([1, {"x": null}])"));
    EXPECT_EQ(file["odd"], nlohmann::json::parse(R"({"dictionary": {"a": 1}})"));
    EXPECT_EQ(file["huge"], nlohmann::json(18446744073709551615ull));
    EXPECT_EQ(file["channel"], 4);
}

TEST(UserDefaults, SetsAnUnreadableFileAsideInsteadOfOverwritingIt) {
    testkit::TempDir dir;
    const std::string damaged = "{\"channel\": 2, \"deviceUID\": ";
    writeFile(dir / "settings.json", damaged);

    UserDefaults store(dir / "settings.json");
    EXPECT_EQ(store.object("channel"), std::nullopt);
    store.set("channel", std::int64_t{5});

    EXPECT_EQ(fileText(dir / "settings.json.unreadable"), damaged);
    UserDefaults reopened(dir / "settings.json");
    EXPECT_EQ(reopened.integer("channel"), 5);
}

TEST(JsonSettingsFormat, RefusesADocumentThatIsNoObject) {
    for (const char* text : {"[]", "\"text\"", "{\"a\": 1", "nonsense"}) {
        QByteArray bytes(text);
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        QSettings::SettingsMap map;
        EXPECT_FALSE(JsonSettingsFormat::read(buffer, map)) << text;
    }
}

}  // namespace
}  // namespace tickwell
