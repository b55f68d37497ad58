#pragma once

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/controller/ControllerEnvironment.hpp"
#include "app/controller/ShowReader.hpp"
#include "app/controller/ShowState.hpp"
#include "app/controller/StateGroup.hpp"
#include "faders/FaderPlan.hpp"
#include "faders/FaderSetup.hpp"
#include "platform/SerialQueue.hpp"
#include "platform/SerialWriter.hpp"
#include "platform/WriteOutcomes.hpp"
#include "show/KnownShow.hpp"
#include "show/ShowFile.hpp"
#include "support/UUID.hpp"

namespace tickwell {

// The Controller's area of the show's files: the current show's file, its title and unsaved
// mark, the remembered shows, Save and Save As on the one show writer, opening and new shows,
// and the program's own stored copy of the show with its warning and the question at quit.
//
// What a show holds is gathered from and put into every area, so the document of the current
// state and putting a read show in place are the Controller's, reached through hooks. The
// Controller owns it and publishes its state under the group show. Main thread only.
class ShowFiles : public QObject {
    Q_OBJECT

public:
    using Clock = ControllerEnvironment::Clock;

    // How much the current show holds, for the quick part of the unsaved check.
    struct Contents {
        std::size_t cues = 0;
        std::size_t faderPoints = 0;
        std::size_t muteCues = 0;
        std::size_t levelTakes = 0;
        std::size_t audioWaves = 0;
        std::size_t inputTakes = 0;
        bool setup = false;  // a fader setup or scene fade that a show keeps
    };
    // What the area needs of the Controller around it.
    struct Hooks {
        std::function<void(StateGroup)> mark;
        // Commits the text fields being typed, before the show is judged or written.
        std::function<void()> commitRows;
        // While the show must not be replaced: says so and answers true.
        std::function<bool()> blockIfLive;
        // The document of the current state, as a save writes it, and how much it holds.
        std::function<ShowFile()> currentShow;
        std::function<Contents()> contents;
        // For the unsaved check: the document without its long lists (points, mute changes,
        // level shapes, waveforms); whether those lists equal the ones of a document; and a
        // number raised by every change of them, so that they are compared once per change and
        // not whenever the window's header is drawn.
        std::function<ShowFile()> currentHead;
        std::function<bool(const ShowFile&)> sameLists;
        std::function<std::uint64_t()> listsRevision;
        // The scene table's show generation: a write becomes the file of the show it was asked under only.
        std::function<std::int64_t()> showGeneration;
        // How an opened show's fader plan is made away from the main thread: asked for on the main
        // thread as the read begins, the function it gives runs on the reader.
        std::function<std::function<FaderPlan(const ShowFile&)>()> showPlanner;
        // Puts a read show with its plan (or, for a new show, an empty one) into every area, the store
        // written in one batch marked with the show before its automation, waveform and level files, then
        // hands over to the console. The show's file is already set.
        std::function<void(ShowFile, FaderPlan)> applyShow;
        std::function<void()> applyNewShow;
        // The automation, waveform and level files' newest writes that failed and another try of
        // those; for the quit, what of them is owed or failed written at once.
        std::function<std::vector<WriteOutcomes::Failure>()> listFileFailures;
        std::function<void()> retryListFiles;
        std::function<void()> writeStoredNow;
    };

    ShowFiles(ControllerEnvironment& environment, Hooks hooks);

    const ShowState& showState() const { return show_; }
    // The show as last saved or opened: what unsaved changes are told against.
    const std::optional<ShowFile>& savedShow() const { return savedShow_; }
    // A show is being read: edits wait until it is in place.
    bool loading() const { return show_.loading.has_value(); }

    // --- The Scenes tab's lines about the show ---
    void setSessionName(std::optional<std::string> name);
    void setSessionNotice(std::optional<std::string> notice);
    void setSessionError(std::optional<std::string> error);

