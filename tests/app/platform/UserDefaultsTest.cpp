/*
 * Follows settings from memory to a JSON file and back, including what happens when the file is
 * damaged, replaced, nested too deep or cannot be written. A change takes effect in memory at once
 * and reaches the disk later, so a test calls `flush()` or lets the store go out of scope before
 * it looks at the file. A second store on the same file or on a copy shows what was really
 * written. Damaged content is expected beside the settings under a name with "unreadable", never
 * lost. Tests about messages catch Qt's log while the store works.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <mutex>
#include <sstream>

#include "Eventually.hpp"
#include "SmallFileSystem.hpp"
#include "TempDir.hpp"
#include "platform/AtomicFile.hpp"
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

// Replaces what the file held. The stream is a temporary, so it is closed and the text is in the
// file when the function returns.
void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Every kind of the store, including the ones that look alike in JSON.
const std::vector<std::pair<std::string, Value>>& samples() {
    // Integer 3 and real 3.0 differ only by kind, and the empty dictionary and the empty text
    // stand for values that are present but hold nothing. The big integer is -(2^53 + 1): passed
    // through a double it would come back as -9007199254740992.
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
        // Nothing is flushed here: the end of this scope has to bring the values to the file
        // before it is copied.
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
    store.flush();

    const std::string text = fileText(dir / "settings.json");
    // Looks at the raw text because the ".0" is what keeps a whole real from coming back as an
    // integer.
    EXPECT_NE(text.find("\"wholeReal\": 3.0"), std::string::npos) << text;
    const nlohmann::json file = nlohmann::json::parse(text);
    // The library compares 3 and 3.0 as equal, so the checks ask for the number's type and not its
    // value.
    EXPECT_TRUE(file["channel"].is_number_integer());
    EXPECT_TRUE(file["wholeReal"].is_number_float());
    EXPECT_EQ(file["language"], "et");
    EXPECT_EQ(file["offsetNegative"], true);
    // A dictionary and a stored JSON document can both be maps of strings, so each is wrapped in
    // an object whose one key names the kind. The document is kept as base64 of its compact text.
    EXPECT_EQ(file["faderNames"], (nlohmann::json{{"dictionary", {{"0/3", "Kick"}}}}));
    EXPECT_EQ(file["sceneNames"], (nlohmann::json{{"data", "eyIxIjoiSW50cm8ifQ=="}}));  // {"1":"Intro"}
}

// Nothing is converted between kinds: the text "25" is no integer and the integer 25 is no flag.
// The one getter that takes two kinds is `number`, which gives 25.0 for the integer and 25.5 for
// the real, while `real` refuses the integer.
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
    // The first store is gone by now, so this reads the file: the removal must have been written,
    // not just made in memory.
    UserDefaults reopened(dir / "settings.json");
    EXPECT_EQ(reopened.object("outputRate"), std::nullopt);
    EXPECT_EQ(reopened.integer("channel"), 1);
}

TEST(UserDefaults, AnUpdateSetsAndRemovesItsKeysAndReachesTheFile) {
    testkit::TempDir dir;
    UserDefaults store(dir / "settings.json");
    store.set("ltcDevice", std::string("playback"));
    // One call carries both kinds of change: an empty optional removes its key, a value sets it.
    // "ltcDevice" was set just before, so its absence from the file comes from this update.
    store.update({{"ltcDevice", std::nullopt}, {"channel", Value(std::int64_t{2})}, {"ltcLevel", Value(-6.5)}});
    store.flush();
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
    // Opening a store on a path that does not exist creates neither the folder nor the file; the
    // first change does.
    EXPECT_FALSE(std::filesystem::exists(file));
    store.set("language", std::string("en"));
    store.flush();
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(UserDefaults, KeepsAValueOfNoKnownFormAsItWasButReadsItAsMissing) {
    testkit::TempDir dir;
    // Three values that fit no kind: an array, a "dictionary" whose member is a number and not a
    // string, and 2^64 - 1, which is above the largest signed 64-bit integer, 2^63 - 1. "channel"
    // is an ordinary integer among them.
    writeFile(dir / "settings.json",
              R"({"future": [1, {"x": null}], "odd": {"dictionary": {"a": 1}}, "huge": 18446744073709551615, "channel": 2})");
    {
        UserDefaults store(dir / "settings.json");
        EXPECT_EQ(store.object("future"), std::nullopt);
        EXPECT_EQ(store.object("odd"), std::nullopt);
        EXPECT_EQ(store.object("huge"), std::nullopt);
        EXPECT_EQ(store.integer("channel"), 2);
        // The change makes the store write the file again. Without it the three odd values would
        // survive simply because nobody touched the file.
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
    // Ends where the value of "deviceUID" should begin. "channel" is complete in the text, yet it
    // reads as missing below: nothing is salvaged from a file that does not parse as a whole.
    const std::string damaged = "{\"channel\": 2, \"deviceUID\": ";
    writeFile(dir / "settings.json", damaged);

    UserDefaults store(dir / "settings.json");
    EXPECT_EQ(store.object("channel"), std::nullopt);
    store.set("channel", std::int64_t{5});
    store.flush();

    // The copy has to match byte for byte, so that a person can still recover settings from it by
    // hand.
    EXPECT_EQ(fileText(dir / "settings.json.unreadable"), damaged);
    UserDefaults reopened(dir / "settings.json");
    EXPECT_EQ(reopened.integer("channel"), 5);
}

TEST(UserDefaults, SetsAFileNestedTooDeepAsideAndStartsEmpty) {
    testkit::TempDir dir;
    // 3.5 MB of nested arrays under one key: reading it recursively overflows the stack.
    const std::string deep = R"({"channel": 2, "sceneCues": )" + std::string(1'750'000, '[') + std::string(1'750'000, ']') + "}";
    writeFile(dir / "settings.json", deep);

    UserDefaults store(dir / "settings.json");
    EXPECT_EQ(store.object("channel"), std::nullopt);
    EXPECT_EQ(fileText(dir / "settings.json.unreadable"), deep);
    // The file was moved, not copied: until a value is set, no settings file exists under the
    // usual name.
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));
}

TEST(UserDefaults, ReadsAStoredDocumentNestedTooDeepAsMissing) {
    testkit::TempDir dir;
    UserDefaults store(dir / "settings.json");
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    // Stored as data, the document is one base64 string in the settings file, so its 100,000
    // levels do not make the file itself deep. The limit is met when `json` parses the bytes;
    // `data` still hands them out.
    store.set("sceneCues", UserDefaults::Data(deep.begin(), deep.end()));
    EXPECT_EQ(store.json("sceneCues"), std::nullopt);
    EXPECT_TRUE(store.data("sceneCues"));
}

// The lines the store writes to the log while it lives.
class LogLines {
public:
    LogLines() {
        lines().clear();
        // Qt takes a plain function pointer here, so the lambda can capture nothing and has to
        // reach the lines through a static function. That is why the list is shared by all objects
        // of this class and cleared for each new one.
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            lines().push_back(text.toStdString());
        });
    }
    // Puts back the handler that was there before, so later tests log as usual.
    ~LogLines() { qInstallMessageHandler(previous_); }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> logged;
        return logged;
    }
    bool any(std::string_view words) const {
        return std::ranges::any_of(lines(), [&](const std::string& line) { return line.find(words) != std::string::npos; });
    }

private:
    QtMessageHandler previous_;
};

TEST(UserDefaults, AFileDamagedWhileRunningIsKeptAsideAndTheWholeStateWritten) {
    testkit::TempDir dir;
    const auto file = dir / "settings.json";
    UserDefaults store(file);
    store.set("deviceUID", std::string("system"));
    store.setJSON("sceneCues", nlohmann::json::array({1, 2, 3}));
    store.set("lv1Interface", std::string("eth0"));
    // Brings the whole state to disk first, so that the text cut below is a complete document and
    // no write is pending when the file is changed.
    store.flush();
    // Another program cuts the file in half.
    const std::string whole = fileText(file);
    // An object cut in half has lost its closing brace, so it cannot parse.
    const std::string damaged = whole.substr(0, whole.size() / 2);
    writeFile(file, damaged);

    // Installed after the first flush, so it catches just the lines that the damage causes.
    LogLines log;
    store.set("channel", std::int64_t{2});
    store.flush();

    EXPECT_EQ(fileText(dir / "settings.json.unreadable"), damaged);
    // The first three values were set before the damage and lie whole in no file by then, so they
    // can come only from the first store's memory.
    UserDefaults reopened(file);
    EXPECT_EQ(reopened.text("deviceUID"), "system");
    EXPECT_EQ(reopened.json("sceneCues"), nlohmann::json::array({1, 2, 3}));
    EXPECT_EQ(reopened.text("lv1Interface"), "eth0");
    EXPECT_EQ(reopened.integer("channel"), 2);
    EXPECT_FALSE(log.any("could not be written"));
    EXPECT_TRUE(log.any("settings.json.unreadable"));
    // Putting the damaged file aside counts as part of a write that succeeded, not as a write
    // error.
    EXPECT_EQ(store.writeError(), std::error_code{});
}

TEST(UserDefaults, AFileReplacedWholeByAnotherProgramIsOverwrittenWithTheStateHeld) {
    testkit::TempDir dir;
    const auto file = dir / "settings.json";
    UserDefaults store(file);
    store.set("deviceUID", std::string("system"));
    store.flush();
    // This text is a valid object, so unlike a damaged file it is not kept aside. The store does
    // not merge it either: the values it holds in memory go over it.
    writeFile(file, R"({"language": "et"})");
    store.set("channel", std::int64_t{2});
    store.flush();
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.unreadable"));
    UserDefaults reopened(file);
    EXPECT_EQ(reopened.text("deviceUID"), "system");
    EXPECT_EQ(reopened.integer("channel"), 2);
}

TEST(UserDefaults, KeepsAStoredValueThatDoesNotDecodeBesideTheFileAndSaysSo) {
    testkit::TempDir dir;
    UserDefaults store(dir / "settings.json");
    // JSON cut off in the middle, as a caller would find it when the bytes do not decode. The
    // store itself holds it as good data, so the caller has to ask for it to be kept.
    const std::string points = R"([{"id": "A", "level": )";
    store.set("faderPoints", UserDefaults::Data(points.begin(), points.end()));
    store.set("offsetText", std::string("01:00"));

    LogLines log;
    EXPECT_EQ(store.keepUnreadable("faderPoints"), dir / "settings.json.faderPoints.unreadable");
    // A second call for the same key takes the next free name, so an earlier copy is never
    // overwritten.
    EXPECT_EQ(store.keepUnreadable("faderPoints"), dir / "settings.json.faderPoints.unreadable-2");
    EXPECT_EQ(store.keepUnreadable("offsetText"), dir / "settings.json.offsetText.unreadable");
    EXPECT_EQ(store.keepUnreadable("absent"), std::nullopt);
    // Data is kept as its raw bytes. The text value has no such form and is kept as a JSON object
    // with its key, as checked for "offsetText" below.
    EXPECT_EQ(fileText(dir / "settings.json.faderPoints.unreadable"), points);
    EXPECT_EQ(fileText(dir / "settings.json.faderPoints.unreadable-2"), points);
    EXPECT_EQ(nlohmann::json::parse(fileText(dir / "settings.json.offsetText.unreadable")),
              (nlohmann::json{{"offsetText", "01:00"}}));
    EXPECT_TRUE(log.any("\"faderPoints\" could not be read; it was kept as " + (dir / "settings.json.faderPoints.unreadable").string()));
    // Four calls but three lines: the absent key leaves no copy and no message.
    EXPECT_EQ(LogLines::lines().size(), 3u);
}

TEST(UserDefaults, AFullDiskKeepsTheStateWholeAndSaysSoUntilAWriteLands) {
    testkit::SmallFileSystem disk(256 * 1024);
    // The small file system cannot be set up everywhere; the test is then skipped with the reason.
    if (!disk.available()) GTEST_SKIP() << disk.why();
    const auto file = disk / "settings.json";
    UserDefaults store(file);
    store.set("deviceUID", std::string("system"));
    ASSERT_EQ(store.flush(), std::error_code{});
    // Of 256 KB this leaves at most 56 KB. The 100 KB of data set below take 136,536 characters as
    // base64, so the new state cannot fit, while it does once the filler is gone.
    writeFile(disk / "filler", std::string(200 * 1024, 'x'));

    LogLines log;
    store.set("sceneCues", UserDefaults::Data(100 * 1024, 'c'));
    store.set("channel", std::int64_t{3});
    EXPECT_EQ(store.flush(), std::errc::no_space_on_device);
    EXPECT_EQ(store.writeError(), std::errc::no_space_on_device);
    // Tries again with the disk still full: the same error comes back, and the log count below
    // shows that the repeated failure adds no line.
    EXPECT_EQ(store.writeAgain(), std::errc::no_space_on_device);
    EXPECT_EQ(store.integer("channel"), 3);
    EXPECT_TRUE(log.any("could not be written"));
    EXPECT_EQ(std::ranges::count_if(LogLines::lines(), [](const std::string& line) { return line.find("could not be written") != std::string::npos; }), 1)
        << "one line when writes start failing, not one a write";
    {
        UserDefaults onDisk(file);  // the last whole state, with no temporary file beside it
        EXPECT_EQ(onDisk.text("deviceUID"), "system");
        // "channel" was set after the disk filled up. Finding it on disk would mean that part of
        // the failed state had replaced the old file.
        EXPECT_EQ(onDisk.integer("channel"), std::nullopt);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(disk.path())) names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "settings.json"}));

    std::filesystem::remove(disk / "filler");
    // No value is set in between: the state still held in memory is what gets written, and success
    // clears the stored error.
    EXPECT_EQ(store.writeAgain(), std::error_code{});
    EXPECT_EQ(store.writeError(), std::error_code{});
    UserDefaults onDisk(file);
    EXPECT_EQ(onDisk.integer("channel"), 3);
    EXPECT_EQ(onDisk.data("sceneCues"), UserDefaults::Data(100 * 1024, 'c'));
}

// A write that the disk holds up (a slow or busy disk) stands for one under way while the state
// changes on: whoever sets a value goes on at once, the changes meanwhile are written once, the
// newest state last, and the file is a whole state at every moment.
TEST(UserDefaults, NoChangeWaitsForTheDiskAndABurstIsWrittenOnceNewestLast) {
    testkit::TempDir dir;
    const auto file = dir / "settings.json";
    // The test holds this lock to stop the disk write. The lock and the counters are declared
    // before the store, because its write function refers to them for as long as the store lives.
    std::mutex gate;
    std::unique_lock held(gate);
    std::atomic<int> writes = 0;
    std::atomic<bool> writing = false;
    UserDefaults store(file, [&](const std::filesystem::path& path, std::string_view bytes) {
        // Set before waiting at the gate, so the test can see a write that has begun. The count
        // goes up after the gate and covers the writes that were let through.
        writing = true;
        const std::lock_guard wait(gate);
        ++writes;
        return AtomicFile::write(path, bytes);
    });
    store.set("offsetText", std::string("00:00:00:00"));
    // The first write must be under way before the burst starts, or its value could be merged into
    // the burst and one write would be enough for everything.
    ASSERT_TRUE(testkit::eventually([&] { return writing.load(); }));
    const auto started = std::chrono::steady_clock::now();
    // The last round gives 200 % 30 = 20, which is the "00:00:00:20" expected on disk. Other
    // rounds give numbers up to 29, so the largest value is not the newest.
    for (int i = 1; i <= 200; ++i) store.set("offsetText", std::string("00:00:00:") + std::to_string(i % 30));
    store.set("channel", std::int64_t{7});
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << "a change waited for the disk";
    EXPECT_EQ(store.integer("channel"), 7) << "a change takes effect in memory at once";
    // The held write has not reached `AtomicFile::write` yet, so there is no file.
    EXPECT_FALSE(std::filesystem::exists(file));
    held.unlock();
    EXPECT_EQ(store.flush(), std::error_code{});
    // The burst is 201 changes, 200 texts and the channel, and they end up in one write.
    EXPECT_EQ(writes.load(), 2) << "the held write and one for the whole burst";
    UserDefaults onDisk(file);
    EXPECT_EQ(onDisk.text("offsetText"), "00:00:00:20");
    EXPECT_EQ(onDisk.integer("channel"), 7);
}

TEST(JsonSettingsFormat, RefusesADocumentThatIsNoObject) {
    // The first two are valid JSON but no objects, the third is an object cut off, and the last is
    // no JSON at all. All four are refused alike.
    for (const char* text : {"[]", "\"text\"", "{\"a\": 1", "nonsense"}) {
        QByteArray bytes(text);
        // The buffer reads from `bytes` without owning it, so the array has to outlive it.
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        QVariantMap map;
        EXPECT_FALSE(JsonSettingsFormat::read(buffer, map)) << text;
    }
}

}  // namespace
}  // namespace tickwell
