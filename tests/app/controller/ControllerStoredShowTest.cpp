#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <atomic>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ControllerFixture.hpp"
#include "FileInode.hpp"
#include "QtEvents.hpp"
#include "SmallFileSystem.hpp"
#include "faders/AutomationFile.hpp"
#include "faders/FaderPoints.hpp"
#include "platform/AtomicFile.hpp"
#include "show/ShowFile.hpp"
#include "support/Json.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;

// A kill after `allowed` writes of the settings, waveform and level files: every later write is
// lost with the process (reported as made, since nothing would be left to report it).
struct Crash {
    explicit Crash(int allowed) : allowed(allowed) {}
    std::error_code write(const std::filesystem::path& file, std::string_view bytes) {
        if (asked++ >= allowed) return {};
        return AtomicFile::write(file, bytes);
    }
    const int allowed;
    std::atomic<int> asked = 0;
};

// What a show put into the Controller looks like, in every part that is stored between starts.
struct Stored {
    std::vector<SceneCue> cues;
    std::vector<FaderPoint> points;
    std::vector<MuteCue> mutes;
    std::vector<LevelTake> levels;
    std::vector<AudioWave> waves;
    std::vector<LevelTake> inputs;
    friend bool operator==(const Stored&, const Stored&) = default;
};

Stored storedOf(const Controller& c) {
    return {c.scenes().sceneTableState().cues, c.automationState().faderPoints, c.automationState().muteCues,
            c.levelsState().levelTakes, c.levelsState().audioWaves, c.levelsState().inputTakes};
}

LevelTake take(double start, std::uint8_t level) {
    return LevelTake{UUID::random(), start, 25, {FaderTrack{FaderTrack::channel, 0}}, {LevelBytes(std::vector<std::uint8_t>(30, level))}};
}

// A show whose every stored part differs from another's with another `n`.
ShowFile show(int n) {
    const FaderTrack ch1{FaderTrack::channel, 0};
    ShowFile file;
    file.cues = {SceneCue(UUID::random(), {1, 0, n, 0}, n, "Show " + std::to_string(n))};
    file.offsetText = "00:00:00:00";
    file.faderPoints = std::vector{FaderPoint(UUID::random(), {1, 0, n, 0}, ch1, -n)};
    file.muteCues = std::vector{MuteCue{UUID::random(), {1, 0, n, 0}, ch1, true}};
    file.levelTakes = std::vector{take(n, 100)};
    file.audioWaves = std::vector{AudioWave{UUID::random(), "Show " + std::to_string(n) + ".wav",
                                            LevelTake{UUID::random(), 10.0 * n, AudioWave::rate, {AudioWave::track},
                                                      {LevelBytes(std::vector<std::uint8_t>(30, 120))}}}};
    file.inputTakes = std::vector{take(100 + n, 50)};
    return file;
}

// Starts of the program over one settings file and data folder, each with stores of its own, as
// separate processes would have them.
class ControllerStoredShow : public ::testing::Test {
protected:
    struct Run {
        std::unique_ptr<UserDefaults> store;
        std::unique_ptr<Controller> controller;
    };
    Run start(Crash* crash = nullptr) {
        UserDefaults::WriteFile write;
        if (crash != nullptr) write = [crash](const std::filesystem::path& f, std::string_view b) { return crash->write(f, b); };
        return start(write);
    }
    // Over a disk that `write` stands for: the settings file and the list files alike.
    Run start(const UserDefaults::WriteFile& write) {
        Run run;
        run.store = std::make_unique<UserDefaults>(dir / "settings.json", write);
        run.controller = std::make_unique<Controller>(ControllerEnvironment{
            .store = *run.store,
            .audio = audio,
            .language = LanguageFlag::shared(),
            .prompts = prompts,
            .dataFolder = dir / "data",
            .stateFolder = dir / "state",
            .demo = false,
            .now = [this] { return clock.now(); },
            .automationSaveDelay = 100ms,
            .writeFile = write,
        });
        run.controller->start();
        EXPECT_TRUE(testkit::spinUntil([&] { return !run.controller->showFiles().loading(); }));
        return run;
    }
    // As the quit does: what is owed written at once, then every writer drained.
    static void quit(Run& run) {
        run.controller->finishAtQuit();
        run.controller.reset();
    }
    std::filesystem::path showFile(int n) {
        const std::filesystem::path path = dir / ("Show " + std::to_string(n) + ".tbtickwell");
        std::ofstream(path, std::ios::binary) << show(n).encode();
        return path;
    }

