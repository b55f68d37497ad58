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
#include "app/controller/ShowState.hpp"
#include "app/controller/StateGroup.hpp"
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
        // The scene table's show generation: a write becomes the file of the show it was asked under only.
        std::function<std::int64_t()> showGeneration;
        // Puts a read show (or, for a new show, an empty one) into every area, the store written in one
        // batch marked with the show before its waveform and level files, then hands over to the console.
        // The show's file is already set.
        std::function<void(const ShowFile&)> applyShow;
        std::function<void()> applyNewShow;
        // The waveform and level files' newest writes that failed and another try of those; for the
        // quit, the automation (with the settings file) and those files written at once.
        std::function<std::vector<WriteOutcomes::Failure>()> listFileFailures;
        std::function<void()> retryListFiles;
        std::function<void()> writeStoredNow;
    };

    ShowFiles(ControllerEnvironment& environment, Hooks hooks);

    const ShowState& showState() const { return show_; }
    // The show as last saved or opened: what unsaved changes are told against.
    const std::optional<ShowFile>& savedShow() const { return savedShow_; }

    // --- The Scenes tab's lines about the show ---
    void setSessionName(std::optional<std::string> name);
    void setSessionNotice(std::optional<std::string> notice);
    void setSessionError(std::optional<std::string> error);

    // --- Show files ---
    // The show file's extension, without the dot; the file panels offer only such files.
    static constexpr const char* showFileExtension = "tbtickwell";
    // The show stored at `path`, checked and cleaned; none when it cannot be read or is no show.
    // Shows nothing to the engineer: the caller decides what to say.
    static std::optional<ShowFile> readShow(const std::filesystem::path& path);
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
    // differs once it holds rows, automation or level data.
    bool hasUnsavedChanges() const;
    // The last show's file read at start as the current show's own; a missing or unreadable one
    // is neither opened nor reported.
    void restoreLastShow();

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
    // Reads the file and makes it the current show; a file that is no show is named to the
    // engineer, leaves the known shows and changes nothing else. The caller runs the live guard
    // and the save question.
    bool openShow(const std::filesystem::path& path);
    // An empty show; false when refused while live or when the save question was cancelled.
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
    bool startShowWrite(const std::filesystem::path& path, bool sync);
    void showWritten(bool ok, const std::filesystem::path& path, const ShowFile& show, ShowWrite write);
    // The show's stored form, replaced whole; false when it could not be encoded or written.
    static bool writeShowFile(const ShowFile& show, const std::filesystem::path& path);

    ControllerEnvironment& env_;
    Hooks hooks_;

    ShowState show_;
    std::optional<ShowFile> savedShow_;
    int showSavesRunning_ = 0;            // background saves handed to the show writer and not completed
    std::uint64_t showWritesAsked_ = 0;   // every write of a show file is numbered when it is asked
    std::uint64_t showWriteApplied_ = 0;  // the newest write that became the show's file
    // The stored copy: the show its parts belong to, and the last try again while a write fails.
    UUID storedShow_ = UUID::random();
    Clock::time_point lastStoreRetry_{};

    // The writers: declared last, so that they are drained first.
    SerialWriter storeRetryWriter_{"tallowbrook.store"};
    // Show files: every write asked for is made, one at a time, in the order asked.
    SerialQueue showWriter_{"tallowbrook.show"};
};

}  // namespace tickwell