    // --- Show files ---
    // The show file's extension, without the dot; the file panels offer only such files.
    static constexpr const char* showFileExtension = "tbtickwell";
    // The show stored at `path`, checked and cleaned; none when it cannot be read or is no show.
    // Shows nothing to the engineer: the caller decides what to say. A blocking read, decoded as
    // it is read; `progress` as for ShowFile::read.
    static std::optional<ShowFile> readShow(const std::filesystem::path& path, const StreamedFile::Progress& progress = {});
    // Remembered shows, most recently used first; empty when none decode.
    std::vector<KnownShow> loadKnownShows() const;
    // Keeps the first 200; in every mode.
    void saveKnownShows(std::span<const KnownShow> shows);
    // Puts the show at `path` first among the remembered shows (not in demonstration mode).
    void rememberShow(const std::filesystem::path& path, const ShowFile& show);
    // The show file's name without its extension, or "Unsaved show" while it has no file.
    std::string showTitle() const;
    // Whether a show keeps `setup`: which rows are open and the rate do not count.
    static bool keepsSetup(const FaderSetup& setup);
    // Whether the current show differs from the one last saved or opened; a show never saved
    // differs once it holds rows, automation or level data. The stored copy still being read at
    // start has none.
    bool hasUnsavedChanges() const;
    // The last show's file as read at start (away from the main thread, with the stored copy),
    // made the current show's own; a missing or unreadable one is neither opened nor reported.
    void putLastShow(const std::filesystem::path& path, std::optional<ShowFile> show);

    // --- Reading a show (ShowFilesOpen.cpp) ---
    // Reads on the show reader, away from the main thread, while the show counts as loading (a
    // bar in the window says how far it got once it takes longer than a moment), then puts the
    // result in place with `done` on the main thread. `name`: the show file's name being opened,
    // none for the program's own stored copy; `bytes`: the size of what `read` reads. A newer
    // read, a new show and an opened one stop it: nothing of it arrives then.
    template <class T>
    void load(std::optional<std::string> name, std::uint64_t bytes, std::function<T(ShowReader::Progress&)> read,
              std::function<void(T)> done) {
        assertMain();
        show_.loading = ShowLoad{.name = std::move(name), .progress = std::nullopt};
        loadStarted_ = env_.now();
        hooks_.mark(StateGroup::show);
        reader_.read<T>(
            bytes,
            [before = env_.beforeShowRead, read = std::move(read)](ShowReader::Progress& progress) {
                if (before) before();
                return read(progress);
            },
            [this, done = std::move(done)](T result) {
                endLoad();
                done(std::move(result));
            });
    }
    // On every poll while a show is read: the progress, once the read has taken longer than a
    // moment.
    void followLoad(Clock::time_point now);
    // Stops the read that runs: nothing of it is put in place.
    void stopLoad();
    // For the quit: the same, and returns once the reader's thread has let go of it.
    void stopLoadAndWait();

    // --- Saving (ShowFilesSave.cpp) ---
    // Commits the rows being typed, then asks Save / Don't Save / Cancel when the show has
    // unsaved changes; true when the caller may go on (a save asked for here is written first).
    bool askToSaveChanges();
    // To the show's file, or under a name asked for when it has none. `background`: the file is
    // written on the show writer and the answer is true at once; a Save while a save runs is
    // dropped (the running one writes its own copy of the show).
    bool saveShow(bool background);
    // Asks for a file, then writes it; always written, after any write still running.
    bool saveShowAs(bool background);
    // Writes the show as it is now to `path`; `sync` waits for the write (and for any write
    // still running before it) and answers whether it succeeded.
    bool writeShow(const std::filesystem::path& path, bool sync);
    // A background save runs.
    bool showSaving() const { return showSavesRunning_ > 0; }
    // For the quit path: returns once every show file asked for is written (their completions
    // still come on the main queue).
    void finishShowWrites();

    // --- Opening and new shows (ShowFilesOpen.cpp) ---
    // The "Open" command: the live guard, the save question, then the open panel.
    void openShowPanel();
    // Reads the file away from the main thread, then makes it the current show in one step; a
    // file that is no show is named to the engineer, leaves the known shows and changes nothing
    // else. `opened` hears which it was, unless another show replaced the read first. The caller
    // runs the live guard and the save question. Refused (not opened) while the program's own
    // stored copy is still being read at start, as is a new show: that copy is the show until
    // it is in place.
    void openShow(const std::filesystem::path& path, std::function<void(bool opened)> opened = {});
    // An empty show; false when refused (while live, or while the stored copy is read at start)
    // or when the save question was cancelled.
    bool newShow();
    // What opening and a new show share, run first by applyShow and applyNewShow: what the
    // program stores belongs to the new show from now on, and the old show's notices go.
    void beginReplacement();

