/*
 * Holds the rows and the shared settings, and turns them into a run that writes and checks one
 * file per row. Each edit goes the same way: change the member, save to the user defaults, mark
 * the changed group in changes_, which later emits `changed`. create() copies the rows and
 * settings into FileJobs and hands them to the serial queue, where run() works through them. The
 * background task posts progress, results and the end of the run back through onMain, so rows_,
 * results_, progress_ and running_ are touched on the main thread only. stopRun() has to end that
 * task before the maker goes away, since the task uses `this`.
 */
#include "app/LTCFileMaker.hpp"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/LanguageFlag.hpp"
#include "platform/MainQueue.hpp"
#include "platform/SerialQueue.hpp"
#include "platform/UserDefaults.hpp"
#include "support/Json.hpp"

namespace tickwell {

namespace {

constexpr const char* rowsKey = "ltcFileRows";
constexpr const char* rateKey = "ltcFileRate";
constexpr const char* sampleRateKey = "ltcFileSampleRate";
constexpr const char* levelKey = "ltcFileLevel";

// load() runs in the constructor and sets all these members, so these defaults take effect rather
// than the initialisers in the class. The two must still agree to avoid confusion.
constexpr int defaultSampleRate = 48000;
constexpr double defaultLevel = -18;
constexpr const char* defaultStart = "01:00:00:00";
constexpr const char* defaultLength = "5:00";
// defaultLength in seconds (5 * 60); change the two together. addRow() searches with it when the
// copied length cannot be read.
constexpr double defaultLengthSeconds = 300;

// The writer's arithmetic holds only for these: a sample rate the tab offers, and a level whose
// samples fit 24 bits.
bool isSaneSampleRate(std::int64_t rate) { return rate == 44100 || rate == 48000 || rate == 96000; }
// The finite test is there for minus infinity, which would pass `level <= 0`; NaN fails the
// comparison anyway.
bool isSaneLevel(double level) { return std::isfinite(level) && level <= 0; }

std::string songName(std::size_t number) { return localized<std::string>("Song ", "Lugu ") + std::to_string(number); }

LTCFileRow defaultRow() { return {UUID::random(), songName(1), defaultStart, defaultLength}; }

// One piece of a length text: 1 to 6 characters, a decimal integer (a leading sign allowed) of
// at least 0.
std::optional<double> lengthPiece(std::string_view piece) {
    // Six characters hold at most 999999, so the value fits an int and the sum in lengthSeconds()
    // stays small.
    if (piece.empty() || piece.size() > 6) return std::nullopt;
    // std::from_chars takes a minus sign but no plus sign, so the plus is removed first. A lone
    // "+" is then empty and is refused below, and "+-5" is refused as negative.
    if (piece.front() == '+') piece.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The end check refuses text after the digits, such as "5s" or "1.5"; from_chars alone would
    // accept the leading digits.
    if (piece.empty() || error != std::errc{} || end != piece.data() + piece.size() || value < 0) return std::nullopt;
    return value;
}

std::string cancelledText() { return localized<std::string>("Cancelled", "Katkestatud"); }

}  // namespace

// The one place that maps a column to its field; field(), setField() and pasteColumn() read and
// write through the returned member pointer. A new column needs a case here, or it falls through
// to the name.
std::string LTCFileRow::*LTCFileMaker::member(Column column) {
    switch (column) {
        case Column::name: return &LTCFileRow::name;
        case Column::start: return &LTCFileRow::start;
        case Column::length: return &LTCFileRow::length;
    }
    return &LTCFileRow::name;
}

// Searches the UTF-8 bytes. Bytes 0x0A to 0x0D never occur inside a multi-byte character, and the
// three longer breaks are compared as whole sequences. substr() shortens itself at the end of the
// text, so a cut-off sequence there just does not match.
bool LTCFileMaker::hasLineBreak(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x0A && c <= 0x0D) return true;
        if (text.substr(i, 2) == "\xC2\x85" || text.substr(i, 3) == "\xE2\x80\xA8" || text.substr(i, 3) == "\xE2\x80\xA9") {
            return true;
        }
    }
    return false;
}

