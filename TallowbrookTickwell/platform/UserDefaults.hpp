#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <QVariantMap>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "platform/SerialWriter.hpp"

namespace tickwell {

// The per-user settings store: plain keys whose values keep their kind (text, integer, real,
// flag, dictionary of texts, data) across a restart. Readers ask for the kind they expect; a
// value of another kind reads as missing. Safe to use from any thread.
//
// The store holds every value itself; a change takes effect in memory at once and hands a copy
// of the whole state (shared, not copied, until the next change) to the store's one writer, a
// thread of its own where only the newest state counts: a burst of changes costs one write, and
// no caller waits for the disk. Each write replaces the file whole (AtomicFile), so the file on
// disk is always one complete state, whatever moment a kill comes at. A file that does not read
// (damaged before the start, or by another program while this one runs) is never merged with or
// written over: it is kept aside as "<file>.unreadable" and the whole state written anew. A write
// that fails (a full disk) leaves the state whole in memory; writeError() says so until a later
// write reaches the file. Lock order: the store's lock is never held while the writer works or
// is waited for.
class UserDefaults {
public:
    using Dictionary = std::map<std::string, std::string>;
    using Data = std::vector<std::uint8_t>;
    using Value = std::variant<std::string, std::int64_t, double, bool, Dictionary, Data>;

    // The program's store, in the XDG configuration folder; kept until the process ends.
    static UserDefaults& standard();

    // How the file is replaced: AtomicFile::write, or a test's stand-in (a full disk, a crash). It
    // runs on the store's writer.
    using WriteFile = std::function<std::error_code(const std::filesystem::path& file, std::string_view bytes)>;

    // A store kept in `file` (created on the first write).
    explicit UserDefaults(const std::filesystem::path& file, WriteFile writeFile = {});
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    const std::filesystem::path& file() const { return file_; }

    std::optional<Value> object(std::string_view key) const;
    std::optional<std::string> text(std::string_view key) const;
    std::optional<std::int64_t> integer(std::string_view key) const;
    std::optional<double> real(std::string_view key) const;
    std::optional<bool> flag(std::string_view key) const;
    // An integer or a real, as a real.
    std::optional<double> number(std::string_view key) const;
    std::optional<Dictionary> dictionary(std::string_view key) const;
    std::optional<Data> data(std::string_view key) const;
    // Data holding one UTF-8 JSON document; missing when the document does not parse.
    std::optional<nlohmann::json> json(std::string_view key) const;

    void set(std::string_view key, Value value);
    // Sets each key, or removes it when its value is none, in order, and writes the file once.
    void update(const std::vector<std::pair<std::string_view, std::optional<Value>>>& changes);
    void setJSON(std::string_view key, const nlohmann::json& document);
    void remove(std::string_view key);

    // Holds the file back while it lives: what is set meanwhile, on any thread, reaches the file
    // in one write when the last batch ends. For things that must be stored together or not at
    // all (a show's table, automation and settings).
    class Batch {
    public:
        explicit Batch(UserDefaults& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        UserDefaults& store_;
    };

    // For a stored value that does not decode, before the next write of its key replaces it:
    // writes the value as it is (data as its bytes) to a new file beside the settings file,
    // "<file>.<key>.unreadable" (-2, -3, … when taken), and says so in the log. The copy's path;
    // none, and nothing in the log, when there is no such key.
    std::optional<std::filesystem::path> keepUnreadable(std::string_view key) const;

    // The failure of the newest write that ended, empty when it reached the file.
    std::error_code writeError() const;
    // Waits until every change made so far is written (or its write failed). Returns
    // writeError(). For the quit, and for a file that must not reach the disk before the store
    // does.
    std::error_code flush();
    // After a failed write: writes the whole state again and waits for it. Returns writeError().
    std::error_code writeAgain();

private:
    struct State;

    template <class T>
    std::optional<T> as(std::string_view key) const;
    void read();
    // With the lock held: hands the state to the writer, unless a batch holds it back.
    void changed();
    // On the writer.
    void write(const QVariantMap& values);

    std::filesystem::path file_;
    WriteFile writeFile_;
    mutable std::mutex mutex_;
    std::unique_ptr<State> state_;  // guarded by mutex_
    SerialWriter writer_{"tallowbrook.settings"};  // declared last: its waiting write runs first
};

}  // namespace tickwell
