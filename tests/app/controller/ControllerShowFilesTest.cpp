/*
 * Drives a Controller through saving, opening and replacing show files, then checks both the files
 * on disk and the state the Controller reports. Answers and file choices are queued in `prompts`
 * ahead of the command that uses them, and the alerts and panels it raised are read from there
 * afterwards. Known starting files are encoded straight from a ShowFile, and results are read back
 * with ShowFile::read or as raw bytes. Two gates hold writes or reads back so that a test can act
 * while one is still running. After a gate is released a test has to wait for the work to finish
 * before its results mean anything.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "ControllerFixture.hpp"
#include "QtEvents.hpp"
#include "faders/FaderPoints.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;

const FaderTrack ch1{FaderTrack::channel, 0};
const FaderTrack ch2{FaderTrack::channel, 1};

// The button is a position in the alert's list of buttons, counted from 0. For an alert that
// merely reports something, the tests press 0.
Prompts::Answer pressed(std::size_t button) {
    Prompts::Answer answer;
    answer.button = button;
    return answer;
}
// The values follow the order of the buttons in the save question: "Save", "Don't Save", "Cancel".
// The enum is unscoped so that a value converts to the index `pressed` takes.
enum Button : std::size_t { save = 0, dontSave = 1, cancel = 2 };

// The id is new on each call, so a test that needs the same row again has to keep the value or
// read it back from the table.
SceneCue row(std::int64_t scene, std::string name, Timecode tc = {1, 0, 0, 0}) {
    return SceneCue(UUID::random(), tc, scene, "", std::move(name));
}
// `second` counts from one hour: point(5) lies at {1, 0, 5, 0}.
FaderPoint point(int second, const FaderTrack& track = ch1) {
    return FaderPoint(UUID::random(), Timecode{1, 0, second, 0}, track, -6);
}
// On ch2, while points go to ch1 unless told otherwise, so a show with both uses two tracks.
MuteCue mute(int second) { return MuteCue{UUID::random(), Timecode{1, 0, second, 0}, ch2, true}; }
// One track is listed, so one run of data is added: 30 values, all equal to `level`.
LevelTake take(double start, std::uint8_t level = 200, const FaderTrack& track = ch1, double rate = 25) {
    LevelTake made{UUID::random(), start, rate, {track}, {}};
    made.data.emplace_back(std::vector<std::uint8_t>(30, level));
    return made;
}
// The take inside uses AudioWave's own track and rate, not a fader's; ch2 is a separate field of
// the wave.
AudioWave wave(double start) { return AudioWave{UUID::random(), "Band.wav", take(start, 120, AudioWave::track, AudioWave::rate), ch2}; }

// Saving, opening and new shows through real files in a temporary folder, with the engineer's
// answers and file choices scripted.
class ControllerShowFiles : public testkit::ControllerFixture {
protected:
    std::filesystem::path file(const std::string& name) const { return dir / name; }
    // Read in binary mode, so that a comparison sees the exact bytes with no line ending
    // translated.
    static std::string text(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A file that cannot be read fails the test but still yields an empty show, so the caller's
    // comparison runs and reports too instead of touching an empty optional.
    static ShowFile stored(const std::filesystem::path& path) {
        std::optional<ShowFile> show = ShowFile::read(path);
        EXPECT_TRUE(show.has_value()) << path;
        return show.value_or(ShowFile{});
    }
    // A show file of `rows` written beside the test, not through the Controller.
    std::filesystem::path written(const std::string& name, std::vector<SceneCue> rows) {
        ShowFile show;
        // The same text that the offset case of the edit test puts back as its undo, so the show
        // then equals the file again.
        show.offsetText = "00:00:00:00";
        show.cues = std::move(rows);
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the path is handed out.
        std::ofstream(file(name)) << show.encode();
        return file(name);
    }
    // A started Controller with the show at `path` opened.
    Controller& opened(const std::filesystem::path& path) {
        Controller& c = started();
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so work only
        // in functions returning void.
        EXPECT_TRUE(testkit::openedShow(c, path));
        return c;
    }
    // Appends to a copy of the table and sets the whole list again. The scene number is also used
    // as the seconds: scene 3 becomes "Scene 3" at {1, 0, 3, 0}.
    void addRow(Controller& c, std::int64_t scene) {
        std::vector<SceneCue> cues = c.scenes().sceneTableState().cues;
        cues.push_back(row(scene, "Scene " + std::to_string(scene), {1, 0, static_cast<int>(scene), 0}));
        c.scenes().setCues(std::move(cues));
    }
    // Keeps the order of the stored list, which the tests rely on: the show saved last is expected
    // first.
    std::vector<std::string> knownPaths(Controller& c) const {
        std::vector<std::string> paths;
        for (const KnownShow& known : c.showFiles().loadKnownShows()) paths.push_back(known.path);
        return paths;
    }
    // Holds every show write back until released.
    void holdShowWrites(ControllerEnvironment& environment) {
        // The lock is taken and dropped at once: with the gate free a write passes straight
        // through, with the gate held it waits here. The write must run on another thread than the
        // one holding the gate, since a std::mutex may not be locked twice by one thread.
        environment.beforeShowWrite = [this] { const std::lock_guard wait(writerGate); };
    }
    // Call it after the gate is released, otherwise the held write cannot end and the wait fails.
    // The tests follow it with drainEvents before they look at results.
    void waitForBackgroundSaves(Controller& c) {
        EXPECT_TRUE(testkit::spinUntil([&] { return !c.showFiles().showSaving(); }));
    }

    // A plain mutex is enough for writes, because the test thread both takes and releases it
    // within one block.
    std::mutex writerGate;
    // Holds every show read back while closed.
    class Gate {
    public:
        // Holds back reads that reach pass() from now on; one that has already gone through is not
        // stopped.
        void close() {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        void open() {
            {
                const std::lock_guard lock(mutex_);
                closed_ = false;
            }
            // Notified after the lock is dropped, so a woken reader can take it at once. All
            // waiters are woken because several reads may be held at the same time.
            opened_.notify_all();
        }
        // The flag is tested before the first wait and after each wake-up, so an open gate lets a
        // reader through without delay and a spurious wake-up does not.
        void pass() {
            std::unique_lock lock(mutex_);
            opened_.wait(lock, [this] { return !closed_; });
        }
        // Closed while it lives.
        struct Closed {
            explicit Closed(Gate& gate) : gate(gate) { gate.close(); }
            // Opening in the destructor also covers an ASSERT that leaves the test early; a reader
            // would otherwise stay blocked with nobody left to open the gate.
            ~Closed() { gate.open(); }
            Gate& gate;
        };

    private:
        std::mutex mutex_;
        std::condition_variable opened_;
        // A flag with a condition variable instead of a held mutex, because the gate may be opened
        // by another thread than the one that closed it, as the test of the stored show does. A
        // std::mutex has to be unlocked by the thread that locked it.
        bool closed_ = false;
    };
    // Starts open and matters only to tests that install a beforeShowRead hook calling pass().
    Gate readerGate;
};

// Sets the parts of a show one by one, saves, and compares twice: the file with the running show,
// then a new Controller that opened the file with that same show. A part added to ShowFile should
// be set here and named in the check below, or its loss would go unnoticed.
TEST_F(ControllerShowFiles, EveryPartOfTheShowComesBackFromItsFile) {
    Controller& c = started();
    c.scenes().setCues({row(1, "Intro"), row(2, "Verse", {1, 0, 30, 0})});
    c.scenes().adoptConsoleList({{1, "Intro"}, {2, "Verse"}}, "Gala.emo");
    c.inputsOutputs().setOutputRate(FrameRate::fps2997df);
    c.inputsOutputs().setOffsetText("00:00:10:00");
    c.inputsOutputs().setOffsetNegative(true);
    c.scenes().setFollowLV1Order(true);
    c.scenes().setShowSessionID("session-7");
    c.faderAutomation().setFaderPoints({point(1), point(5)});
    c.faderAutomation().setMuteCues({mute(3)});
    c.faderAutomation().addFaderRow(ch1);
    SceneFadeSetup fade;
    fade.enabled = true;
    fade.tracks = {ch1};
    fade.fades = {{"Verse", 2.5}};
    c.faderAutomation().setSceneFade(fade);
    c.faderAutomation().setFaderNames({{ch1, "Kick"}, {ch2, "Snare"}});
    c.wavesAndLevels().setLevelTakes({take(3600)});
    c.wavesAndLevels().setAudioWaves({wave(3602)});
    c.wavesAndLevels().setInputTakes({take(3700, 90)});

    prompts.files.push_back({file("Gala.tbtickwell")});
    // With false the file is read right after the call, with no wait in between; the tests of
    // background saves pass true.
    ASSERT_TRUE(c.showFiles().saveShowAs(false));
    // Taken after the save, so it is both what the file must hold and what the second Controller
    // must arrive at.
    const ShowFile saved = c.currentShow();
    EXPECT_EQ(stored(file("Gala.tbtickwell")), saved);
    // Every part is in the file, so the round trip below leaves none out.
    EXPECT_TRUE(saved.outputRate && saved.lv1SessionID && saved.sessionName && saved.faderPoints && saved.muteCues &&
                saved.faderSetup && saved.sceneFade && saved.faderNames && saved.levelTakes && saved.audioWaves &&
                saved.inputTakes && saved.followLV1Order && saved.offsetNegative && !saved.sceneNames.empty());
    EXPECT_FALSE(c.showFiles().hasUnsavedChanges());
    EXPECT_EQ(c.showFiles().showTitle(), "Gala");

    // A fresh start with nothing stored: the opened file brings everything back.
    dropController();
    std::filesystem::remove(dir / "settings.json");
    Controller& fresh = opened(file("Gala.tbtickwell"));
    EXPECT_EQ(fresh.currentShow(), saved);
    EXPECT_FALSE(fresh.showFiles().hasUnsavedChanges());
    EXPECT_EQ(fresh.showState().showURL, file("Gala.tbtickwell"));
    EXPECT_EQ(knownPaths(fresh), std::vector<std::string>{file("Gala.tbtickwell").string()});
    // The open records the path and the session name in the stored settings as well, not just in
    // the Controller's state.
    EXPECT_EQ(store.text("showPath"), file("Gala.tbtickwell").string());
    EXPECT_EQ(store.text("sessionName"), "Gala.emo");
}

// Unsaved means different from the saved show, not touched since: an edit followed by its opposite
// must clear the mark again. A new kind of edit needs a case here with an undo that restores the
// exact content.
TEST_F(ControllerShowFiles, EachKindOfEditMarksTheShowUnsavedAndItsUndoUnmarksIt) {
    const std::filesystem::path gala = written("Gala.tbtickwell", {row(1, "Intro"), row(2, "Verse", {1, 0, 30, 0})});
    // The undos find their row by position, so they need the table to keep the order it was given.
    // The added row sits at {1, 0, 3, 0}, earlier than "Verse" at {1, 0, 30, 0}, and is still
    // expected at the back; the first row is still expected in front after its time moves to {2,
    // 0, 0, 0}.
    const struct {
        const char* what;
        std::function<void(Controller&)> edit;
        std::function<void(Controller&)> undo;
    } cases[] = {
        {"a row added", [this](Controller& c) { addRow(c, 3); },
         [](Controller& c) { c.scenes().deleteRow(c.scenes().sceneTableState().cues.back().id); }},
        {"a row deleted", [](Controller& c) { c.scenes().deleteRow(c.scenes().sceneTableState().cues.front().id); },
         [](Controller& c) { c.scenes().undoDeleteRow(); }},
        {"a row's time", [](Controller& c) { c.scenes().setTime(c.scenes().sceneTableState().cues.front().id, {2, 0, 0, 0}); },
         [](Controller& c) { c.scenes().setTime(c.scenes().sceneTableState().cues.front().id, {1, 0, 0, 0}); }},
        {"a row's note", [](Controller& c) { c.scenes().setNote(c.scenes().sceneTableState().cues.front().id, "cue light"); },
         [](Controller& c) { c.scenes().setNote(c.scenes().sceneTableState().cues.front().id, ""); }},
        {"a fader point", [](Controller& c) { c.faderAutomation().setFaderPoints({point(1)}); }, [](Controller& c) { c.faderAutomation().setFaderPoints({}); }},
        {"a mute change", [](Controller& c) { c.faderAutomation().setMuteCues({mute(2)}); }, [](Controller& c) { c.faderAutomation().setMuteCues({}); }},
        {"a fader row", [](Controller& c) { c.faderAutomation().addFaderRow(ch1); },
         [](Controller& c) { c.faderAutomation().setFaderSetup(c.showFiles().savedShow()->faderSetup.value_or(FaderSetup())); }},
        {"the scene fade", [](Controller& c) {
             SceneFadeSetup fade;
             fade.enabled = true;
             c.faderAutomation().setSceneFade(fade);
         },
         [](Controller& c) { c.faderAutomation().setSceneFade({}); }},
        {"a console level take", [](Controller& c) { c.wavesAndLevels().setLevelTakes({take(3600)}); },
         [](Controller& c) { c.wavesAndLevels().setLevelTakes({}); }},
        {"a waveform", [](Controller& c) { c.wavesAndLevels().setAudioWaves({wave(3600)}); },
         [](Controller& c) { c.wavesAndLevels().setAudioWaves({}); }},
        {"an input level take", [](Controller& c) { c.wavesAndLevels().setInputTakes({take(3600)}); },
         [](Controller& c) { c.wavesAndLevels().setInputTakes({}); }},
        {"the output offset", [](Controller& c) { c.inputsOutputs().setOffsetText("00:00:05:00"); },
         [](Controller& c) { c.inputsOutputs().setOffsetText("00:00:00:00"); }},
        {"the output rate", [](Controller& c) { c.inputsOutputs().setOutputRate(FrameRate::fps30); }, [](Controller& c) { c.inputsOutputs().setOutputRate({}); }},
        {"the negative offset", [](Controller& c) { c.inputsOutputs().setOffsetNegative(true); }, [](Controller& c) { c.inputsOutputs().setOffsetNegative(false); }},
        {"the console order", [](Controller& c) { c.scenes().setFollowLV1Order(true); }, [](Controller& c) { c.scenes().setFollowLV1Order(false); }},
        {"the session", [](Controller& c) { c.scenes().setShowSessionID("session-2"); }, [](Controller& c) { c.scenes().setShowSessionID({}); }},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        // The file is opened again for each case, so an undo that failed in one case does not
        // spoil the next.
        Controller& c = opened(gala);
        // Without this check, a mark left over from opening could pass for the effect of the edit.
        ASSERT_FALSE(c.showFiles().hasUnsavedChanges());
        t.edit(c);
        EXPECT_TRUE(c.showFiles().hasUnsavedChanges());
        t.undo(c);
        EXPECT_FALSE(c.showFiles().hasUnsavedChanges());
    }
}

TEST_F(ControllerShowFiles, TheSaveQuestionsThreeAnswers) {
    const std::filesystem::path gala = written("Gala.tbtickwell", {row(1, "Intro")});
    const std::string before = text(gala);
    // `goesOn` is what newShow must return and `written` whether the file must change. They differ
    // for Don't Save, which goes on without writing.
    const struct {
        Button button;
        bool goesOn;
        bool written;
    } cases[] = {{save, true, true}, {dontSave, true, false}, {cancel, false, false}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.button);
        // Puts the original bytes back, since the Save case rewrites the file that the later cases
        // open.
        std::ofstream(gala, std::ios::trunc) << before;
        Controller& c = opened(gala);
        addRow(c, 2);
        const ShowFile edited = c.currentShow();
        // The prompts are shared by the three cases, so old alerts would upset the count below.
        prompts.alerts.clear();
        prompts.answers.push_back(pressed(t.button));
        EXPECT_EQ(c.showFiles().newShow(), t.goesOn);

        ASSERT_EQ(prompts.alerts.size(), 1u);
        EXPECT_EQ(prompts.alerts[0].message, "Save changes?");
        EXPECT_EQ(prompts.alerts[0].information, "Show \u201cGala\u201d has unsaved changes.");
        EXPECT_EQ(prompts.alerts[0].buttons, (std::vector<std::string>{"Save", "Don't Save", "Cancel"}));
        // The question's save is written before the new show replaces the old one.
        if (t.written) {
            // A saved file is compared as a parsed show; a file that must stay untouched is
            // compared byte for byte below.
            EXPECT_EQ(stored(gala), edited);
        } else {
            EXPECT_EQ(text(gala), before);
        }
        if (t.goesOn) {
            EXPECT_TRUE(c.scenes().sceneTableState().cues.empty());
            EXPECT_FALSE(c.showState().showURL);
            EXPECT_FALSE(c.showFiles().savedShow());
            EXPECT_EQ(c.showFiles().showTitle(), "Unsaved show");
            EXPECT_FALSE(store.text("showPath"));
        } else {
            // Cancel leaves everything in place: the added row, the link to the file and the
            // unsaved mark.
            EXPECT_EQ(c.currentShow(), edited);
            EXPECT_EQ(c.showState().showURL, gala);
            EXPECT_TRUE(c.showFiles().hasUnsavedChanges());
        }
    }
}

TEST_F(ControllerShowFiles, SavingANewShowInTheQuestionAndCancellingThePanelAbandonsTheCommand) {
    Controller& c = started();
    addRow(c, 1);
    prompts.answers.push_back(pressed(save));
    // An empty list of files stands for a cancelled panel.
    prompts.files.push_back({});
    // Cancelling the panel counts as cancelling the whole command, so the row is kept rather than
    // dropped unsaved.
    EXPECT_FALSE(c.showFiles().newShow());
    ASSERT_EQ(prompts.panels.size(), 1u);
    EXPECT_EQ(prompts.panels[0].title, "Save show");
    // A show without a file is proposed under this fixed name; one with a file is proposed under
    // its own, as the Save As test checks with "Gala.tbtickwell".
    EXPECT_EQ(prompts.panels[0].proposedName, "Show.tbtickwell");
    EXPECT_EQ(prompts.panels[0].extensions, std::vector<std::string>{"tbtickwell"});
    EXPECT_EQ(c.scenes().sceneTableState().cues.size(), 1u);
}

TEST_F(ControllerShowFiles, TextBeingTypedIsCommittedToTheOldShowAndNeverReachesTheNewOne) {
    const std::filesystem::path gala = written("Gala.tbtickwell", {row(1, "Intro")});
    Controller& c = opened(gala);
    const UUID id = c.scenes().sceneTableState().cues.front().id;
    // Stands for a note field still being edited: the text reaches the row when the commit runs,
    // not before.
    c.rowCommits().set("note", [&c, id] { c.scenes().setNote(id, "typed"); });
    prompts.answers.push_back(pressed(save));
    ASSERT_TRUE(c.showFiles().newShow());
    // The show had no other change, so the note can be in the file only if the commit ran before
    // newShow decided whether to ask.
    EXPECT_EQ(stored(gala).cues.front().note, "typed");
    EXPECT_TRUE(c.scenes().sceneTableState().cues.empty());
    c.rowCommits().commitAll();  // the field's commit was dropped with the old show
    EXPECT_TRUE(c.scenes().sceneTableState().cues.empty());
    EXPECT_EQ(c.scenes().sceneTableState().showGeneration, 2);  // opened, then replaced
}

TEST_F(ControllerShowFiles, SaveThenNewWhileTheWriteIsSlowLeavesTheOldFileToTheOldShow) {
    const std::filesystem::path gala = written("Gala.tbtickwell", {row(1, "Intro")});
    // The Controller is built by hand here because the hook has to be in its environment before it
    // starts. The first argument selects the demonstration, which is off.
    Controller& c = makeController(false, [this](ControllerEnvironment& e) { holdShowWrites(e); });
    c.start();
    ASSERT_TRUE(testkit::showInPlace(c));
    ASSERT_TRUE(testkit::openedShow(c, gala));
    addRow(c, 2);
    const ShowFile old = c.currentShow();
    {
        std::unique_lock hold(writerGate);
        // True means that the save was accepted, not that it is on disk: the write is still
        // waiting at the gate.
        EXPECT_TRUE(c.showFiles().saveShow(true));
        EXPECT_TRUE(c.showFiles().showSaving());
        // The save has not landed: the question comes, and the old show is let go unsaved.
        prompts.answers.push_back(pressed(dontSave));
        ASSERT_TRUE(c.showFiles().newShow());
    }
    waitForBackgroundSaves(c);
    // Runs what is still queued, so that a late result of the old save would show its effect
    // before the checks.
    testkit::drainEvents();

    // Don't Save does not call back a write already under way: Gala ends up with both rows. Its
    // landing must not make Gala the current file again, which the next three checks cover.
    EXPECT_EQ(stored(gala), old);
    EXPECT_FALSE(c.showState().showURL);
    EXPECT_FALSE(c.showFiles().savedShow());
    EXPECT_FALSE(store.text("showPath"));
    // The old file is still a show worth remembering.
    EXPECT_EQ(knownPaths(c), std::vector<std::string>{gala.string()});

    addRow(c, 5);
    EXPECT_TRUE(c.showFiles().hasUnsavedChanges());
    // Saving the new show asks for a file of its own instead of overwriting the old one.
    prompts.files.push_back({});
    EXPECT_FALSE(c.showFiles().saveShow(true));
    EXPECT_EQ(prompts.panels.size(), 1u);
    EXPECT_EQ(stored(gala), old);
}

TEST_F(ControllerShowFiles, SaveAsDuringABackgroundSaveWritesBothFilesInOrder) {
    const std::filesystem::path gala = written("Gala.tbtickwell", {row(1, "Intro")});
    Controller& c = makeController(false, [this](ControllerEnvironment& e) { holdShowWrites(e); });
    c.start();
    ASSERT_TRUE(testkit::showInPlace(c));
    ASSERT_TRUE(testkit::openedShow(c, gala));
    addRow(c, 2);
    // Rows 1 and 2, the content at the moment of the first Save. Row 3 is added while that write
    // waits.
    const ShowFile first = c.currentShow();
    ShowFile second;
    {
        std::unique_lock hold(writerGate);
        EXPECT_TRUE(c.showFiles().saveShow(true));
        addRow(c, 3);
        // A second Save while the first runs writes nothing more.
        EXPECT_TRUE(c.showFiles().saveShow(true));
        second = c.currentShow();
        prompts.files.push_back({file("Encore.tbtickwell")});
        EXPECT_TRUE(c.showFiles().saveShowAs(true));
        EXPECT_EQ(prompts.panels.back().proposedName, "Gala.tbtickwell");
    }
    waitForBackgroundSaves(c);
    testkit::drainEvents();

    // Each file holds the show as it was when its own save was asked for: Gala has rows 1 and 2,
    // Encore has rows 1, 2 and 3.
    EXPECT_EQ(stored(gala), first);
    EXPECT_EQ(stored(file("Encore.tbtickwell")), second);
    EXPECT_EQ(c.showState().showURL, file("Encore.tbtickwell"));
    EXPECT_EQ(c.showFiles().showTitle(), "Encore");
    EXPECT_FALSE(c.showFiles().hasUnsavedChanges());
    // The show saved last comes first, and the earlier one stays in the list.
    EXPECT_EQ(knownPaths(c), (std::vector<std::string>{file("Encore.tbtickwell").string(), gala.string()}));
    EXPECT_TRUE(prompts.alerts.empty());
}

TEST_F(ControllerShowFiles, TwoQuickSavesWriteOnceAndAShowChangedBetweenStaysUnsaved) {
    const std::filesystem::path gala = written("Gala.tbtickwell", {row(1, "Intro")});
    Controller& c = makeController(false, [this](ControllerEnvironment& e) { holdShowWrites(e); });
    c.start();
    ASSERT_TRUE(testkit::showInPlace(c));
    ASSERT_TRUE(testkit::openedShow(c, gala));
    addRow(c, 2);
    const ShowFile first = c.currentShow();
    {
        std::unique_lock hold(writerGate);
        EXPECT_TRUE(c.showFiles().saveShow(true));
        addRow(c, 3);
        EXPECT_TRUE(c.showFiles().saveShow(true));
    }
    waitForBackgroundSaves(c);
    testkit::drainEvents();
    // File and saved show both hold rows 1 and 2. The second Save was answered with true but wrote
    // nothing, so row 3 must still count as unsaved once the first write has landed.
    EXPECT_EQ(stored(gala), first);
    EXPECT_EQ(c.showFiles().savedShow(), first);
    EXPECT_TRUE(c.showFiles().hasUnsavedChanges());
}

TEST_F(ControllerShowFiles, TheQuestionsSaveLandsAfterARunningBackgroundSave) {
    const std::filesystem::path gala = written("Gala.tbtickwell", {row(1, "Intro")});
    Controller& c = makeController(false, [](ControllerEnvironment& e) {
        // A delay instead of the gate, because this thread goes on into the question's own save
        // and could not release a gate it was holding. 200 ms should leave the first write still
        // running when the question comes.
        e.beforeShowWrite = [] { std::this_thread::sleep_for(200ms); };
    });
    c.start();
    ASSERT_TRUE(testkit::showInPlace(c));
    ASSERT_TRUE(testkit::openedShow(c, gala));
    addRow(c, 2);
    EXPECT_TRUE(c.showFiles().saveShow(true));
    addRow(c, 3);
    // Rows 1, 2 and 3; the background save started earlier carries only rows 1 and 2.
    const ShowFile last = c.currentShow();
    prompts.answers.push_back(pressed(save));
    EXPECT_TRUE(c.showFiles().askToSaveChanges());
    waitForBackgroundSaves(c);
    testkit::drainEvents();
    // The older snapshot neither overwrote the file nor became the saved show.
    EXPECT_EQ(stored(gala), last);
    EXPECT_EQ(c.showFiles().savedShow(), last);
    EXPECT_FALSE(c.showFiles().hasUnsavedChanges());
}

TEST_F(ControllerShowFiles, AFailedSaveKeepsTheOldFileNameAndTheUnsavedMark) {
    const std::filesystem::path gala = written("Gala.tbtickwell", {row(1, "Intro")});
    Controller& c = opened(gala);
    addRow(c, 2);
    // The folder does not exist, so the file cannot be created there.
    prompts.files.push_back({dir / "missing-folder" / "Encore.tbtickwell"});
    // Closes the alert about the failure; Save As itself asks no save question.
    prompts.answers.push_back(pressed(0));
    EXPECT_FALSE(c.showFiles().saveShowAs(false));
    ASSERT_EQ(prompts.alerts.size(), 1u);
    EXPECT_EQ(prompts.alerts[0].message, "Could not save the file.");
    // The chosen name is taken over only after a successful write, so title and stored path still
    // belong to Gala.
    EXPECT_EQ(c.showFiles().showTitle(), "Gala");
    EXPECT_TRUE(c.showFiles().hasUnsavedChanges());
    EXPECT_EQ(store.text("showPath"), gala.string());
}

// A file that is no show, whether it fails at once or only near its end after thousands of points
// were read, or is made to harm its reader, leaves the current show, its file and its unsaved
// changes exactly as they were.
TEST_F(ControllerShowFiles, ARefusedFileIsNamedForgottenAndChangesNothingElse) {
    ShowFile gala;
    gala.offsetText = "00:00:00:00";
    gala.cues = {row(1, "Intro")};
    std::vector<FaderPoint> points;
    // One point a second, alternating between the two tracks: i = 2900 gives {1, 48, 20, 0} on
    // ch1, since 2900 is 48 * 60 + 20.
    for (int i = 0; i < 3000; ++i) points.emplace_back(UUID::random(), Timecode{1, i / 60 % 60, i % 60, 0}, i % 2 == 0 ? ch1 : ch2, -6);
    // The Controller keeps cleaned points, so the file is given them in that form from the start.
    gala.faderPoints = FaderPoints::cleaned(std::move(points));
    std::ofstream(file("Gala.tbtickwell")) << gala.encode();
    nlohmann::json lateDamage = nlohmann::json::parse(gala.encode());
    // A track given as a name makes this one point unreadable, after the 2900 entries before it
    // were fine. A reader that applied points as it went would already have changed the show.
    lateDamage["faderPoints"][2900]["track"] = "Lead vocal";
    // The binary text passes its length, 10, because the zero byte in seventh place would
    // otherwise end it. Its literal is split after \x7f because the E would be read as another hex
    // digit.
    const struct {
        const char* what;
        std::string text;
    } broken[] = {
        {"wrong type", "{\"version\": 1, \"cues\": 7}"},
        {"not JSON", "Gala, the tour edit"},
        {"a point near the end", lateDamage.dump()},
        {"cut short", gala.encode().substr(0, gala.encode().size() * 2 / 3)},
        // Hostile: nesting that would exhaust the stack of a recursive reader, inside a listed
        // array and outside one, and bytes that are no text at all.
        {"nested in a point", "{\"version\": 1, \"faderPoints\": [" + std::string(200'000, '[')},
        {"nested in a member", "{\"version\": 1, \"sceneFade\": " + std::string(200'000, '{')},
        {"binary", std::string("\x7f" "ELF\x02\x01\x00\xff\xfe\x00", 10)},
    };
    for (const auto& bad : broken) {
        // Run with and without the demonstration, where no file is opened first; what must stay
        // the same is therefore recorded below rather than written out.
        for (const bool demo : {false, true}) {
            SCOPED_TRACE(std::string(bad.what) + (demo ? ", demonstration" : ""));
            const std::filesystem::path brokenFile = file("Broken.tbtickwell");
            std::ofstream(brokenFile, std::ios::trunc) << bad.text;
            Controller& c = makeController(demo);
            c.start();
            ASSERT_TRUE(testkit::showInPlace(c));
            if (!demo) {
                ASSERT_TRUE(testkit::openedShow(c, file("Gala.tbtickwell")));
            }
            // An unsaved change that the refused file must not discard or mark as saved.
            addRow(c, 2);
            const ShowFile before = c.currentShow();
            const std::optional<std::filesystem::path> url = c.showState().showURL;
            // The broken file is listed first, next to a good one: the refusal must remove its
            // entry and leave the other.
            const std::vector<KnownShow> known{KnownShow::of(brokenFile.string(), ShowFile{}),
                                               KnownShow::of(file("Gala.tbtickwell").string(), before)};
            c.showFiles().saveKnownShows(known);
            prompts.alerts.clear();
            prompts.answers.push_back(pressed(0));

            EXPECT_FALSE(testkit::openedShow(c, brokenFile));
            // One alert, the refusal. The unsaved row brings no question on this path.
            ASSERT_EQ(prompts.alerts.size(), 1u);
            EXPECT_EQ(prompts.alerts[0].message, "This file is not a Tallowbrook Tickwell show.");
            EXPECT_EQ(knownPaths(c), std::vector<std::string>{file("Gala.tbtickwell").string()});
            EXPECT_EQ(c.currentShow(), before);
            EXPECT_EQ(c.showState().showURL, url);
            EXPECT_TRUE(c.showFiles().hasUnsavedChanges());
            EXPECT_FALSE(c.showFiles().loading());
        }
    }
}

// While a show file is read the current show stays whole in place; the read show replaces it in
// one step: nothing the views are told of in between is half of one and half of the other.
TEST_F(ControllerShowFiles, AShowIsReadAwayFromTheMainThreadAndPutInPlaceInOneStep) {
    ShowFile next;
    next.offsetText = "00:00:00:00";
    next.cues = {row(1, "Encore"), row(2, "Bows")};
    next.faderPoints = std::vector<FaderPoint>{point(1), point(2), point(3)};
    next.muteCues = std::vector<MuteCue>{mute(4)};
    std::ofstream(file("Encore.tbtickwell")) << next.encode();

    Controller& c = makeController(false, [this](ControllerEnvironment& e) {
        e.beforeShowRead = [this] { readerGate.pass(); };
    });
    c.start();
    ASSERT_TRUE(testkit::showInPlace(c));
    c.scenes().setCues({row(7, "Opener")});
    c.faderAutomation().setFaderPoints({point(9)});
    using Seen = std::pair<std::size_t, std::size_t>;  // rows, points
    // Current is one row and one point, opened is two rows and three points. Both counts differ,
    // so a half-replaced show would appear as {2, 1} or {1, 3} and match neither.
    const Seen current{1, 1};
    const Seen opened{2, 3};
    std::vector<Seen> seen;
    // Takes both counts each time the Controller reports a change, which is when a view would look
    // at them.
    QObject::connect(&c, &Controller::changed, &c, [&] {
        seen.emplace_back(c.scenes().sceneTableState().cues.size(), c.automationState().faderPoints.size());
    });
    // Empty until the callback runs, so that "not answered yet" differs from "failed".
    std::optional<bool> result;
    {
        const Gate::Closed hold(readerGate);
        c.showFiles().openShow(file("Encore.tbtickwell"), [&](bool ok) { result = ok; });
        ASSERT_TRUE(c.showFiles().loading());
        EXPECT_EQ(c.showState().loading->name, "Encore");
        // The condition is never true, so this handles events for the full 100 ms. Neither that
        // nor poll() may bring in any of the show while its read is held.
        testkit::spinUntil([] { return false; }, 100ms);
        c.poll();
        EXPECT_FALSE(result);
        EXPECT_EQ(Seen(c.scenes().sceneTableState().cues.size(), c.automationState().faderPoints.size()), current);
    }
    ASSERT_TRUE(testkit::spinUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    testkit::drainEvents();
    EXPECT_FALSE(c.showFiles().loading());
    EXPECT_EQ(c.currentShow().cues, next.cues);
    // The points are compared in cleaned form, because that is how the Controller holds them after
    // opening.
    EXPECT_EQ(c.automationState().faderPoints, FaderPoints::cleaned(*next.faderPoints));
    EXPECT_EQ(c.automationState().muteCues, next.muteCues);
    // Stops here if no change was reported, since back() below needs at least one entry.
    ASSERT_FALSE(seen.empty());
    for (const Seen& s : seen) EXPECT_TRUE(s == current || s == opened) << s.first << " rows, " << s.second << " points";
    EXPECT_EQ(seen.back(), opened);
}

// The newest Open counts: a read still running when another show is opened is dropped unseen,
// and a new show drops one too.
TEST_F(ControllerShowFiles, TheNewestOpenOrANewShowReplacesAReadStillRunning) {
    const std::filesystem::path gala = written("Gala.tbtickwell", {row(1, "Intro")});
    const std::filesystem::path encore = written("Encore.tbtickwell", {row(2, "Encore")});
    Controller& c = makeController(false, [this](ControllerEnvironment& e) {
        e.beforeShowRead = [this] { readerGate.pass(); };
    });
    c.start();
    ASSERT_TRUE(testkit::showInPlace(c));
    std::vector<std::string> heard;
    {
        const Gate::Closed hold(readerGate);
        c.showFiles().openShow(gala, [&](bool) { heard.push_back("Gala"); });
        // Takes over from the read of Gala: the loading state must name Encore at once, while both
        // reads are held.
        c.showFiles().openShow(encore, [&](bool) { heard.push_back("Encore"); });
        EXPECT_EQ(c.showState().loading->name, "Encore");
    }
    ASSERT_TRUE(testkit::showInPlace(c));
    // Leaves time for a late callback from Gala. A dropped read must not call back at all, not
    // even with false, so `heard` holds one name.
    testkit::spinUntil([] { return false; }, 100ms);
    EXPECT_EQ(heard, std::vector<std::string>{"Encore"});
    EXPECT_EQ(c.showState().showURL, encore);

    {
        const Gate::Closed hold(readerGate);
        c.showFiles().openShow(gala, [&](bool) { heard.push_back("Gala again"); });
        // A file being opened does not block a new show: it ends the loading and drops the read.
        // The program's own stored copy is treated differently, as the next test shows.
        EXPECT_TRUE(c.showFiles().newShow());
        EXPECT_FALSE(c.showFiles().loading());
    }
    testkit::spinUntil([] { return false; }, 100ms);
    EXPECT_EQ(heard, std::vector<std::string>{"Encore"});
    EXPECT_TRUE(c.scenes().sceneTableState().cues.empty());
    EXPECT_FALSE(c.showState().showURL);
}

// Until the program's own copy of the show is read at start, it is the show: no Open, new show or
// Save replaces or writes it, nothing counts as unsaved, and a quit meanwhile writes nothing of it.
TEST_F(ControllerShowFiles, WhileTheStoredShowIsReadItIsNeitherReplacedNorWritten) {
    const std::filesystem::path gala = written("Gala.tbtickwell", {row(1, "Intro")});
    {
        Controller& first = started();
        first.scenes().setCues({row(3, "Stored")});
        first.faderAutomation().setFaderPoints({point(1), point(2)});
        // Writes the program's own copy of the show, one row and two points, which the later
        // starts read back. No show file is involved.
        first.finishAtQuit();
        dropController();
    }
    Controller& c = makeController(false, [this](ControllerEnvironment& e) {
        e.beforeShowRead = [this] { readerGate.pass(); };
    });
    {
        // Closed directly and not through Gate::Closed, because the gate must open while this
        // block is still busy in finishAtQuit.
        readerGate.close();
        c.start();
        ASSERT_TRUE(c.showFiles().loading());
        // The stored copy has no name to display, unlike a file being opened, which shows its own.
        EXPECT_FALSE(c.showState().loading->name);
        std::optional<bool> opened;
        c.showFiles().openShow(gala, [&](bool ok) { opened = ok; });
        // Refused on the spot: the callback has already run with false when openShow returns.
        EXPECT_EQ(opened, false);
        EXPECT_FALSE(c.showFiles().newShow());
        EXPECT_FALSE(c.showFiles().saveShow(false));
        EXPECT_FALSE(c.showFiles().hasUnsavedChanges());
        EXPECT_TRUE(prompts.panels.empty());
        // The quit waits for the reader's thread, which the gate holds: let go of it shortly.
        std::jthread release([&] {
            std::this_thread::sleep_for(100ms);
            readerGate.open();
        });
        EXPECT_TRUE(c.finishAtQuit().empty());
    }
    dropController();
    const Controller& next = started();
    // The two points and the row of the first run are still there, so the quit in the middle of
    // reading did not write an empty show over them.
    EXPECT_EQ(next.automationState().faderPoints.size(), 2u);
    EXPECT_EQ(next.scenes().sceneTableState().cues.size(), 1u);
}

TEST_F(ControllerShowFiles, TheOpenPanelAsksForShowFilesAfterTheQuestion) {
    const std::filesystem::path gala = written("Gala.tbtickwell", {row(1, "Intro")});
    Controller& c = started();
    addRow(c, 4);
    // The answer is for the question about row 4, the file for the panel that follows it.
    prompts.answers.push_back(pressed(dontSave));
    prompts.files.push_back({gala});
    c.showFiles().openShowPanel();
    // openShowPanel returns nothing and the file is read in the background, so the test waits for
    // the show to be in place.
    ASSERT_TRUE(testkit::showInPlace(c));
    ASSERT_EQ(prompts.panels.size(), 1u);
    EXPECT_EQ(prompts.panels[0].title, "Open show");
    EXPECT_EQ(prompts.panels[0].extensions, std::vector<std::string>{"tbtickwell"});
    EXPECT_EQ(c.showState().showURL, gala);
    EXPECT_EQ(c.currentShow().cues, stored(gala).cues);
    EXPECT_FALSE(c.showFiles().hasUnsavedChanges());
    // Without a show the panel opens where the dialogs choose; with one, in the show's folder.
    EXPECT_EQ(prompts.panels[0].directory, std::nullopt);
    prompts.files.push_back({});
    // Nothing is unsaved now, so the panel comes without a question. It is cancelled, as only its
    // starting folder matters.
    c.showFiles().openShowPanel();
    ASSERT_EQ(prompts.panels.size(), 2u);
    EXPECT_EQ(prompts.panels[1].directory, gala.parent_path());
}

TEST_F(ControllerShowFiles, NothingIsReplacedWhileTheShowIsLive) {
    // Each way of being live is paired with each command that would replace the show, giving 2 * 3
    // = 6 runs. The alert has to name the setting that stands in the way.
    const struct {
        const char* what;
        std::function<void(Controller&)> goLive;
        const char* message;
    } lives[] = {
        {"armed", [](Controller& c) { c.scenes().setScenesArmed(true); }, "Turn off Armed first."},
        {"fader automation", [](Controller& c) { c.faderAutomation().setFaderMode(FaderMode::on); }, "Turn fader automation off first."},
    };
    const struct {
        const char* what;
        std::function<void(Controller&)> replace;
    } commands[] = {
        {"open", [](Controller& c) { c.showFiles().openShowPanel(); }},
        {"new", [](Controller& c) { EXPECT_FALSE(c.showFiles().newShow()); }},
        {"offered show", [this](Controller& c) { c.scenes().openOfferedShow(file("Gala.tbtickwell")); }},
    };
    const std::filesystem::path gala = written("Gala.tbtickwell", {row(1, "Intro")});
    for (const auto& live : lives) {
        for (const auto& command : commands) {
            SCOPED_TRACE(std::string(live.what) + ", " + command.what);
            // A new Controller for each pair, so that neither the live state nor the generation
            // count carries over.
            Controller& c = makeController();
            c.start();
            ASSERT_TRUE(testkit::showInPlace(c));
            // There is an unsaved row, yet the one alert expected is the live message: that check
            // has to come before the save question and before the panel.
            addRow(c, 3);
            live.goLive(c);
            const ShowFile before = c.currentShow();
            prompts.alerts.clear();
            prompts.panels.clear();
            prompts.answers.push_back(pressed(0));
            command.replace(c);
            ASSERT_EQ(prompts.alerts.size(), 1u);
            EXPECT_EQ(prompts.alerts[0].message, live.message);
            EXPECT_TRUE(prompts.panels.empty());
            EXPECT_EQ(c.currentShow(), before);
            // The generation goes up with each show put in place (2 after an open and a new show
            // in the test of typed text), so 0 means that nothing was replaced.
            EXPECT_EQ(c.scenes().sceneTableState().showGeneration, 0);
        }
    }
}

TEST_F(ControllerShowFiles, OpeningPutsTheDocumentInPlaceOfEverythingTheOldShowHad) {
    ShowFile show;
    show.offsetText = "00:00:02:00";
    show.cues = {row(1, "Intro")};
    show.sceneNames = {{1, "Intro"}};
    // The file keys names by text: "0/0" is ch1 and "0/1" is ch2, as the check of the merged names
    // below shows.
    show.faderNames = std::map<std::string, std::string>{{"0/0", "From the show"}, {"0/1", "Snare"}};
    std::ofstream(file("Gala.tbtickwell")) << show.encode();

    Controller& c = started();
    // From here to the open, the old show gets values the file does not contain. What is left out
    // of the file must go back to its default, not linger.
    c.faderAutomation().setFaderNames({{ch1, "Kick"}});
    c.faderAutomation().setFaderPoints({point(1)});
    c.inputsOutputs().setOutputRate(FrameRate::fps25);
    c.scenes().setFollowLV1Order(true);
    c.faderAutomation().addFaderRow(ch2);
    c.wavesAndLevels().setLevelRecording(true);
    ASSERT_TRUE(testkit::openedShow(c, file("Gala.tbtickwell")));

    EXPECT_TRUE(c.automationState().faderPoints.empty());
    EXPECT_EQ(c.automationState().faderSetup, FaderSetup());
    EXPECT_FALSE(c.outputState().outputRate);
    EXPECT_EQ(c.outputState().offsetText, "00:00:02:00");
    EXPECT_FALSE(c.scenes().consoleState().followLV1Order);
    // Level recording is a running state and not part of the file, but opening a show turns it off
    // too.
    EXPECT_FALSE(c.levelsState().levelRecording);
    EXPECT_EQ(c.scenes().sceneTableState().sceneNames, show.sceneNames);
    // A strip the console named keeps its name; one without takes the show's.
    EXPECT_EQ(c.consoleValuesState().faderNames, (std::unordered_map<FaderTrack, std::string>{{ch1, "Kick"}, {ch2, "Snare"}}));
    // ch1 is "Kick" here and "From the show" in the file. A name kept from the console must not
    // make a show just opened count as changed.
    EXPECT_FALSE(c.showFiles().hasUnsavedChanges());
}

}  // namespace
}  // namespace tickwell
