/*
 * Turns an LV1 session file into fader levels per scene and a list of Recall Safe strips, or into
 * scene names alone. The full read works on a temporary copy: it collects the usable strips by
 * object id, then the default levels, the Recall Safe settings, the scenes and their stored
 * levels, and joins them in memory. The strips must come first, because the Recall Safe settings
 * refer to their ids. That path throws when something fails, while the names path queries the
 * given file directly and returns nothing.
 */
#include "console/EmoReader.hpp"

#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <span>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "console/EmoDatabase.hpp"
#include "support/PosixFile.hpp"
#include "support/UUID.hpp"

namespace tickwell {

namespace {

// Parameter 425 of a strip is its fader level in dB; Recall Safe settings use filter 17.
constexpr const char* objectsSQL = "select id, obj_type, obj_index, coalesce(recall_safe, 0) from object";
constexpr const char* defaultLevelsSQL =
    "select obj_type, param_value from chainer_params_default_values where param_id = 425";
constexpr const char* recallSafeSQL =
    "select chainer_id from chainer_recall_safe_settings where snapshot_settings_filter = 17 and check_state != 0";
constexpr const char* scenesSQL = "select id, number, coalesce(name, '') from snapshot where number >= 0 order by number";
constexpr const char* sceneLevelsSQL =
    "select snapshot_id, chainer_id, param_value from snapshot_chainer_params where param_id = 425";
constexpr const char* sceneNamesSQL = "select number, name from snapshot where number >= 0 order by number";

constexpr std::int64_t lastStripIndex = 511;
constexpr double minLevel = -144;
constexpr double maxLevel = 10;

bool isUsableStrip(std::int64_t type, std::int64_t idx) {
    const auto& types = FaderTrack::supportedTypes;
    return std::find(types.begin(), types.end(), type) != types.end() && idx >= 0 && idx <= lastStripIndex;
}

// NaN and both infinities become -144, so a broken value reads as silence rather than full level;
// 12.5 becomes 10.
double clampedLevel(double db) { return std::isfinite(db) ? std::clamp(db, minLevel, maxLevel) : minLevel; }

// A temporary copy of the session file, deleted with this object. The session file is opened
// without waiting on a FIFO or on another program's lease (PosixFile::forReading). A failure is
// thrown as the file system's copy error.
class TemporaryCopy {
public:
    explicit TemporaryCopy(const std::filesystem::path& file)
        : path_(std::filesystem::temp_directory_path() / ("tb-emo-" + UUID::random().text() + ".sqlite")) {
        try {
            PosixFile in = PosixFile::forReading(file);
            // O_EXCL makes the open fail when the path already exists, instead of writing into
            // that file.
            PosixFile out(path_, O_WRONLY | O_CREAT | O_EXCL);
            std::vector<std::uint8_t> block(copyBlock);
            for (std::size_t got = in.readFully(block); got > 0; got = in.readFully(block)) {
                out.writeAll(std::span(block).first(got));
            }
            out.close();
        } catch (const std::system_error& failure) {
            // The destructor does not run for an object whose constructor throws, so a
            // half-written copy has to be removed here.
            remove();
            throw std::filesystem::filesystem_error("cannot copy the session file", file, path_, failure.code());
        }
    }
    ~TemporaryCopy() { remove(); }
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    void remove() const noexcept {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    static constexpr std::size_t copyBlock = 1 << 20;
    std::filesystem::path path_;
};

// For tables a session must have: a statement that does not compile means the file is not a
// session. The optional Recall Safe table goes through prepare() directly, where absence is no
// error.
EmoDatabase::Statement query(const EmoDatabase& db, const char* sql) {
    auto statement = db.prepare(sql);
    if (!statement) throw EmoReader::Failure(EmoReader::Failure::notSession);
    return std::move(*statement);
}

// A file that breaks off in the middle is damaged: a part of its levels or Recall Safe strips
// must not pass for the whole.
template <class Row>
void eachRow(EmoDatabase::Statement& statement, Row&& row) {
    if (!statement.eachRow(row)) throw EmoReader::Failure(EmoReader::Failure::notSession);
}

struct Scene {
    std::int64_t id;
    std::int64_t number;
    std::string name;
};

}  // namespace

const char* EmoReader::Failure::what() const noexcept {
    return reason == open ? "the LV1 session file could not be opened" : "the file is not an LV1 session";
}

EmoReader::Result EmoReader::read(const std::filesystem::path& file) {
    // Declared before the database and the statements, so it is destroyed after them and the copy
    // is deleted once they are closed.
    const TemporaryCopy copy(file);
    const auto db = EmoDatabase::open(copy.path());
    if (!db) throw Failure(Failure::open);

    std::map<std::int64_t, FaderTrack> strips;  // by object id
    std::unordered_set<FaderTrack> safe;
    auto objects = query(*db, objectsSQL);
    eachRow(objects, [&] {
        const auto id = objects.integer(0), type = objects.integer(1), idx = objects.integer(2);
        // Rows with missing values, unsupported types or an index outside 0 to 511 are skipped
        // without failing the read.
        if (!id || !type || !idx || !isUsableStrip(*type, *idx)) return;
        const FaderTrack strip{*type, *idx};
        strips[*id] = strip;
        // Being a set, `safe` lists a strip once even when both its object flag and a Recall Safe
        // setting mark it.
        if (objects.integer(3).value_or(0) != 0) safe.insert(strip);
    });

    std::unordered_map<std::int64_t, double> defaults;  // by strip type
    auto defaultLevels = query(*db, defaultLevelsSQL);
    eachRow(defaultLevels, [&] {
        const auto type = defaultLevels.integer(0);
        const auto level = defaultLevels.number(1);
        if (type && level) defaults[*type] = *level;
    });

    // Older session files have no Recall Safe settings; the object flags are all there is then.
    if (auto settings = db->prepare(recallSafeSQL)) {
        eachRow(*settings, [&] {
            const auto id = settings->integer(0);
            // A setting may name an object that was not kept as a strip; it is ignored.
            const auto strip = id ? strips.find(*id) : strips.end();
            if (strip != strips.end()) safe.insert(strip->second);
        });
    }

    std::vector<Scene> scenes;
    auto sceneRows = query(*db, scenesSQL);
    eachRow(sceneRows, [&] {
        const auto id = sceneRows.integer(0), number = sceneRows.integer(1);
        // SQLite columns can hold text or fractions whatever their declared type; integer() gives
        // nothing for these, and the scene is left out.
        if (id && number && *number >= 0) scenes.push_back({*id, *number, sceneRows.text(2)});
    });

    std::unordered_map<std::int64_t, std::unordered_map<std::int64_t, double>> levels;  // snapshot id -> object id -> dB
    auto levelRows = query(*db, sceneLevelsSQL);
    eachRow(levelRows, [&] {
        const auto snapshot = levelRows.integer(0), object = levelRows.integer(1);
        const auto level = levelRows.number(2);
        if (snapshot && object && level) levels[*snapshot][*object] = *level;
    });

    if (scenes.empty() || strips.empty()) throw Failure(Failure::notSession);

    Result result;
    result.scenes.reserve(scenes.size());
    for (Scene& scene : scenes) {
        const auto stored = levels.find(scene.id);
        SceneLevels sceneLevels{.number = scene.number, .name = std::move(scene.name), .levels = {}};
        sceneLevels.levels.reserve(strips.size());
        // Each scene gets a level for every strip: the stored one, else the default of the strip's
        // type, else -144. With a type default of -6, a strip stored at 3.5 gets 3.5 and one
        // without a stored level gets -6.
        for (const auto& [object, strip] : strips) {
            std::optional<double> level;
            if (stored != levels.end()) {
                const auto value = stored->second.find(object);
                if (value != stored->second.end()) level = value->second;
            }
            if (!level) {
                const auto fallback = defaults.find(strip.type);
                level = fallback != defaults.end() ? fallback->second : minLevel;
            }
            sceneLevels.levels.push_back({strip, clampedLevel(*level)});
        }
        // `strips` runs in object id order, but the result is ordered by track. The stable sort
        // keeps id order between objects that share a track.
        std::stable_sort(sceneLevels.levels.begin(), sceneLevels.levels.end(),
                         [](const SceneLevel& a, const SceneLevel& b) { return a.track < b.track; });
        result.scenes.push_back(std::move(sceneLevels));
    }
    result.safe.assign(safe.begin(), safe.end());
    std::sort(result.safe.begin(), result.safe.end());
    return result;
}

// Absent when the file cannot be opened, has no matching table or breaks off midway, so a partial
// list is not returned. When a number occurs twice, the later row's name stays.
std::optional<SceneNames> readSessionScenes(const std::filesystem::path& file) {
    const auto db = EmoDatabase::open(file);
    if (!db) return std::nullopt;
    auto statement = db->prepare(sceneNamesSQL);
    if (!statement) return std::nullopt;
    SceneNames names;
    const bool complete = statement->eachRow([&] {
        const auto number = statement->integer(0);
        // The console counts scenes from 0; the table from 1.
        if (number && *number >= 0 && *number < std::numeric_limits<std::int64_t>::max()) {
            names[*number + 1] = statement->text(1);
        }
    });
    if (!complete) return std::nullopt;
    return names;
}

}  // namespace tickwell
