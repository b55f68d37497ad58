/*
 * Keeps named values in one QVariantMap in memory and mirrors that map to a JSON file. Readers
 * copy a value out under mutex_ and convert it to the kind asked for. Changes edit the map under
 * the same lock and end in changed(), which hands the whole map to the writer unless a batch is
 * open. On the writer, write() takes the lock only at its start and end, so serialising and
 * replacing the file run unlocked. The identity recorded after a read or a successful write lets
 * the next write notice that the file was changed elsewhere.
 */
#include "platform/UserDefaults.hpp"

#include <sys/stat.h>

#include <QBuffer>
#include <QFile>
#include <QStandardPaths>
#include <nlohmann/json.hpp>

#include "platform/AsideFile.hpp"
#include "platform/AtomicFile.hpp"
#include "platform/JsonSettingsFormat.hpp"
#include "support/JsonParse.hpp"

namespace tickwell {

namespace {

// What tells one version of the file from another without reading it.
struct FileIdentity {
    // An inode number is unique only within its device, so the two count together.
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0;  // nanoseconds
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// None when stat fails, which covers a file that does not exist yet.
std::optional<FileIdentity> identity(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return std::nullopt;
    constexpr std::int64_t nanoseconds = 1'000'000'000;
    // Seconds and the nanosecond part become one number: 2 s and 5 ns give 2,000,000,005.
    return FileIdentity{status.st_dev, status.st_ino, status.st_size,
                        std::int64_t{status.st_mtim.tv_sec} * nanoseconds + status.st_mtim.tv_nsec};
}

// The file's values; none when it exists but does not read whole.
std::optional<QVariantMap> readFile(const std::filesystem::path& file) {
    QFile in(QString::fromStdString(file.string()));
    // A missing file gives an empty map, so a first start does not count as damage. A file that
    // exists but cannot be opened gives none, the same as one that does not parse.
    if (!in.open(QIODevice::ReadOnly)) return in.exists() ? std::nullopt : std::optional(QVariantMap{});
    QVariantMap values;
    if (!JsonSettingsFormat::read(in, values)) return std::nullopt;
    return values;
}

void keepAside(const std::filesystem::path& file) {
    if (const std::optional<std::filesystem::path> aside = AsideFile::moveAside(file)) {
        qWarning("The settings file %s could not be read; it was kept as %s.", file.c_str(), aside->c_str());
    } else {
        qWarning("The settings file %s could not be read, nor kept aside.", file.c_str());
    }
}

QString qkey(std::string_view key) {
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

std::string utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The stored type alone decides the kind; nothing is converted between text, numbers and flags at
// the top level.
std::optional<UserDefaults::Value> fromVariant(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QString: return utf8(value.toString());
        case QMetaType::LongLong:
        case QMetaType::Int: return std::int64_t{value.toLongLong()};
        case QMetaType::Double: return value.toDouble();
        case QMetaType::Bool: return value.toBool();
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            return UserDefaults::Data(bytes.begin(), bytes.end());
        }
        case QMetaType::QVariantMap: {
            UserDefaults::Dictionary dictionary;
            const QVariantMap map = value.toMap();
            // Entries are turned into text whatever they were, so a number 5 inside the map reads
            // as "5".
            for (auto it = map.begin(); it != map.end(); ++it) dictionary.emplace(utf8(it.key()), utf8(it.value().toString()));
            return dictionary;
        }
        // The value reads as missing but stays in the map, so the next write puts it back into the
        // file.
        default: return std::nullopt;  // a foreign value
    }
}

QVariant toVariant(const UserDefaults::Value& value) {
    return std::visit(
        [](const auto& v) -> QVariant {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                // Stored as LongLong, which fromVariant() turns back into an integer.
                return QVariant::fromValue(static_cast<qint64>(v));
            } else if constexpr (std::is_same_v<T, UserDefaults::Dictionary>) {
                QVariantMap map;
                for (const auto& [key, text] : v) map.insert(qkey(key), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
                return map;
            } else if constexpr (std::is_same_v<T, UserDefaults::Data>) {
                // The explicit size matters because data may contain zero bytes; without it the
                // copy would end at the first one.
                return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
            } else {
                // Only double and bool reach this branch, and QVariant has a constructor for both.
                return QVariant(v);
            }
        },
        value);
}

}  // namespace

struct UserDefaults::State {
    QVariantMap values;
    std::optional<FileIdentity> file;  // the file as this store last read or wrote it
    std::error_code writeError;
    // Batches alive at this moment, on whichever threads; they may nest or overlap.
    int batches = 0;
    bool heldBack = false;  // a write waits for the batches to end
};

UserDefaults& UserDefaults::standard() {
    // Never destroyed: its writers (the Controller's writer threads, the LTC file maker) live until
    // the process ends, and a write still running at exit must not meet a store the static
    // destructors took away. The quit flushes it, so nothing waits for a destructor.
    static auto* store = new UserDefaults(
        std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString()) /
        "TallowbrookTickwell" / "settings.json");
    return *store;
}

