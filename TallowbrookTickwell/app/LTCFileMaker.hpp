#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/CancelFlag.hpp"
#include "ltcfile/LTCFile.hpp"
#include "ltcfile/LTCFileRow.hpp"
#include "platform/CoalescedChanges.hpp"
#include "platform/UserDefaults.hpp"
#include "support/FunctionRef.hpp"
#include "time/FrameRate.hpp"

namespace tickwell {

class Prompts;
class RowCommits;
class ScenesAndConsole;
class SerialQueue;

// The LTC file maker: the list of songs to make LTC WAV files for, the settings shared by all
// files, and the creation run that writes and checks the files on a background queue. Main
// thread only; `changed` comes once per event-loop turn with the groups that changed.
class LTCFileMaker : public QObject {
    Q_OBJECT

public:
    enum class Group : unsigned {
        rows = 1,      // rows
        settings = 2,  // rate, sampleRate, level
        run = 4,       // running, progress, results
        notice = 8,    // notice
    };
    Q_DECLARE_FLAGS(Groups, Group)
    Q_FLAG(Groups)

    // Outcome of one row in the last run.
    struct Status {
        enum class Kind { failed, working, ok };
        Kind kind = Kind::working;
        std::string text;  // the row's failure text

        static Status failed(std::string text) { return {Kind::failed, std::move(text)}; }
        static Status working() { return {Kind::working, {}}; }
        static Status ok() { return {Kind::ok, {}}; }
        friend bool operator==(const Status&, const Status&) = default;
    };

    // The editable columns of the list.
    enum class Column { name, start, length };

    // One file of a run, built on the main thread before the run starts.
    struct FileJob {
        UUID id;
        std::filesystem::path target;
        LTCFile::Spec spec;
    };

    // What the maker asks of the window: the questions of a run and of a paste, the end of text
    // editing and the pasteboard; the window installs them. A run without a folder chooser never
    // starts, and a paste that would replace values without a question to ask does nothing.
    struct Prompts {
        // A folder chooser with a title and a confirm button; nothing when the user cancels.
        std::function<std::optional<std::filesystem::path>(const std::string& title, const std::string& confirm)> chooseFolder = {};
        // A modal alert; answers the index of the button pressed (0 for the first).
        std::function<int(const std::string& message, const std::string& informative, const std::vector<std::string>& buttons)>
            ask = {};
        // Ends text editing in the key window, committing a pending cell edit.
        std::function<void()> endEditing = {};
        // The text on the general pasteboard; nothing when it holds none.
        std::function<std::optional<std::string>()> pasteboard = {};
    };

    // The one maker of the program, over the program's settings; created on first use and kept
    // until the process ends.
    static LTCFileMaker& shared();

    // How a run writes each file: LTCFile::write, or a test's stand-in that holds a run at a file.
    using WriteFile = std::function<void(const LTCFile::Spec& spec, const std::filesystem::path& target,
                                         FunctionRef<void(double)> progress, FunctionRef<bool()> cancelled)>;

    // A maker over `d`, loading its list and settings from there.
    explicit LTCFileMaker(UserDefaults& d, WriteFile writeFile = {}, QObject* parent = nullptr);
    // Cancels a run that is going on and waits for it, so no temporary file is left behind.
    ~LTCFileMaker() override;
    LTCFileMaker(const LTCFileMaker&) = delete;
    LTCFileMaker& operator=(const LTCFileMaker&) = delete;

    void setPrompts(Prompts prompts) { prompts_ = std::move(prompts); }

    const std::vector<LTCFileRow>& rows() const { return rows_; }
    FrameRate rate() const { return rate_; }
    int sampleRate() const { return sampleRate_; }
    double level() const { return level_; }
    bool running() const { return running_; }
    double progress() const { return progress_; }
    const std::map<UUID, Status>& results() const { return results_; }
    const std::optional<std::string>& notice() const { return notice_; }
    // The cancel request of the current run; the tab's Cancel button sets it.
    CancelFlag& cancel() { return *cancel_; }

