/*
 * Checks how EmoReader::read and readSessionScenes take sound, odd, damaged and held session
 * files, made in a temporary folder and mostly by EmoFile::write from SQL. Where a test goes
 * through readBoth(), both readers run and the file and its folder are compared before and after,
 * so reading must leave no trace. The fixture points TMPDIR at a folder of its own, where
 * copiesLeft() finds a temporary copy that a reader left behind. The two readers differ in
 * failing: EmoReader::read throws, while readSessionScenes returns an empty optional.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <thread>

#include "EmoFile.hpp"
#include "FileLease.hpp"
#include "Fifo.hpp"
#include "TempDir.hpp"
#include "console/EmoDatabase.hpp"
#include "console/EmoReader.hpp"

namespace tickwell {

inline void PrintTo(const SceneLevel& level, std::ostream* os) {
    *os << level.track.type << '/' << level.track.idx << ' ' << level.db << " dB";
}

namespace {

namespace EmoFile = testkit::EmoFile;
using testkit::TempDir;

// A session: six usable strips, three strips the program cannot use (index 512, index -1, type
// 7), four scenes of which one has a negative number, Recall Safe flags in both places.
const std::string session = std::string(EmoFile::schema) + R"sql(
insert into object values (1, 0, 0, null), (2, 0, 1, 1), (3, 1, 0, 0), (4, 3, 0, 0), (5, 0, 512, 1), (6, 0, -1, 0),
                          (7, 7, 0, 1), (8, 6, 2, 0), (9, 25, 0, 0);
insert into chainer_params_default_values values (0, 425, -10), (1, 425, -5), (3, 425, 0), (6, 425, -20), (6, 425, -18),
                                                 (25, 426, 3);
insert into chainer_recall_safe_settings values (3, 17, 1), (2, 17, 1), (8, 16, 1), (4, 17, 0), (7, 17, 1), (99, 17, 1);
insert into snapshot values (13, 2, 'Finale'), (10, 0, 'Intro'), (11, 1, null), (12, -1, 'Hidden');
insert into snapshot_chainer_params values
  (10, 1, 425, 12), (10, 2, 425, -200), (10, 3, 425, -7.5), (10, 5, 425, 3), (10, 9, 426, 5),
  (11, 1, 425, -3), (11, 1, 425, -4),
  (13, 1, 425, 9e999), (13, 8, 425, 'loud');
)sql";

// The index counts from 0, so matrix3 has index 2. These are objects 1, 2, 3, 4, 8 and 9 of the
// session above; objects 5, 6 and 7 are the unusable ones.
const FaderTrack ch1{0, 0}, ch2{0, 1}, group1{1, 0}, lr{3, 0}, matrix3{6, 2}, mon1{25, 0};

// What a file and the folder around it look like: nothing may change by reading.
struct FileState {
    std::string bytes;
    // Compared to the nanosecond; the access time is left out, since reading alone may change it.
    timespec modified{};
    std::set<std::string> folder;

    static FileState of(const std::filesystem::path& file) {
        FileState state;
        std::ifstream in(file, std::ios::binary);
        state.bytes.assign(std::istreambuf_iterator<char>(in), {});
        struct stat info {};
        if (stat(file.c_str(), &info) == 0) state.modified = info.st_mtim;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
            state.folder.insert(entry.path().filename());
        }
        return state;
    }
    friend bool operator==(const FileState& a, const FileState& b) {
        return a.bytes == b.bytes && a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec &&
               a.folder == b.folder;
    }
};

class EmoReaderOnSessionFiles : public ::testing::Test {
protected:
    // The temporary copies go to a folder of their own, which must be empty after every read.
    void SetUp() override {
        const char* old = std::getenv("TMPDIR");
        // Copied into a string, since the setenv below may invalidate the pointer from getenv.
        if (old) oldTmp_ = old;
        setenv("TMPDIR", copies_.path().c_str(), 1);
    }
    void TearDown() override {
        if (oldTmp_) {
            setenv("TMPDIR", oldTmp_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

    std::filesystem::path make(const std::string& name, const std::string& sql) {
        const auto path = files_ / name;
        EmoFile::write(path, sql);
        return path;
    }

    bool copiesLeft() const { return !std::filesystem::is_empty(copies_.path()); }

    // Reads with both readers and checks that neither touched the file.
    EmoReader::Result readBoth(const std::filesystem::path& file, std::optional<SceneNames>& names) {
        const FileState before = FileState::of(file);
        EmoReader::Result result;
        // The checks run on the way out of a failure too, before the rethrow, so a test that
        // expects a refusal still sees the exception. names is then left as the caller passed it.
        try {
            result = EmoReader::read(file);
        } catch (...) {
            EXPECT_EQ(FileState::of(file), before);
            EXPECT_FALSE(copiesLeft());
            throw;
        }
        names = readSessionScenes(file);
        EXPECT_EQ(FileState::of(file), before);
        EXPECT_FALSE(copiesLeft());
        return result;
    }

    TempDir files_;
    TempDir copies_;
    std::optional<std::string> oldTmp_;
};

TEST_F(EmoReaderOnSessionFiles, ReadsEveryScenesLevelOfEveryUsableStripInStripOrder) {
    std::optional<SceneNames> names;
    const EmoReader::Result result = readBoth(make("show.emo", session), names);

    // Stored levels, clamped (+12 to +10, -200 to -144, infinity to -144); otherwise the type's
    // default (a later default row wins), or -144 for a type without one; a level stored as
    // text is no level. The later of two rows for one strip and scene wins.
    const std::vector<SceneLevels> expected = {
        {0, "Intro", {{ch1, 10}, {ch2, -144}, {group1, -7.5}, {mon1, -144}, {matrix3, -18}, {lr, 0}}},
        {1, "", {{ch1, -4}, {ch2, -10}, {group1, -5}, {mon1, -144}, {matrix3, -18}, {lr, 0}}},
        {2, "Finale", {{ch1, -144}, {ch2, -10}, {group1, -5}, {mon1, -144}, {matrix3, -18}, {lr, 0}}},
    };
    // mon1 gets -144 although there are rows for it, since they carry parameter 426 and only 425
    // is read as the level. Scenes come sorted by number, not in the inserted order 2, 0, 1, and
    // the scene numbered -1 is left out. Of the Recall Safe settings, only the rows for objects 3
    // and 2 count: 8 has filter 16 rather than 17, 4 is unchecked, 7 is unusable and 99 has no
    // object.
    EXPECT_EQ(result.scenes, expected);
    // Flagged in the object table, in the settings, or both (listed once); never an unusable strip.
    EXPECT_EQ(result.safe, (std::vector<FaderTrack>{ch2, group1}));
}

TEST_F(EmoReaderOnSessionFiles, ReadsSceneNamesByNumberCountedFromOne) {
    std::optional<SceneNames> names;
    readBoth(make("show.emo", session), names);
    // Stored number 0 becomes key 1 here, while SceneLevels keeps the stored number. A null name
    // reads as an empty one, and the number -1 is dropped.
    EXPECT_EQ(names, (SceneNames{{1, "Intro"}, {2, ""}, {3, "Finale"}}));
}

TEST_F(EmoReaderOnSessionFiles, LetsALaterSceneNameWithTheSameNumberWin) {
    const auto file = make("show.emo", std::string(EmoFile::schema) + R"sql(
insert into snapshot values (1, 0, 'First'), (2, 0, 'Second'), (3, 4, 'Fifth');
)sql");
    // Numbers 0, 0 and 4 become keys 1, 1 and 5: the second row replaces the first, and the gap
    // stays.
    EXPECT_EQ(readSessionScenes(file), (SceneNames{{1, "Second"}, {5, "Fifth"}}));
}

TEST_F(EmoReaderOnSessionFiles, ReadsAnOlderSessionWithoutRecallSafeSettingsByItsFlagsAlone) {
    const auto file = make("old.emo", R"sql(
create table object (id integer primary key, obj_type integer, obj_index integer, recall_safe integer);
create table chainer_params_default_values (obj_type integer, param_id integer, param_value real);
create table snapshot (id integer primary key, number integer, name text);
create table snapshot_chainer_params (snapshot_id integer, chainer_id integer, param_id integer, param_value real);
insert into object values (1, 0, 4, 1), (2, 2, 0, 0);
insert into snapshot values (1, 0, 'Only');
insert into snapshot_chainer_params values (1, 2, 425, -6);
)sql");
    std::optional<SceneNames> names;
    const auto result = readBoth(file, names);
    EXPECT_EQ(result.scenes, (std::vector<SceneLevels>{{0, "Only", {{{0, 4}, -144}, {{2, 0}, -6}}}}));
    EXPECT_EQ(result.safe, (std::vector<FaderTrack>{{0, 4}}));
    EXPECT_EQ(names, (SceneNames{{1, "Only"}}));
}

TEST_F(EmoReaderOnSessionFiles, SkipsValuesOfTheWrongTypeInsteadOfMisreadingThem) {
    // Columns without a declared type keep whatever was stored.
    const auto file = make("loose.emo", R"sql(
create table object (id, obj_type, obj_index, recall_safe);
create table chainer_params_default_values (obj_type, param_id, param_value);
create table snapshot (id, number, name);
create table snapshot_chainer_params (snapshot_id, chainer_id, param_id, param_value);
insert into object values (1, 'channel', 0, 0), (2, 0, 2.5, 0), (3, 0, x'05', 0), (4, 0, 4294967301, 0),
                          (5, 0, 3.0, 'yes'), (6, 1.0, 7, 1);
insert into chainer_params_default_values values (0, 425, 'quiet'), (1, 425, x'00');
insert into snapshot values (1, '1', 'Text number'), (2, 0.5, 'Half'), (3, 2.0, x'41ff42'),
                            (4, 3, 'Cut' || char(0) || 'off');
insert into snapshot_chainer_params values (3, 5, 425, -12), (3, 6, 425, null), (4, 6, 425, 4);
)sql");
    // Object 1 has a text type, 2 a fractional index, 3 a blob and 4 an index too large for 32
    // bits. Object 5's 'yes' does not count as a flag. The text and blob defaults are ignored, so
    // both strips fall back to -144 where a scene stores nothing or null. Scenes numbered '1' and
    // 0.5 are dropped, while 2.0 counts as 2.
    std::optional<SceneNames> names;
    const auto result = readBoth(file, names);
    // Only strips 5 (index 3.0) and 6 (type 1.0) are usable; the index 2^32 + 5 is not strip 5.
    const std::vector<SceneLevels> expected = {
        {2, "A\xEF\xBF\xBD" "B", {{{0, 3}, -12}, {{1, 7}, -144}}},
        {3, "Cut", {{{0, 3}, -144}, {{1, 7}, 4}}},
    };
    EXPECT_EQ(result.scenes, expected);
    EXPECT_EQ(result.safe, (std::vector<FaderTrack>{{1, 7}}));
    EXPECT_EQ(names, (SceneNames{{3, "A\xEF\xBF\xBD" "B"}, {4, "Cut"}}));
}

TEST_F(EmoReaderOnSessionFiles, OpensPathsWithCharactersThatMeanSomethingInAURI) {
    std::filesystem::create_directories(files_.path() / "Show #2 100%");
    // Read as a URI as they stand, ? and # would end the path and %41 would turn into A, so a
    // different file would be opened.
    for (const std::string name : {"Show #2 100%/a?b#c%41.emo", "Show #2 100%/B\xC3\xBChne &=;.emo"}) {
        SCOPED_TRACE(name);
        std::optional<SceneNames> names;
        const auto result = readBoth(make(name, session), names);
        EXPECT_EQ(result.scenes.size(), 3u);
        EXPECT_EQ(names, (SceneNames{{1, "Intro"}, {2, ""}, {3, "Finale"}}));
    }
}

TEST(EmoDatabase, PercentEncodesEverythingOutsideAURLPathAndAlwaysQuestionHashAndPercent) {
    // Slashes and characters such as & = ; ~ stay, while a space, ?, #, % and both UTF-8 bytes of
    // the umlaut are encoded. immutable=1 tells SQLite that the file cannot change, so it takes no
    // locks and does not check for changes.
    EXPECT_EQ(EmoDatabase::uri("/tmp/a b?c#d%e/B\xC3\xBChne &=;~.emo"),
              "file:///tmp/a%20b%3Fc%23d%25e/B%C3%BChne%20&=;~.emo?immutable=1");
    const std::string relative = EmoDatabase::uri("show.emo");
    // A relative path is made absolute; the part in between depends on the working directory, so
    // only both ends are checked.
    EXPECT_TRUE(relative.starts_with("file:///")) << relative;
    EXPECT_TRUE(relative.ends_with("/show.emo?immutable=1")) << relative;
}

// What both readers make of a file that is no readable session.
struct BrokenFile {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    // Empty optional when the scene names cannot be read, an empty map when there are simply no
    // scenes.
    std::optional<SceneNames> names;  // what readSessionScenes gives
};

void writeText(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The table is created and filled first and then dropped, so everything else in the session stays
// usable and only its absence can cause the refusal.
std::string withoutTable(const std::string& table) {
    std::string sql = session;
    sql += "drop table " + table + ";";
    return sql;
}

TEST_F(EmoReaderOnSessionFiles, RefusesFilesThatAreNoReadableSession) {
    // EmoReader::read needs the object, default level, scene and scene level tables, at least one
    // scene and one usable strip. readSessionScenes needs the scene table alone, so it still gives
    // names where only strips or levels are missing. The Recall Safe settings table is not among
    // these cases, since older sessions are read without it.
    const BrokenFile files[] = {
        {"not SQLite", [](const auto& p) { writeText(p, "This is a text file, not a session.\n"); }, std::nullopt},
        {"an empty file", [](const auto& p) { writeText(p, ""); }, std::nullopt},
        {"an empty database", [](const auto& p) { EmoFile::write(p, EmoFile::schema); }, SceneNames{}},
        {"objects but no scene",
         [](const auto& p) { EmoFile::write(p, std::string(EmoFile::schema) + "insert into object values (1, 0, 0, 0);"); },
         SceneNames{}},
        {"scenes but no usable strip",
         [](const auto& p) {
             EmoFile::write(p, std::string(EmoFile::schema) +
                                   "insert into object values (1, 9, 0, 0); insert into snapshot values (1, 0, 'A');");
         },
         SceneNames{{1, "A"}}},
        {"no object table", [](const auto& p) { EmoFile::write(p, withoutTable("object")); }, SceneNames{{1, "Intro"}, {2, ""}, {3, "Finale"}}},
        {"no default levels",
         [](const auto& p) { EmoFile::write(p, withoutTable("chainer_params_default_values")); },
         SceneNames{{1, "Intro"}, {2, ""}, {3, "Finale"}}},
        {"no scene table", [](const auto& p) { EmoFile::write(p, withoutTable("snapshot")); }, std::nullopt},
        {"no scene levels",
         [](const auto& p) { EmoFile::write(p, withoutTable("snapshot_chainer_params")); },
         SceneNames{{1, "Intro"}, {2, ""}, {3, "Finale"}}},
    };
    for (const BrokenFile& broken : files) {
        SCOPED_TRACE(broken.what);
        const auto path = files_ / "broken.emo";
        // EmoFile::write opens an existing database as it is, and creating the tables a second
        // time would fail.
        std::filesystem::remove(path);
        broken.make(path);
        std::optional<SceneNames> names;
        try {
            readBoth(path, names);
            ADD_FAILURE() << "read as a session";
        } catch (const EmoReader::Failure& failure) {
            EXPECT_THAT(failure.reason, ::testing::AnyOf(EmoReader::Failure::open, EmoReader::Failure::notSession));
        }
        EXPECT_EQ(readSessionScenes(path), broken.names);
    }
}

// A hundred scenes, then twenty strips' levels in each: the levels fill the later part of the file.
std::string manyLevels() {
    std::string sql = std::string(EmoFile::schema);
    for (int strip = 1; strip <= 20; ++strip) sql += "insert into object values (" + std::to_string(strip) + ", 0, " + std::to_string(strip) + ", 0);";
    for (int scene = 0; scene < 100; ++scene) sql += "insert into snapshot values (" + std::to_string(scene) + ", " + std::to_string(scene) + ", 'S');";
    for (int scene = 0; scene < 100; ++scene) {
        for (int strip = 1; strip <= 20; ++strip) {
            sql += "insert into snapshot_chainer_params values (" + std::to_string(scene) + ", " + std::to_string(strip) + ", 425, -" +
                   std::to_string(scene % 50) + ".25);";
        }
    }
    return sql;
}

TEST_F(EmoReaderOnSessionFiles, RefusesADamagedSessionInsteadOfReadingAPartOfIt) {
    const auto truncated = make("truncated.emo", manyLevels());
    std::filesystem::resize_file(truncated, std::filesystem::file_size(truncated) * 2 / 3);

    // Pages overwritten in the last third: the scenes and the first levels still read.
    const auto overwritten = make("overwritten.emo", manyLevels());
    {
        constexpr std::size_t page = 4096;
        // Whole pages only: of 30 pages, for example, the first 20 stay, and the writing starts at
        // byte 81920 and covers 10 pages.
        const std::size_t pages = std::filesystem::file_size(overwritten) / page;
        // Opened for reading as well as writing, because out alone would empty the file. The end
        // of the block closes it before the readers open the file.
        std::fstream file(overwritten, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(pages * 2 / 3 * page));
        file << std::string((pages - pages * 2 / 3) * page, '\xFF');
    }

    for (const auto& file : {truncated, overwritten}) {
        SCOPED_TRACE(file.filename());
        const FileState before = FileState::of(file);
        EXPECT_THROW(EmoReader::read(file), EmoReader::Failure);
        EXPECT_EQ(FileState::of(file), before);
        EXPECT_FALSE(copiesLeft());
    }
    EXPECT_EQ(readSessionScenes(truncated), std::nullopt);
    // The scenes were inserted before the levels and lie in the part left whole, so all 100 names
    // read although the levels do not.
    EXPECT_EQ(readSessionScenes(overwritten).value_or(SceneNames{}).size(), 100u);
}

TEST_F(EmoReaderOnSessionFiles, PassesTheCopyErrorOnForAFolderOrAMissingFile) {
    for (const auto& path : {files_.path(), files_ / "missing.emo"}) {
        SCOPED_TRACE(path);
        // The error comes from the copying and is passed on unchanged, not turned into
        // EmoReader::Failure; readSessionScenes answers the same paths with an empty optional.
        EXPECT_THROW(EmoReader::read(path), std::filesystem::filesystem_error);
        EXPECT_EQ(readSessionScenes(path), std::nullopt);
        EXPECT_FALSE(copiesLeft());
    }
}

// SQLite and the copy open the path themselves: a named pipe would hold them until a writer came.
TEST_F(EmoReaderOnSessionFiles, RefusesANamedPipeWithoutWaitingForAWriter) {
    const testkit::Fifo fifo(files_ / "pipe.emo");
    ASSERT_TRUE(fifo.made());
    // Starts as an empty map, so the empty optional expected below can only come from the call.
    std::optional<SceneNames> names = SceneNames{};
    EXPECT_TRUE(fifo.returnsWithin([&] { names = readSessionScenes(fifo.path()); }));
    EXPECT_EQ(names, std::nullopt);
    bool refused = false;
    EXPECT_TRUE(fifo.returnsWithin([&] {
        try {
            EmoReader::read(fifo.path());
        } catch (const std::exception&) {
            refused = true;
        }
    }));
    EXPECT_TRUE(refused);
    EXPECT_FALSE(copiesLeft());
}

// Another program's lease would hold a plain open for most of a minute, with the window waiting:
// a file that stays held fails as any unreadable file does, after a short wait; one let go of
// meanwhile is read.
TEST_F(EmoReaderOnSessionFiles, AFileAnotherProgramHoldsFailsAfterAShortWaitUnlessLetGoOf) {
    const auto held = make("held.emo", session);
    {
        testkit::FileLease lease(held);
        // Skipping returns from the whole test, so the second half can demand a lease.
        if (!lease.available()) GTEST_SKIP() << lease.why();
        for (const bool sceneNames : {false, true}) {
            SCOPED_TRACE(sceneNames ? "scene names" : "scene levels");
            const auto started = std::chrono::steady_clock::now();
            if (sceneNames) {
                EXPECT_EQ(readSessionScenes(held), std::nullopt);
            } else {
                EXPECT_THROW(EmoReader::read(held), std::filesystem::filesystem_error);
            }
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
            EXPECT_FALSE(copiesLeft());
        }
    }
    const auto letGo = make("let-go.emo", session);
    for (const bool sceneNames : {false, true}) {
        SCOPED_TRACE(sceneNames ? "scene names" : "scene levels");
        // A new one for each reader, since the holder gives the lease up during the read.
        testkit::FileLease lease(letGo);
        ASSERT_TRUE(lease.available()) << lease.why();
        // Declared after the lease, so the thread is joined before the lease is destroyed.
        const std::jthread holder = lease.letGoWhenAsked();
        if (sceneNames) {
            EXPECT_EQ(readSessionScenes(letGo).value_or(SceneNames{}).size(), 3u);
        } else {
            EXPECT_EQ(EmoReader::read(letGo).scenes.size(), 3u);
        }
        EXPECT_FALSE(copiesLeft());
    }
}

}  // namespace
}  // namespace tickwell