LTCFileMaker& LTCFileMaker::shared() {
    // Never destroyed: views and the application object may reach it until the process ends.
    static LTCFileMaker* const maker = [] {
        // Because this object is never destroyed, its destructor cannot end a run; aboutToQuit
        // does it instead. The connection is made only if the application object exists at the
        // first call, so the first use must come after it is constructed.
        auto* made = new LTCFileMaker(UserDefaults::standard());
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, made, [made] { made->stopRun(); });
        }
        return made;
    }();
    return *maker;
}

LTCFileMaker::LTCFileMaker(UserDefaults& d, WriteFile writeFile, QObject* parent)
    : QObject(parent),
      d_(d),
      writeFile_(writeFile ? std::move(writeFile) : WriteFile(LTCFile::write)),
      changes_(*this, [this](unsigned groups) { Q_EMIT changed(Groups::fromInt(static_cast<int>(groups))); }) {
    load();
}

LTCFileMaker::~LTCFileMaker() { stopRun(); }

void LTCFileMaker::stopRun() {
    // The request must come before the reset: destroying the queue waits for its task, and without
    // the flag that wait would last until every file is written. create() makes a new queue if a
    // run starts after this.
    cancel_->set();
    queue_.reset();
}

void LTCFileMaker::load() {
    // The default row stands only when nothing is stored or the list cannot be read. A stored
    // empty list is kept, so a user who removed every row gets no row back.
    rows_ = {defaultRow()};
    if (const auto stored = d_.json(rowsKey)) {
        try {
            rows_ = Json::as<std::vector<LTCFileRow>>(*stored);
        } catch (const nlohmann::json::exception&) {
            // One unreadable row spoils the list: the default row stands instead.
        }
    }
    // Each setting falls back on its own, so one missing or unknown value does not lose the
    // others.
    rate_ = FrameRate::fromLabel(d_.text(rateKey).value_or("")).value_or(FrameRate::fps25);
    const auto sampleRate = d_.integer(sampleRateKey);
    // Checked as a 64-bit number before the cast, so a huge stored value cannot be narrowed into a
    // valid-looking rate.
    sampleRate_ = sampleRate && isSaneSampleRate(*sampleRate) ? static_cast<int>(*sampleRate) : defaultSampleRate;
    const auto level = d_.number(levelKey);
    level_ = level && isSaneLevel(*level) ? *level : defaultLevel;
}

void LTCFileMaker::save() {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const LTCFileRow& row : rows_) list.push_back(row);
    // Bytes that are not UTF-8 are replaced rather than losing the whole list.
    const std::string text = list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    store(rowsKey, UserDefaults::Data(text.begin(), text.end()));
    store(rateKey, std::string(rate_.label()));
    store(sampleRateKey, std::int64_t{sampleRate_});
    store(levelKey, level_);
}

void LTCFileMaker::store(const char* key, UserDefaults::Value value) {
    // Every write reaches the settings file; a value already stored is not written again.
    if (d_.object(key) != value) d_.set(key, std::move(value));
}

void LTCFileMaker::setRate(FrameRate rate) {
    if (rate == rate_) return;
    rate_ = rate;
    save();
    changes_.mark(static_cast<unsigned>(Group::settings));
}

void LTCFileMaker::setSampleRate(int sampleRate) {
    if (sampleRate == sampleRate_ || !isSaneSampleRate(sampleRate)) return;
    sampleRate_ = sampleRate;
    save();
    changes_.mark(static_cast<unsigned>(Group::settings));
}

void LTCFileMaker::setLevel(double level) {
    if (level == level_ || !isSaneLevel(level)) return;
    level_ = level;
    save();
    changes_.mark(static_cast<unsigned>(Group::settings));
}

// The way every change to the list goes, pastes and imports included. Callers build a complete new
// list first, so the saved list and the shown one never hold a half-made edit.
void LTCFileMaker::setRows(std::vector<LTCFileRow> rows) {
    rows_ = std::move(rows);
    save();
    changes_.mark(static_cast<unsigned>(Group::rows));
}

