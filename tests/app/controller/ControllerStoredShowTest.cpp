#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "ControllerFixture.hpp"
#include "QtEvents.hpp"
#include "SmallFileSystem.hpp"
#include "platform/AtomicFile.hpp"
#include "show/ShowFile.hpp"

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
        return run;
    }
    // As the quit does: the automation and the take files written at once, then every writer
    // drained.
    static void quit(Run& run) {
        run.controller->faderAutomation().saveAutomation(true);
        run.controller->wavesAndLevels().saveTakesAtQuit();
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
            ASSERT_TRUE(first.controller->showFiles().openShow(a));
            showA = storedOf(*first.controller);
            quit(first);
        }
        Crash crash(allowed);
        {
            Run second = start(&crash);
            ASSERT_TRUE(second.controller->showFiles().openShow(b));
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
        ASSERT_TRUE(first.controller->showFiles().openShow(showFile(3)));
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
    testkit::drainEvents();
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

}  // namespace
}  // namespace tickwell