    // --- The program's own stored copy (ShowFilesStored.cpp) ---
    // The settings file's parts of the show are written in one write; each waveform and level
    // file is marked in the store with the show it holds once it is written. A start that finds
    // a file of another show than the settings' takes that part from the show's file (none: an
    // empty list) and says so in the log. A store without the mark (an older version's) is taken
    // as it is and marked.
    void restoreShowMark();
    // The show the stored parts belong to.
    const UUID& storedShow() const { return storedShow_; }
    // In the store's batch of a replaced show: its file as the one to open at the next start
    // (none for a new show) and the show's mark.
    void storeShow();
    // The store's key that names the show a list file holds: "levels.json" gives "levelsShow".
    static std::string storedMarkKey(const char* name);
    bool storedPartIsCurrent(const char* name) const;
    // While stored state cannot be written: the warning's state, and every few seconds another
    // try of what failed.
    void checkStoredWrites(Clock::time_point now);
    // The files of what the program keeps between starts whose newest write failed, the
    // settings file first, with the system's reasons. Empty in demonstration mode.
    std::vector<WriteOutcomes::Failure> unwrittenFiles() const;
    // Before a quit the engineer asked for: commits the rows being typed and writes once more,
    // at once, everything kept between starts that is due or failed. When something still cannot
    // be written, asks Save As / Quit Anyway / Cancel. True when the program may quit: nothing
    // is left unwritten, Quit Anyway, or the show was saved under a name.
    bool askToQuit();

Q_SIGNALS:
    // The Controller's report of each turn, for the area's views: its own group among every
    // other one that changed.
    void changed(tickwell::StateGroups groups);

private:
    // A show file's write carries its number and the show generation it was asked under: its
    // completion makes the file the show's own only while that show is still the current one
    // and no newer write already did.
    struct ShowWrite {
        std::uint64_t number = 0;
        std::int64_t generation = 0;
    };

    void assertMain() const;
    // Whether settings and show data are written (not in demonstration mode).
    bool storing() const { return !env_.demo; }
    // The whole comparison with the show last saved or opened.
    bool showDiffersFromSaved() const;
    void setSavedShow(std::optional<ShowFile> show);
    bool readingStoredCopy() const { return show_.loading && !show_.loading->name; }
    // An opened show as read, with the plan made of it.
    struct ReadShow {
        std::optional<ShowFile> show;
        FaderPlan plan;
    };
    // The read of an opened show put in place, or its failure told.
    bool putOpenedShow(const std::filesystem::path& path, ReadShow read);
    void endLoad();
    bool startShowWrite(const std::filesystem::path& path, bool sync);
    void showWritten(bool ok, const std::filesystem::path& path, const ShowFile& show, ShowWrite write);
    // The show's stored form, replaced whole; false when it could not be encoded or written.
    static bool writeShowFile(const ShowFile& show, const std::filesystem::path& path);

    ControllerEnvironment& env_;
    Hooks hooks_;

    ShowState show_;
    std::optional<ShowFile> savedShow_;
    // The saved show as the unsaved check compares it: without its long lists, normalised; and
    // whether the lists were the same at the lists' revision last compared.
    std::optional<ShowFile> savedHead_;
    struct ListsCompared {
        std::uint64_t revision = 0;
        bool same = false;
    };
    mutable std::optional<ListsCompared> listsCompared_;
    Clock::time_point loadStarted_{};
    int showSavesRunning_ = 0;            // background saves handed to the show writer and not completed
    std::uint64_t showWritesAsked_ = 0;   // every write of a show file is numbered when it is asked
    std::uint64_t showWriteApplied_ = 0;  // the newest write that became the show's file
    // The stored copy: the show its parts belong to, and the last try again while a write fails.
    UUID storedShow_ = UUID::random();
    Clock::time_point lastStoreRetry_{};

    // The reader and the writers: declared last, so that they are stopped and drained first.
    ShowReader reader_{*this};
    SerialWriter storeRetryWriter_{"tallowbrook.store"};
    // Show files: every write asked for is made, one at a time, in the order asked.
    SerialQueue showWriter_{"tallowbrook.show"};
};

}  // namespace tickwell