// Reads the pieces from left to right, multiplying by 60 at each colon: "1:02:03" gives 1, then
// 62, then 3723. A fourth piece is refused. Pieces are not held below 60, so "90" and "0:90" both
// mean 90 seconds. Spaces are refused, so callers with typed text trim it first.
std::optional<double> LTCFileMaker::lengthSeconds(std::string_view text) {
    double value = 0;
    int pieces = 0;
    for (std::size_t from = 0;; ++pieces) {
        const std::size_t colon = text.find(':', from);
        const auto piece = lengthPiece(text.substr(from, colon == std::string_view::npos ? text.npos : colon - from));
        if (!piece || pieces == 3) return std::nullopt;
        value = value * 60 + *piece;
        if (colon == std::string_view::npos) break;
        from = colon + 1;
    }
    if (value <= 0 || value > 86400) return std::nullopt;
    return value;
}

// Rows that do not parse are left out, so a position in the result is not a position in rows_;
// that is why each span carries its row's id. Frames become a fraction of a second by the nominal
// rate: at a nominal 25, 01:00:00:05 starts at 3600.2.
std::vector<std::pair<UUID, LTCFile::Span>> LTCFileMaker::spans() const {
    std::vector<std::pair<UUID, LTCFile::Span>> out;
    for (const LTCFileRow& row : rows_) {
        const auto tc = Timecode::parse(row.start);
        const auto length = lengthSeconds(row.length);
        if (!tc || !length) continue;
        const double start = tc->h * 3600.0 + tc->m * 60.0 + tc->s + tc->f / static_cast<double>(rate_.nominal());
        out.push_back({row.id, {start, *length}});
    }
    return out;
}

std::set<UUID> LTCFileMaker::overlaps() const {
    const auto all = spans();
    std::vector<LTCFile::Span> plain;
    // `plain` keeps the order of `all`, so an index reported by overlapping() can be turned back
    // into an id.
    for (const auto& [id, span] : all) plain.push_back(span);
    std::set<UUID> ids;
    for (std::size_t i : LTCFile::overlapping(plain)) ids.insert(all[i].first);
    return ids;
}

void LTCFileMaker::addRow() {
    const std::string length = rows_.empty() ? defaultLength : rows_.back().length;
    std::vector<LTCFile::Span> taken;
    for (const auto& [id, span] : spans()) taken.push_back(span);
    // A last row with an unreadable length is still copied as it stands; only the search uses 300
    // seconds for it. When no free start is found the row gets 00:00:00:00, and if that overlaps
    // another row, canCreate() refuses the list until it is changed.
    const double start = LTCFile::nextFreeStart(taken, lengthSeconds(length).value_or(defaultLengthSeconds)).value_or(0);
    const int hours = static_cast<int>(start) / 3600;
    // Whole minutes are enough because the start is a full or half hour: 5400 gives hour 1 and
    // minute 90 - 60 = 30, so 01:30:00:00.
    const Timecode tc{hours, static_cast<int>(start) / 60 - hours * 60, 0, 0};
    std::vector<LTCFileRow> rows = rows_;
    rows.push_back({UUID::random(), songName(rows_.size() + 1), tc.text(false), length});
    setRows(std::move(rows));
}

bool LTCFileMaker::lengthFits(const LTCFileRow& row) const {
    const auto length = lengthSeconds(row.length);
    return length && *length <= LTCFile::maxSeconds(sampleRate_);
}

int LTCFileMaker::maxHours() const { return static_cast<int>(LTCFile::maxSeconds(sampleRate_) / 3600); }

// create() dereferences the parsed start and length without testing them and divides progress by
// the total length, so the parse checks and the refusal of an empty list must stay. overlaps()
// ignores rows that do not parse, but the loop has already refused those.
bool LTCFileMaker::canCreate() const {
    if (running_ || rows_.empty()) return false;
    for (const LTCFileRow& row : rows_) {
        const auto tc = Timecode::parse(row.start);
        if (!tc || !LTCFile::isValid(*tc, rate_) || !lengthFits(row)) return false;
    }
    return overlaps().empty();
}