// An empty writeFile falls back to AtomicFile::write, because calling an empty std::function
// throws.
UserDefaults::UserDefaults(const std::filesystem::path& file, WriteFile writeFile)
    : file_(file), writeFile_(writeFile ? std::move(writeFile) : WriteFile(AtomicFile::write)), state_(std::make_unique<State>()) {
    read();
}

UserDefaults::Batch::Batch(UserDefaults& store) : store_(store) {
    std::lock_guard guard(store_.mutex_);
    ++store_.state_->batches;
}

UserDefaults::Batch::~Batch() {
    std::lock_guard guard(store_.mutex_);
    // Only the last batch to end writes, and only if something changed meanwhile. With two open,
    // the first to end takes the count from 2 to 1 and does nothing; the second takes it to 0, so
    // changed() no longer holds the write back.
    if (--store_.state_->batches == 0 && store_.state_->heldBack) store_.changed();
}

// Defined here because unique_ptr can delete State only where the type is complete.
UserDefaults::~UserDefaults() = default;

// Takes no lock: it runs only from the constructor, before another thread can know the store.
// After an unreadable file both the values and the identity stay empty.
void UserDefaults::read() {
    if (std::optional<QVariantMap> values = readFile(file_)) {
        state_->values = std::move(*values);
        state_->file = identity(file_);
    } else {
        // Kept aside rather than overwritten by the next write.
        keepAside(file_);
    }
}

std::optional<UserDefaults::Value> UserDefaults::object(std::string_view key) const {
    std::lock_guard guard(mutex_);
    // A missing key gives an invalid QVariant, which the next line turns into none.
    const QVariant value = state_->values.value(qkey(key));
    if (!value.isValid()) return std::nullopt;
    return fromVariant(value);
}

// Matches the exact alternative, so a stored integer 3 is missing for real(); number() is the
// reader that takes both.
template <class T>
std::optional<T> UserDefaults::as(std::string_view key) const {
    const std::optional<Value> value = object(key);
    if (!value || !std::holds_alternative<T>(*value)) return std::nullopt;
    return std::get<T>(*value);
}

std::optional<std::string> UserDefaults::text(std::string_view key) const { return as<std::string>(key); }
std::optional<std::int64_t> UserDefaults::integer(std::string_view key) const { return as<std::int64_t>(key); }
std::optional<double> UserDefaults::real(std::string_view key) const { return as<double>(key); }
std::optional<bool> UserDefaults::flag(std::string_view key) const { return as<bool>(key); }
std::optional<UserDefaults::Dictionary> UserDefaults::dictionary(std::string_view key) const {
    return as<Dictionary>(key);
}

std::optional<UserDefaults::Data> UserDefaults::data(std::string_view key) const { return as<Data>(key); }

std::optional<double> UserDefaults::number(std::string_view key) const {
    const std::optional<Value> value = object(key);
    if (!value) return std::nullopt;
    // A double holds whole numbers exactly only up to 2^53, so an integer beyond that may be
    // rounded.
    if (const auto* integer = std::get_if<std::int64_t>(&*value)) return static_cast<double>(*integer);
    if (const auto* real = std::get_if<double>(&*value)) return *real;
    return std::nullopt;
}