    testkit::TestApplication<> app;
    testkit::TempDir dir;
    AudioSystem audio{"tickwell-stored-show-" + std::to_string(::getpid())};
    testkit::ScriptedPrompts prompts;
    testkit::ManualClock clock;
};

// Opening show B over stored show A is several writes at different moments; killed after each
// of them in turn, the next start must come back with A or with B, never a mixture.
TEST_F(ControllerStoredShow, AKillAfterAnyWriteOfAnOpenedShowRestartsIntoOneShow) {
    const std::filesystem::path a = showFile(1);
    const std::filesystem::path b = showFile(2);
    Stored showA;
    Stored showB;
    for (int allowed = 0;; ++allowed) {
        SCOPED_TRACE("killed after write " + std::to_string(allowed));
        std::filesystem::remove_all(dir / "data");
        std::filesystem::remove(dir / "settings.json");
        {
            Run first = start();
            ASSERT_TRUE(testkit::openedShow(*first.controller, a));
            showA = storedOf(*first.controller);
            quit(first);
        }
        Crash crash(allowed);
        {
            Run second = start(&crash);
            ASSERT_TRUE(testkit::openedShow(*second.controller, b));
            showB = storedOf(*second.controller);
            testkit::drainEvents();
            quit(second);
        }
        Run third = start();
        const Stored restarted = storedOf(*third.controller);
        EXPECT_TRUE(restarted == showA || restarted == showB);
        if (crash.asked <= allowed) {
            EXPECT_EQ(restarted, showB) << "every write made";
            EXPECT_GT(allowed, 2);
            break;
        }
    }
}

// A store written before shows were marked loads as it is, and is marked from then on.
TEST_F(ControllerStoredShow, AnUnmarkedStoreOfAnOlderVersionLoadsWhole) {
    {
        Run first = start();
        ASSERT_TRUE(testkit::openedShow(*first.controller, showFile(3)));
        quit(first);
    }
    {
        UserDefaults older(dir / "settings.json");
        older.update({{"storedShow", std::nullopt}, {"levelsShow", std::nullopt}, {"wavesShow", std::nullopt},
                      {"inputsShow", std::nullopt}});
    }
    std::filesystem::remove(dir / "Show 3.tbtickwell");
    Run second = start();
    const Controller& c = *second.controller;
    EXPECT_EQ(c.scenes().sceneTableState().cues.size(), 1u);
    EXPECT_EQ(c.levelsState().levelTakes.size(), 1u);
    EXPECT_EQ(c.levelsState().audioWaves.size(), 1u);
    EXPECT_EQ(c.levelsState().inputTakes.size(), 1u);
    EXPECT_TRUE(second.store->text("storedShow"));
    EXPECT_EQ(second.store->text("levelsShow"), second.store->text("storedShow"));
}

// A store written before the automation had a file of its own: it is read as it is, then moved
// to the file once (the keys leave the store in the write that marks the file), and the next
// start reads the file without writing it again.
TEST_F(ControllerStoredShow, AnOlderStoreIsReadAsItIsAndItsAutomationMovedOnce) {
    const FaderTrack ch1{FaderTrack::channel, 0};
    std::vector<FaderPoint> points;
    for (int i = 0; i < 2000; ++i) points.emplace_back(UUID::random(), Timecode{1, i / 60 % 60, i % 60, 0}, ch1, -20);
    points = FaderPoints::cleaned(std::move(points));
    const std::vector<MuteCue> mutes{MuteCue{UUID::random(), {1, 0, 5, 0}, ch1, true}};
    FaderSetup setup;
    setup.rows = {ch1};
    setup.muteRows = {ch1};
    const std::vector<SceneCue> cues{SceneCue(UUID::random(), {1, 0, 1, 0}, 1, "Walk-in")};
    {
        // As the older version left it, its show marked.
        UserDefaults older(dir / "settings.json");
        older.setJSON("sceneCues", Json::encode(cues));
        older.setJSON("faderPoints", Json::encode(points));
        older.setJSON("muteCues", Json::encode(mutes));
        older.setJSON("faderSetup", nlohmann::json(setup));
        older.set("storedShow", UUID::random().text());
    }
    const auto inPlace = [&](const Controller& c) {
        EXPECT_EQ(c.scenes().sceneTableState().cues, cues);
        EXPECT_EQ(c.automationState().faderPoints, points);
        EXPECT_EQ(c.automationState().muteCues, mutes);
        EXPECT_EQ(c.automationState().faderSetup, setup);
    };
    const std::filesystem::path file = dir / "data" / "automation.json";
    {
        Run first = start();
        inPlace(*first.controller);
        const auto moved = [&] {
            UserDefaults onDisk(dir / "settings.json");
            return onDisk.text("automationShow") == onDisk.text("storedShow") && !onDisk.object("faderPoints") &&
                   !onDisk.object("muteCues") && !onDisk.object("faderSetup");
        };
        ASSERT_TRUE(testkit::spinUntil([&] {
            first.store->flush();
            return moved();
        }));
        EXPECT_EQ(AutomationFile::read(file), (AutomationFile{points, mutes, setup}));
        quit(first);
    }
    const ino_t written = testkit::inodeOf(file);
    Run second = start();
    inPlace(*second.controller);
    quit(second);
    EXPECT_EQ(testkit::inodeOf(file), written) << "moved again";
}