std::string LTCFileMaker::fileName(const LTCFileRow& row) const { return LTCFile::fileName(row.name, row.start, rate_); }

std::optional<std::size_t> LTCFileMaker::indexOf(const UUID& id) const {
    const auto row = std::find_if(rows_.begin(), rows_.end(), [&](const LTCFileRow& r) { return r.id == id; });
    if (row == rows_.end()) return std::nullopt;
    return static_cast<std::size_t>(row - rows_.begin());
}

std::string LTCFileMaker::field(const UUID& id, Column column) const {
    const auto row = indexOf(id);
    return row ? rows_[*row].*member(column) : std::string();
}

void LTCFileMaker::setField(const UUID& id, Column column, const std::string& value) {
    if (hasLineBreak(value)) {
        // The pasteboard's block stands for what was pasted, so the cell's old text around it
        // is not pasted with it.
        std::string block = value;
        // With "Intro" in the cell and "A\nB" on the pasteboard, the cell's value may arrive as
        // "IntroA\nB"; only "A\nB" is then pasted. If the value does not contain the pasteboard's
        // text, the whole value is the block.
        if (prompts_.pasteboard) {
            const auto board = prompts_.pasteboard();
            if (board && !board->empty() && value.find(*board) != std::string::npos) block = *board;
        }
        // Put off to a later turn because the paste may open a modal question and ends text
        // editing, while this call can come from the very cell edit that is being committed.
        onMain([this, block = std::move(block), column, id] { pasteColumn(block, column, id); });
        return;
    }
    const auto row = indexOf(id);
    if (!row || rows_[*row].*member(column) == value) return;
    std::vector<LTCFileRow> rows = rows_;
    rows[*row].*member(column) = value;
    setRows(std::move(rows));
}

void LTCFileMaker::endEditing() {
    if (prompts_.endEditing) prompts_.endEditing();
}

void LTCFileMaker::removeRow(const UUID& id) { removeRows({id}); }

void LTCFileMaker::removeRows(const std::set<UUID>& ids) {
    // Must come before rows_ is copied: committing a pending cell edit can change the list, and a
    // copy made earlier would overwrite that edit.
    endEditing();
    std::vector<LTCFileRow> rows;
    for (const LTCFileRow& row : rows_) {
        if (!ids.contains(row.id)) rows.push_back(row);
    }
    setRows(std::move(rows));
    bool dropped = false;
    // The erase stands left of `||` so that it runs for every id; the other way round, the first
    // hit would skip the rest.
    for (const UUID& id : ids) dropped = results_.erase(id) > 0 || dropped;
    if (dropped) changes_.mark(static_cast<unsigned>(Group::run));
}

void LTCFileMaker::setNotice(std::string notice) {
    // Copied here because the timer's lambda takes the string itself to compare with later.
    notice_ = notice;
    changes_.mark(static_cast<unsigned>(Group::notice));
    // A later notice stays when this one's time is up.
    QTimer::singleShot(std::chrono::seconds(8), this, [this, notice = std::move(notice)] { clearNotice(notice); });
}

void LTCFileMaker::clearNotice(std::string_view text) {
    if (notice_ != text) return;
    notice_.reset();
    changes_.mark(static_cast<unsigned>(Group::notice));
}