std::optional<nlohmann::json> UserDefaults::json(std::string_view key) const {
    const std::optional<Data> data = as<Data>(key);
    if (!data) return std::nullopt;
    nlohmann::json document = Json::parse(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    // Here a parse failure shows as a discarded document, not as an exception.
    if (document.is_discarded()) return std::nullopt;
    return document;
}

void UserDefaults::set(std::string_view key, Value value) {
    std::lock_guard guard(mutex_);
    // An equal value is not filtered out: setting the same thing again still asks for a write.
    state_->values.insert(qkey(key), toVariant(value));
    changed();
}

// The lock is held over the whole list, so no reader sees half of it and no write can carry half
// of it. When a key occurs twice, its last entry wins.
void UserDefaults::update(const std::vector<std::pair<std::string_view, std::optional<Value>>>& changes) {
    std::lock_guard guard(mutex_);
    for (const auto& [key, value] : changes) {
        if (value) {
            state_->values.insert(qkey(key), toVariant(*value));
        } else {
            state_->values.remove(qkey(key));
        }
    }
    changed();
}

void UserDefaults::setJSON(std::string_view key, const nlohmann::json& document) {
    // dump() throws on text that is not valid UTF-8; that happens before set(), so the stored
    // value is then unchanged.
    const std::string text = document.dump();
    set(key, Data(text.begin(), text.end()));
}

void UserDefaults::remove(std::string_view key) {
    std::lock_guard guard(mutex_);
    state_->values.remove(qkey(key));
    changed();
}

std::optional<std::filesystem::path> UserDefaults::keepUnreadable(std::string_view key) const {
    // Filled under the lock and written after it is released, so other threads do not wait for
    // this copy to reach the disk.
    QByteArray bytes;
    {
        std::lock_guard guard(mutex_);
        const auto found = state_->values.constFind(qkey(key));
        if (found == state_->values.constEnd()) return std::nullopt;
        if (found->typeId() == QMetaType::QByteArray) {
            bytes = found->toByteArray();
        } else {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // A value that is not data has no bytes of its own, so it is saved as a settings
            // document holding just this key.
            JsonSettingsFormat::write(buffer, {{qkey(key), *found}});
        }
    }
    // Appends to the full file name: for the key "cues", settings.json becomes settings.json.cues
    // before AsideFile adds its part.
    std::filesystem::path copy = file_;
    copy += ".";
    copy += std::string(key);
    const std::optional<std::filesystem::path> kept =
        AsideFile::write(copy, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    const std::string name(key);
    if (kept) {
        qWarning("The stored \"%s\" could not be read; it was kept as %s.", name.c_str(), kept->c_str());
    } else {
        qWarning("The stored \"%s\" could not be read, nor kept aside beside %s.", name.c_str(), file_.c_str());
    }
    return kept;
}

std::error_code UserDefaults::writeError() const {
    std::lock_guard guard(mutex_);
    return state_->writeError;
}

// Must be called without mutex_: write() takes that lock on the writer, so waiting here while
// holding it would deadlock.
std::error_code UserDefaults::flush() {
    writer_.finish();
    return writeError();
}

std::error_code UserDefaults::writeAgain() {
    {
        std::lock_guard guard(mutex_);
        // Without a recorded failure nothing is queued and this is a plain flush(). While a batch
        // is open its end brings the write, so none is started here.
        if (state_->writeError && state_->batches == 0) changed();
    }
    return flush();
}

void UserDefaults::changed() {
    // Set anew at each change, so the call made by the last batch's end also clears the flag.
    state_->heldBack = state_->batches > 0;
    if (state_->heldBack) return;
    // The map is shared with the write, not copied: the next change copies it once.
    writer_.write([this, values = state_->values] { write(values); });
}

// Works on the map it was handed, not on state_->values, which other threads may be changing
// meanwhile.
void UserDefaults::write(const QVariantMap& values) {
    std::optional<FileIdentity> known;
    {
        std::lock_guard guard(mutex_);
        known = state_->file;
    }
    // Another program changed the file since this store read or wrote it: a file that no longer
    // reads whole is kept, not replaced, as at the start. One that reads is replaced by the state
    // held here, which is whole.
    if (const std::optional<FileIdentity> now = identity(file_); now && now != known && !readFile(file_)) keepAside(file_);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    JsonSettingsFormat::write(buffer, values);
    // A folder that cannot be made is not reported here; the write below then fails and gives the
    // error.
    std::error_code ignored;
    std::filesystem::create_directories(file_.parent_path(), ignored);
    const std::error_code error = writeFile_(file_, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    std::lock_guard guard(mutex_);
    // Logs a failure once while it repeats: a second "disk full" in a row is silent, but after a
    // success or a different error it is logged again.
    if (error && error != state_->writeError) {
        qWarning("The settings file %s could not be written: %s.", file_.c_str(), error.message().c_str());
    }
    state_->writeError = error;
    // After a failure the old identity stays, so a change made elsewhere is still noticed by the
    // next write.
    if (!error) state_->file = identity(file_);
}

}  // namespace tickwell