// A full disk: the warning shows what failed while writes fail, and goes once a try again lands.
TEST_F(ControllerStoredShow, AFullDiskShowsTheFailureUntilAWriteLandsAgain) {
    testkit::SmallFileSystem disk(512 * 1024);
    if (!disk.available()) GTEST_SKIP() << disk.why();
    UserDefaults store(disk / "settings.json");
    auto controller = std::make_unique<Controller>(ControllerEnvironment{
        .store = store,
        .audio = audio,
        .language = LanguageFlag::shared(),
        .prompts = prompts,
        .dataFolder = disk / "data",
        .stateFolder = disk / "state",
        .now = [this] { return clock.now(); },
    });
    Controller& c = *controller;
    c.start();
    ASSERT_TRUE(testkit::spinUntil([&] { return !c.showFiles().loading(); }));
    EXPECT_EQ(c.showState().storeFailure, std::nullopt);
    std::ofstream(disk / "filler", std::ios::binary) << std::string(500 * 1024, 'x');

    c.scenes().setCues({SceneCue(UUID::random(), {1, 0, 0, 0}, 1, std::string(100'000, 'n'))});
    // Written away from the main thread: the failure shows at a poll once the write failed.
    ASSERT_TRUE(testkit::spinUntil([&] {
        c.poll();
        return c.showState().storeFailure.has_value();
    }));
    EXPECT_EQ(c.showState().storeFailure->file, "settings.json");
    EXPECT_EQ(c.showState().storeFailure->reason, std::make_error_code(std::errc::no_space_on_device).message());

    c.wavesAndLevels().setLevelTakes({take(1, 200), take(2, 200)});
    c.wavesAndLevels().saveLevelTakes();
    std::filesystem::remove(disk / "filler");
    clock.advance(10s);
    c.poll();  // tries the settings file again
    ASSERT_TRUE(testkit::spinUntil([&] {
        clock.advance(10s);
        c.poll();
        return !c.showState().storeFailure;
    }, 10s));
    UserDefaults onDisk(disk / "settings.json");
    EXPECT_EQ(onDisk.json("sceneCues")->size(), 1u);
    controller.reset();
}

// A disk that is full while `full` holds the file's name: each write of the settings and list
// files fails then.
struct FullDisk {
    std::error_code write(const std::filesystem::path& file, std::string_view bytes) {
        {
            std::lock_guard guard(lock);
            if (full.contains(file.filename().string())) return std::make_error_code(std::errc::no_space_on_device);
        }
        return AtomicFile::write(file, bytes);
    }
    void set(std::set<std::string> names) {
        std::lock_guard guard(lock);
        full = std::move(names);
    }
    UserDefaults::WriteFile writer() {
        return [this](const std::filesystem::path& f, std::string_view b) { return write(f, b); };
    }
    std::mutex lock;
    std::set<std::string> full;
};

// A quit while a note typed meanwhile cannot be written: the engineer is asked first, and only
// Quit Anyway or a show saved elsewhere lets the program go.
TEST_F(ControllerStoredShow, AQuitAsksFirstWhileWhatIsKeptCannotBeWritten) {
    struct Case {
        const char* name;
        std::set<std::string> full;  // while the quit is asked for
        std::optional<std::size_t> answer;  // none: nothing may be asked
        std::optional<std::filesystem::path> saveAs;  // the file chosen after "Save As…"; empty path: cancelled
        bool quits;
    };
    const std::filesystem::path elsewhere = dir / "Elsewhere.tbtickwell";
    const Case cases[] = {
        {"everything written", {}, std::nullopt, std::nullopt, true},
        {"cancelled", {"settings.json"}, 2, std::nullopt, false},
        {"quit anyway", {"settings.json"}, 1, std::nullopt, true},
        {"saved elsewhere", {"settings.json"}, 0, elsewhere, true},
        {"save panel cancelled", {"settings.json"}, 0, std::filesystem::path(), false},
        {"a level file", {"levels.json"}, 2, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FullDisk disk;
        Run run = start(disk.writer());
        Controller& controller = *run.controller;
        disk.set(c.full);
        controller.scenes().setCues({SceneCue(UUID::random(), {1, 0, 0, 0}, 1, "Bring the choir in")});
        controller.wavesAndLevels().setLevelTakes({take(1, 200)});
        controller.wavesAndLevels().saveLevelTakes();
        testkit::drainEvents();
        prompts.alerts.clear();
        if (c.answer) prompts.answers.push_back(Prompts::Answer{.button = *c.answer, .suppressed = false, .checks = {}, .fields = {}});
        if (c.saveAs) prompts.files.push_back(c.saveAs->empty() ? std::vector<std::filesystem::path>{} : std::vector{*c.saveAs});

        EXPECT_EQ(controller.showFiles().askToQuit(), c.quits);
        ASSERT_EQ(prompts.alerts.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            const Prompts::Alert& asked = prompts.alerts.front();
            EXPECT_EQ(asked.message, "Quit with changes not written?");
            EXPECT_THAT(asked.information, ::testing::HasSubstr(*c.full.begin() + ": " +
                                                                 std::make_error_code(std::errc::no_space_on_device).message()));
            EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Save As\u2026", "Quit Anyway", "Cancel"}));
            EXPECT_EQ(asked.dismissButton, 2u);
        }
        if (c.saveAs && !c.saveAs->empty()) {
            const std::optional<ShowFile> saved = ShowFile::read(*c.saveAs);
            ASSERT_TRUE(saved);
            EXPECT_EQ(saved->cues, controller.scenes().sceneTableState().cues);
        }
        EXPECT_TRUE(prompts.answers.empty());
        EXPECT_TRUE(prompts.files.empty());
        std::filesystem::remove(elsewhere);
        disk.set({});
        quit(run);
    }
}

// The disk has room again by the time of the quit: the quit writes what was owed and asks nothing.
TEST_F(ControllerStoredShow, AQuitAfterTheDiskHasRoomAgainWritesWhatWasOwedWithoutAsking) {
    FullDisk disk;
    Run run = start(disk.writer());
    disk.set({"settings.json", "levels.json"});
    run.controller->scenes().setCues({SceneCue(UUID::random(), {1, 0, 0, 0}, 1, "Bring the choir in")});
    run.controller->wavesAndLevels().setLevelTakes({take(1, 200)});
    run.controller->wavesAndLevels().saveLevelTakes();
    ASSERT_TRUE(testkit::spinUntil([&] { return run.controller->showFiles().unwrittenFiles().size() == 2; }));
    disk.set({});

    EXPECT_TRUE(run.controller->showFiles().askToQuit());
    EXPECT_TRUE(prompts.alerts.empty());
    EXPECT_TRUE(run.controller->showFiles().unwrittenFiles().empty());
    UserDefaults onDisk(dir / "settings.json");
    EXPECT_EQ(onDisk.json("sceneCues")->size(), 1u);
    quit(run);
    EXPECT_EQ(start().controller->levelsState().levelTakes.size(), 1u);
}

// A quit that comes while a slow disk still holds up the writes of the last edits (the table, a
// setting typed key by key, the automation whose save waits for its delay): when the quit's steps
// end, everything is in the files, before any store or writer is taken down.
TEST_F(ControllerStoredShow, AQuitWhileWritesAreHeldUpLosesNothing) {
    const auto slowDisk = [](const std::filesystem::path& file, std::string_view bytes) {
        std::this_thread::sleep_for(150ms);
        return AtomicFile::write(file, bytes);
    };
    Run run = start(slowDisk);
    Controller& c = *run.controller;
    const std::vector<SceneCue> cues{SceneCue(UUID::random(), {1, 0, 1, 0}, 1, "Bring the choir in")};
    const std::vector<FaderPoint> points{FaderPoint(UUID::random(), {1, 0, 10, 0}, FaderTrack{FaderTrack::channel, 3}, -6)};
    c.faderAutomation().setFaderPoints(points);
    c.scenes().setCues(cues);
    for (const std::string typed : {"0", "00", "00:", "00:00:0", "00:00:02:10"}) c.inputsOutputs().setOffsetText(typed);
    testkit::drainEvents();

    c.finishAtQuit();
    UserDefaults onDisk(dir / "settings.json");
    const std::optional<nlohmann::json> stored = onDisk.json("sceneCues");
    ASSERT_TRUE(stored);
    EXPECT_EQ(Json::as<std::vector<SceneCue>>(*stored), cues);
    EXPECT_EQ(onDisk.text("offsetText"), "00:00:02:10");
    const std::optional<AutomationFile> automation = AutomationFile::read(dir / "data" / "automation.json");
    ASSERT_TRUE(automation);
    EXPECT_EQ(automation->faderPoints, points);
    EXPECT_EQ(onDisk.text("automationShow"), onDisk.text("storedShow"));
    run.controller.reset();
}

// The program in a child process over `dir`, editing without pause until it is killed: a scene
// row's note on every turn and, every few turns, all of its fader points (each version of the
// list at a level of its own). Writes a byte to `ready` once its stored show is in place and the
// burst begins.
[[noreturn]] void editUntilKilled(const std::filesystem::path& dir, int ready, int pointCount) {
    ::alarm(120);
    testkit::TestApplication<> app;
    UserDefaults store(dir / "settings.json");
    AudioSystem audio("tickwell-killed-" + std::to_string(::getpid()));
    testkit::ScriptedPrompts prompts;
    Controller c(ControllerEnvironment{
        .store = store,
        .audio = audio,
        .language = LanguageFlag::shared(),
        .prompts = prompts,
        .dataFolder = dir / "data",
        .stateFolder = dir / "state",
        .automationSaveDelay = std::chrono::milliseconds(20),
        .discoveryPort = 0,
    });
    c.start();
    if (!testkit::showInPlace(c)) std::_Exit(3);
    const auto version = [&](int level) {
        std::vector<FaderPoint> points;
        points.reserve(static_cast<std::size_t>(pointCount));
        for (int i = 0; i < pointCount; ++i) {
            points.emplace_back(UUID::random(), Timecode::fromFrameNumber(90000 + i * 13, FrameRate::fps25),
                                FaderTrack{FaderTrack::channel, i % 40}, -level);
        }
        return FaderPoints::cleaned(std::move(points));
    };
    std::vector<SceneCue> cues{SceneCue(UUID::random(), {1, 0, 1, 0}, 1, "Walk-in")};
    if (c.automationState().faderPoints.empty()) {
        c.scenes().setCues(cues);
        c.faderAutomation().setFaderPoints(version(1));
        c.finishAtQuit();
    }
    cues = c.scenes().sceneTableState().cues;
    const char byte = 'r';
    if (::write(ready, &byte, 1) != 1) std::_Exit(3);
    for (int turn = 0;; ++turn) {
        cues.front().note = "Take " + std::to_string(turn);
        c.scenes().setCues(cues);
        if (turn % 40 == 0) c.faderAutomation().setFaderPoints(version(2 + turn / 40 % 50));
        QCoreApplication::processEvents();
    }
}

// What a kill leaves must read back whole: the settings file and the automation file each one of
// the states written, never half of one and never the points of two edits mixed, and nothing kept
// aside as unreadable. Killed at several moments of a burst of edits over hours of automation
// (the writes of the settings and of the automation overlap), by SIGKILL, which nothing can catch.
TEST(StoredShowKilled, AKillDuringABurstOfEditsWithHoursOfAutomationLeavesAWholeStore) {
    testkit::TempDir dir;
    constexpr int pointCount = 100'000;
    for (const int after : {0, 40, 150, 400}) {
        SCOPED_TRACE("killed " + std::to_string(after) + " ms into the burst");
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            editUntilKilled(dir.path(), pipe[1], pointCount);
        }
        ::close(pipe[1]);
        pollfd ready{pipe[0], POLLIN, 0};
        const bool started = ::poll(&ready, 1, 110'000) == 1;
        ::close(pipe[0]);
        if (started) std::this_thread::sleep_for(std::chrono::milliseconds(after));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(started) << "the child never began its burst";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended before the kill";

        UserDefaults onDisk(dir / "settings.json");
        ASSERT_TRUE(onDisk.json("sceneCues")) << "the settings file does not read whole";
        EXPECT_EQ(onDisk.json("sceneCues")->size(), 1u);
        EXPECT_EQ(onDisk.text("automationShow"), onDisk.text("storedShow"));
        const std::optional<AutomationFile> automation = AutomationFile::read(dir / "data" / "automation.json");
        ASSERT_TRUE(automation) << "the automation file does not read whole";
        ASSERT_EQ(automation->faderPoints.size(), static_cast<std::size_t>(pointCount));
        const double level = automation->faderPoints.front().level;
        EXPECT_TRUE(std::ranges::all_of(automation->faderPoints, [&](const FaderPoint& p) { return p.level == level; }))
            << "points of two edits in one file";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
            EXPECT_EQ(entry.path().string().find(".unreadable"), std::string::npos) << entry.path();
        }
    }
}

}  // namespace
}  // namespace tickwell