void LTCFileMaker::create() {
    if (!canCreate() || !prompts_.chooseFolder) return;
    const auto folder = prompts_.chooseFolder(localized<std::string>("Choose a folder for the LTC files", "Vali LTC failide kaust"),
                                              localized<std::string>("Create Here", "Tee siia"));
    if (!folder) return;

    std::vector<FileJob> jobs;
    std::string existing;
    for (const LTCFileRow& row : rows_) {
        const LTCFile::Spec spec{*Timecode::parse(row.start), rate_, *lengthSeconds(row.length), sampleRate_, level_};
        jobs.push_back({row.id, *folder / fileName(row), spec});
        std::error_code ec;
        // symlink_status looks at the link itself, so a link whose target is gone also counts as
        // existing. A path that cannot be queried is not listed.
        if (std::filesystem::symlink_status(jobs.back().target, ec).type() != std::filesystem::file_type::not_found && !ec) {
            if (!existing.empty()) existing += '\n';
            existing += jobs.back().target.filename().string();
        }
    }
    if (!existing.empty()) {
        const std::vector<std::string> buttons{localized<std::string>("Replace", "Asenda"),
                                               localized<std::string>("Cancel", "Katkesta")};
        // Only button 0 goes on. Nothing of the maker's state has changed up to here, so leaving
        // keeps the last run's results.
        if (!prompts_.ask ||
            prompts_.ask(localized<std::string>("Replace existing files?", "Kas asendan olemasolevad failid?"), existing, buttons) != 0) {
            return;
        }
    }

    // Set before the task is queued, so canCreate() refuses a second run from now on.
    running_ = true;
    progress_ = 0;
    results_.clear();
    double total = 0;
    for (const FileJob& job : jobs) {
        results_[job.id] = Status::working();
        total += job.spec.seconds;
    }
    // Replaced before the lambda copies it, so cancel() and the task share one flag. The task's
    // own shared_ptr keeps that flag alive when a later run replaces cancel_.
    cancel_ = std::make_shared<CancelFlag>();
    changes_.mark(static_cast<unsigned>(Group::run));

    if (!queue_) queue_ = std::make_unique<SerialQueue>("tickwell.ltcfiles");
    queue_->async([this, jobs = std::move(jobs), total, cancel = cancel_] { run(jobs, total, cancel); });
}

// Runs on the background queue and works from its own copies, so edits to the rows or settings
// during a run do not reach it. A file that fails does not stop the rest; only a cancel request
// does. The files then left over keep the status working until finishCreate().
void LTCFileMaker::run(const std::vector<FileJob>& jobs, double total, const std::shared_ptr<CancelFlag>& cancel) {
    const auto cancelled = [&] { return cancel->isSet(); };
    double done = 0;
    for (const FileJob& job : jobs) {
        Status status;
        try {
            writeFile_(job.spec, job.target, [&](double f) { reportProgress(f, job.spec, done, total); }, cancelled);
            const bool ok = LTCFile::verify(job.spec, job.target, cancelled).ok;
            status = ok ? Status::ok() : Status::failed(localized<std::string>("Check failed", "Kontroll ebaõnnestus"));
        } catch (const LTCFile::Cancelled&) {
            status = Status::failed(cancelledText());
        } catch (const std::exception&) {
            status = Status::failed(localized<std::string>("Could not write", "Ei saanud kirjutada"));
        }
        // The id and status are copied because the jobs belong to this task and may be gone when
        // the main thread gets to them.
        onMain([this, id = job.id, status] { setResult(id, status); });
        if (cancel->isSet()) break;
        // A failed file counts as done too, so the next file's progress starts at the right place.
        done += job.spec.seconds;
    }
    // Posted last, and posts arrive in order, so every result is in place before the run is
    // declared over.
    onMain([this] { finishCreate(); });
}

void LTCFileMaker::reportProgress(double fraction, const LTCFile::Spec& spec, double done, double total) {
    // Files are weighted by length. With files of 300 and 100 seconds, half of the second gives
    // (0.5 * 100 + 300) / 400 = 0.875.
    const double value = (fraction * spec.seconds + done) / total;
    onMain([this, value] {
        progress_ = value;
        changes_.mark(static_cast<unsigned>(Group::run));
    });
}

void LTCFileMaker::setResult(const UUID& id, const Status& status) {
    results_[id] = status;
    changes_.mark(static_cast<unsigned>(Group::run));
}

void LTCFileMaker::finishCreate() {
    for (auto& [id, status] : results_) {
        // Rows still working here were never reached because the run was cancelled; rows already
        // finished keep their result.
        if (status.kind == Status::Kind::working) status = Status::failed(cancelledText());
    }
    running_ = false;
    changes_.mark(static_cast<unsigned>(Group::run));
}

void LTCFileMaker::onMain(std::function<void()> task) {
    // Delivered in the order posted, and dropped when the maker is gone.
    MainQueue::async(*this, std::move(task));
}

}  // namespace tickwell
