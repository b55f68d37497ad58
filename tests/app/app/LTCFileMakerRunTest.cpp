/*
 * Runs the maker's file creation for real in a temporary folder and checks the files, the status
 * of each row and the progress. A run starts with create(), which asks for a folder and, if
 * targets exist, whether to replace them; the writing then goes on in the background while the
 * test waits for it to end. The writer given to the maker can stop before one chosen file, which
 * lets a test look at or cancel a run at a known point. That hold has to be set before create()
 * and released before the run can finish.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

#include "QtEvents.hpp"
#include "MakerSettings.hpp"
#include "app/LTCFileMaker.hpp"
#include "platform/LanguageFlag.hpp"

namespace tickwell {

// GoogleTest finds this by the namespace of the type it prints, so it has to stand in tickwell
// itself and not in the unnamed namespace below.
void PrintTo(const LTCFileMaker::Status& status, std::ostream* out) {
    // Indexed by the value of the kind, so the order here has to follow the enum's.
    static const char* const kinds[] = {"failed", "working", "ok"};
    *out << kinds[static_cast<int>(status.kind)] << (status.text.empty() ? "" : " \"" + status.text + "\"");
}

namespace {

using Column = LTCFileMaker::Column;
using Status = LTCFileMaker::Status;

// Stands in for LTCFile::write on the maker's queue: holds the run before it writes one target,
// until released; every other file is written at once.
class HeldWrite {
public:
    // Call it before the run gets to the target. An empty path holds nothing, which is also the
    // state at the start.
    void hold(std::filesystem::path target) {
        std::lock_guard lock(mutex_);
        held_ = std::move(target);
    }

    void operator()(const LTCFile::Spec& spec, const std::filesystem::path& target, FunctionRef<void(double)> progress,
                    FunctionRef<bool()> cancelled) {
        {
            std::unique_lock lock(mutex_);
            // Set under the lock, so a test that sees waits() return true knows the run has
            // stopped here and this target is not yet begun. The wait gives up the mutex, so that
            // waits() and release() can take it.
            waiting_ = !held_.empty() && target == held_;
            released_.wait(lock, [&] { return !waiting_; });
        }
        // Outside the lock: a long write would otherwise block a test that calls waits() or
        // release().
        LTCFile::write(spec, target, progress, cancelled);
    }

    // Whether the run waits before the held target.
    bool waits() const {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

    void release() {
        {
            std::lock_guard lock(mutex_);
            // The target is forgotten as well, so a later run over the same file is not held
            // again.
            held_.clear();
            waiting_ = false;
        }
        released_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::filesystem::path held_;
    bool waiting_ = false;
};

// A maker whose folder chooser answers `folder` and whose replace question answers `replace`,
// both counting how often they were asked.
struct LTCFileRun : ::testing::Test, testkit::MakerSettings {
    std::filesystem::path folder = dir / "out";
    std::optional<std::filesystem::path> chosen = folder;
    int replaceAnswer = 0;
    std::vector<std::string> folderAsked;  // title and confirm button of each folder chooser
    std::vector<std::string> asked;        // message, informative text and buttons of each question
    // Declared before the maker and so destroyed after it: a run still going calls into this
    // object.
    HeldWrite held;
    LTCFileMaker maker{d, [this](const LTCFile::Spec& spec, const std::filesystem::path& target, FunctionRef<void(double)> progress,
                                 FunctionRef<bool()> cancelled) { held(spec, target, progress, cancelled); }};

    void SetUp() override {
        std::filesystem::create_directories(folder);
        maker.setPrompts({
            .chooseFolder = [this](const std::string& title, const std::string& confirm) {
                folderAsked.insert(folderAsked.end(), {title, confirm});
                return chosen;
            },
            .ask = [this](const std::string& message, const std::string& informative, const std::vector<std::string>& buttons) {
                asked.insert(asked.end(), {message, informative});
                asked.insert(asked.end(), buttons.begin(), buttons.end());
                return replaceAnswer;
            },
        });
    }

    // A run held by a failed test goes on, so that the maker can end it.
    void TearDown() override { held.release(); }

    // Rows of these names and lengths, an hour apart from 01:00:00:00.
    void songs(const std::vector<std::pair<std::string, std::string>>& rows) {
        // The row of the first launch goes first, so that the new rows start at 01:00:00:00. Each
        // length is set before the next row is added, since a song longer than an hour would push
        // the next start further on.
        maker.removeRow(maker.rows()[0].id);
        for (const auto& [songName, length] : rows) {
            maker.addRow();
            maker.setField(maker.rows().back().id, Column::name, songName);
            maker.setField(maker.rows().back().id, Column::length, length);
        }
    }

    // Asks the maker for the name, so it follows the row's current name and start and the current
    // rate; call it after the rows are set up.
    std::filesystem::path target(std::size_t row) const { return folder / maker.fileName(maker.rows()[row]); }
    // Throws when the row has no result, which fails the test instead of giving a default status.
    Status result(std::size_t row) const { return maker.results().at(maker.rows()[row].id); }

    // A failed ASSERT leaves only this helper, not the test that called it.
    void finish() { ASSERT_TRUE(testkit::spinUntil([&] { return !maker.running(); })); }

    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        // A directory is listed in no set order, so the names are sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The stream is a temporary, closed at the end of the statement, so the text is in the file on
// return.
void writeText(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

std::string readText(const std::filesystem::path& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(LTCFileRun, MakesAndChecksOneFilePerRow) {
    songs({{"Intro", "2"}, {"Song/Two", "3"}, {"Finale", "1"}});
    maker.create();
    EXPECT_TRUE(maker.running());
    EXPECT_FALSE(maker.canCreate());
    // Every row is marked as working as soon as create() returns, also those whose turn comes
    // later.
    for (std::size_t row = 0; row < 3; ++row) EXPECT_EQ(result(row), Status::working());
    finish();
    for (std::size_t row = 0; row < 3; ++row) EXPECT_EQ(result(row), Status::ok()) << row;
    EXPECT_EQ(maker.progress(), 1.0);
    // The slash in Song/Two would name a folder, so the file name has a dash there.
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"Finale LTC 03-00-00-00 25fps.wav", "Intro LTC 01-00-00-00 25fps.wav",
                                                       "Song-Two LTC 02-00-00-00 25fps.wav"}));
    // A 44-byte header, then 3 s of 48000 samples at 3 bytes each: 432,044 bytes.
    EXPECT_EQ(std::filesystem::file_size(target(1)), 44u + 3 * 48000 * 3);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(maker.canCreate());

    // The results stay until a row goes.
    maker.removeRow(maker.rows()[0].id);
    EXPECT_EQ(maker.results().size(), 2u);
}

TEST_F(LTCFileRun, DoesNothingWithoutAFolderOrAValidList) {
    // An empty answer stands for a folder chooser that was cancelled.
    chosen.reset();
    maker.create();
    EXPECT_EQ(folderAsked, (std::vector<std::string>{"Choose a folder for the LTC files", "Create Here"}));
    EXPECT_FALSE(maker.running());
    EXPECT_TRUE(maker.results().empty());

    chosen = folder;
    maker.setField(maker.rows()[0].id, Column::start, "25:00:00:00");
    maker.create();
    // One chooser adds two strings, so still 2 means that the invalid start stopped the run before
    // a folder was asked for.
    EXPECT_EQ(folderAsked.size(), 2u);
    EXPECT_FALSE(maker.running());
}

TEST_F(LTCFileRun, AsksBeforeReplacingFilesAndKeepsThemWhenRefused) {
    songs({{"A", "1"}, {"B", "1"}, {"C", "1"}});
    writeText(target(0), "old A");
    writeText(target(2), "old C");
    replaceAnswer = 1;
    maker.create();
    // Only the files in the way are named, one to a line; B has none and is left out.
    EXPECT_EQ(asked, (std::vector<std::string>{"Replace existing files?",
                                               "A LTC 01-00-00-00 25fps.wav\nC LTC 03-00-00-00 25fps.wav", "Replace", "Cancel"}));
    EXPECT_FALSE(maker.running());
    EXPECT_TRUE(maker.results().empty());
    EXPECT_EQ(maker.progress(), 0);
    EXPECT_EQ(readText(target(0)), "old A");
    // Refusing stops the whole run, so B is not made either, though nothing stood in its way.
    EXPECT_FALSE(std::filesystem::exists(target(1)));

    replaceAnswer = 0;
    maker.create();
    finish();
    EXPECT_EQ(result(0), Status::ok());
    EXPECT_EQ(std::filesystem::file_size(target(0)), 44u + 48000 * 3);
}

TEST_F(LTCFileRun, ProgressFollowsTheAudioWrittenAcrossFiles) {
    songs({{"A", "1:00"}, {"B", "3:00"}});
    std::vector<double> seen;
    QObject::connect(&maker, &LTCFileMaker::changed, [&] { seen.push_back(maker.progress()); });
    // The second file waits until the first file's progress has been looked at.
    held.hold(target(1));
    maker.create();
    ASSERT_TRUE(testkit::spinUntil([&] { return result(0) == Status::ok(); }));
    testkit::drainEvents();
    // One minute of four is written: 60 / 240 = 0.25. Counted by files it would be 0.5.
    EXPECT_EQ(maker.progress(), 0.25);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

    // Cancelled while the second file is still held, so it adds nothing to the progress once
    // released.
    maker.cancel().set();
    held.release();
    finish();
    EXPECT_EQ(maker.progress(), 0.25);  // not reset at the end of the run
}

TEST_F(LTCFileRun, CancelDuringASecondFileLeavesItsOldFileAndStopsTheRun) {
    songs({{"A", "1"}, {"B", "1"}, {"C", "1"}});
    writeText(target(1), "old B");
    held.hold(target(1));
    // The old B raises the replace question, and the default answer 0 lets the run go on.
    maker.create();
    ASSERT_TRUE(testkit::spinUntil([&] { return result(0) == Status::ok(); }));
    // Cancelled while the second file is being made, not between the files.
    ASSERT_TRUE(testkit::spinUntil([&] { return held.waits(); }));
    maker.cancel().set();
    held.release();
    finish();

    EXPECT_EQ(result(0), Status::ok());
    EXPECT_EQ(result(1), Status::failed("Cancelled"));
    EXPECT_EQ(result(2), Status::failed("Cancelled"));
    EXPECT_EQ(readText(target(1)), "old B");
    // B's old file is there, C was never made, and the cancelled write left no file of its own
    // behind.
    EXPECT_EQ(folderNames(), (std::vector<std::string>{target(0).filename().string(), target(1).filename().string()}));

    // The next run has a flag of its own.
    maker.create();
    finish();
    EXPECT_EQ(result(2), Status::ok());
}

TEST_F(LTCFileRun, AFileThatFailsItsCheckDoesNotStopTheRun) {
    // At -200 dBFS every sample rounds to silence: written, but no code to read back.
    songs({{"A", "1"}, {"B", "1"}});
    // -200 dB is a factor of 10^-10; times the 8,388,607 of a full-scale 24-bit sample that is
    // about 0.0008, which rounds to 0.
    maker.setLevel(-200);
    maker.create();
    finish();
    EXPECT_EQ(result(0), Status::failed("Check failed"));
    EXPECT_EQ(result(1), Status::failed("Check failed"));
    // A file that fails its check stays in the folder.
    EXPECT_TRUE(std::filesystem::exists(target(1)));
}

TEST_F(LTCFileRun, AFolderThatCannotHoldFilesFailsEveryRow) {
    songs({{"A", "1"}, {"B", "1"}});
    writeText(dir / "plain", "x");
    chosen = dir / "plain";  // a regular file: nothing can be made inside it
    maker.create();
    finish();
    EXPECT_EQ(result(0), Status::failed("Could not write"));
    EXPECT_EQ(result(1), Status::failed("Could not write"));
}

TEST_F(LTCFileRun, ADirectoryAtATargetFailsThatRowAndIsKept) {
    songs({{"A", "1"}, {"B", "1"}});
    std::filesystem::create_directory(target(0));
    writeText(target(0) / "inside", "kept");
    maker.create();
    // A directory counts as something in the way, so it is asked about like a file. The answer is
    // to replace it, yet the directory and what it holds must survive.
    EXPECT_EQ(asked.at(1), target(0).filename().string());
    finish();
    EXPECT_EQ(result(0), Status::failed("Could not write"));
    // The run goes on to the next row after a failed one.
    EXPECT_EQ(result(1), Status::ok());
    EXPECT_EQ(readText(target(0) / "inside"), "kept");
}

TEST_F(LTCFileRun, AsksAndTellsStatusesInEstonian) {
    LanguageFlag::shared().switchTo(true, false);
    songs({{"A", "1"}, {"B", "1"}});
    writeText(target(1), "old");
    writeText(dir / "plain", "x");
    replaceAnswer = 1;
    maker.create();
    EXPECT_EQ(folderAsked, (std::vector<std::string>{"Vali LTC failide kaust", "Tee siia"}));
    EXPECT_EQ(asked, (std::vector<std::string>{"Kas asendan olemasolevad failid?", target(1).filename().string(), "Asenda",
                                               "Katkesta"}));
    chosen = dir / "plain";
    // The answer is still 1, but nothing can exist inside a plain file, so no question comes up
    // and the run starts.
    maker.create();
    finish();
    EXPECT_EQ(result(0), Status::failed("Ei saanud kirjutada"));
    maker.setLevel(-200);
    chosen = folder;
    // The old B is still in this folder, so the question comes again and needs a yes this time.
    replaceAnswer = 0;
    maker.create();
    finish();
    EXPECT_EQ(result(0), Status::failed("Kontroll ebaõnnestus"));
    LanguageFlag::shared().switchTo(false, false);
}

TEST_F(LTCFileRun, TellsCancelledInEstonian) {
    LanguageFlag::shared().switchTo(true, false);
    songs({{"A", "1:00:00"}});  // far longer than it takes to cancel
    maker.create();
    maker.cancel().set();
    finish();
    LanguageFlag::shared().switchTo(false, false);
    // The language is English again by now: a status keeps the words it was given during the run.
    EXPECT_EQ(result(0), Status::failed("Katkestatud"));
    EXPECT_TRUE(folderNames().empty());
}

TEST(LTCFileMakerLifetime, DestroyingTheMakerCancelsItsRunAndLeavesNoTemporaryFile) {
    testkit::MakerSettings settings;
    const auto& dir = settings.dir;
    {
        LTCFileMaker maker(settings.d);
        // Eight hours of audio, so the run is still writing when the maker is destroyed at the end
        // of the block.
        maker.setField(maker.rows()[0].id, Column::length, "8:00:00");
        maker.setPrompts({.chooseFolder = [&](const std::string&, const std::string&) { return std::optional(dir.path()); }});
        maker.create();
        ASSERT_TRUE(maker.running());
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        // Looked at only after the maker is gone. The chosen folder is the one that holds the
        // settings, so their file is the one name allowed here.
        EXPECT_EQ(entry.path().filename(), "settings.json");
    }
}

}  // namespace
}  // namespace tickwell