    // The settings, each saved at once. A sample rate other than 44100, 48000 or 96000 Hz, or a
    // level that is not a finite number at or below 0 dBFS, is not taken.
    void setRate(FrameRate rate);
    void setSampleRate(int sampleRate);
    void setLevel(double level);

    // The text without spaces and tabs at either end, as pasted and typed values are read.
    static std::string trimmed(std::string_view text);
    // A length text in seconds: s, m:ss or h:mm:ss, above 0 and at most 24 hours.
    static std::optional<double> lengthSeconds(std::string_view text);

    // (row id, span) of every row whose start and length parse, in list order.
    std::vector<std::pair<UUID, LTCFile::Span>> spans() const;
    // Rows whose span overlaps another row's.
    std::set<UUID> overlaps() const;
    // Appends a row at the next free full or half hour, as long as the last row.
    void addRow();
    // The row's length parses and fits the header sizes at the current sample rate.
    bool lengthFits(const LTCFileRow& row) const;
    // The longest length at the current sample rate, in whole hours.
    int maxHours() const;
    // Every row can be made and no run is going on.
    bool canCreate() const;
    std::string fileName(const LTCFileRow& row) const;

    // One field of a row for a table cell; empty when no row has the id.
    std::string field(const UUID& id, Column column) const;
    // A cell edit: sets the field and saves when it differs. A value with a line break is a
    // block of lines pasted into the cell: the row stays as it is and the block (the
    // pasteboard's text when the value holds it) is pasted into the column from this row down,
    // on the next turn of the event loop.
    void setField(const UUID& id, Column column, const std::string& value);
    // Any of U+000A ... U+000D, U+0085, U+2028, U+2029.
    static bool hasLineBreak(std::string_view text);

    // Pastes one value per line into `column` from row `from` down, adding rows as needed;
    // values that do not fit the column are skipped. Asks before values already there are
    // replaced, then says in the notice what happened, for eight seconds.
    void pasteColumn(const std::string& text, Column column, const UUID& from);
    // Asks for the pre-roll and the last row's length, then replaces the list with (or appends
    // to it) one row per song of `scenes`' scene table, with the fields being typed committed.
    void importFromScenes(const ScenesAndConsole& scenes, RowCommits& rowCommits, tickwell::Prompts& prompts);

    void removeRow(const UUID& id);
    void removeRows(const std::set<UUID>& ids);

    // Asks for a folder (and whether to replace files already there), then writes and checks
    // one file per row in the background, reporting each row's status and the overall progress.
    void create();

Q_SIGNALS:
    void changed(tickwell::LTCFileMaker::Groups groups);

private:
    void load();
    // Writes the list and the three settings to the user defaults.
    void save();
    // Cancels a run that is going on and waits until its task has ended.
    void stopRun();
    void store(const char* key, UserDefaults::Value value);
    void setRows(std::vector<LTCFileRow> rows);
    void setNotice(std::string notice);
    // Removes the notice when it still reads `text`.
    void clearNotice(std::string_view text);
    std::optional<std::size_t> indexOf(const UUID& id) const;
    static std::string LTCFileRow::*member(Column column);
    void endEditing();
    void run(const std::vector<FileJob>& jobs, double total, const std::shared_ptr<CancelFlag>& cancel);
    void reportProgress(double fraction, const LTCFile::Spec& spec, double done, double total);
    void setResult(const UUID& id, const Status& status);
    void finishCreate();
    void onMain(std::function<void()> task);

    UserDefaults& d_;
    WriteFile writeFile_;
    Prompts prompts_;
    std::vector<LTCFileRow> rows_;
    FrameRate rate_ = FrameRate::fps25;
    int sampleRate_ = 48000;
    double level_ = -18;
    bool running_ = false;
    double progress_ = 0;
    std::map<UUID, Status> results_;
    std::shared_ptr<CancelFlag> cancel_ = std::make_shared<CancelFlag>();
    std::optional<std::string> notice_;
    CoalescedChanges changes_;
    std::unique_ptr<SerialQueue> queue_;  // made for the first run
};

}  // namespace tickwell

Q_DECLARE_OPERATORS_FOR_FLAGS(tickwell::LTCFileMaker::Groups)
