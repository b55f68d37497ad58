/*
 * Turns fuzzer bytes into a valid SQLite database with unpredictable contents and feeds it to the
 * session readers. The input steers which tables survive and what their rows hold, so the fuzzing
 * works on the readers' handling of schema and values, not on SQLite's file parsing. The database
 * is built in memory, serialized to bytes and put in a memory file, because the readers open by
 * path. A broken promise about the scenes aborts, which the fuzzer records as a crash.
 */
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "EmoFile.hpp"
#include "MemoryFile.hpp"
#include "console/EmoReader.hpp"

using namespace tickwell;

namespace {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

const std::vector<std::string> tables{"object", "chainer_params_default_values", "chainer_recall_safe_settings",
                                      "snapshot", "snapshot_chainer_params"};

// Mostly numbers near the ones a session holds (ids, types, small indexes), else anything.
void bindValue(sqlite3_stmt* insert, int column, FuzzedDataProvider& fuzz) {
    // Once the input runs out each draw gives its minimum, so the remaining columns of a row begun
    // before that are bound to -2.
    switch (fuzz.ConsumeIntegralInRange(0, 5)) {
        case 0: sqlite3_bind_int64(insert, column, fuzz.ConsumeIntegralInRange<std::int64_t>(-2, 600)); break;
        case 1: sqlite3_bind_int64(insert, column, fuzz.ConsumeIntegral<std::int64_t>()); break;
        case 2: sqlite3_bind_double(insert, column, fuzz.ConsumeFloatingPoint<double>()); break;
        case 3: {
            const std::string text = fuzz.ConsumeRandomLengthString(40);
            // The transient flag makes SQLite copy the bytes, as the string is gone before the row
            // is inserted. The explicit length keeps embedded zero bytes.
            sqlite3_bind_text(insert, column, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case 4: {
            const std::string blob = fuzz.ConsumeRandomLengthString(40);
            sqlite3_bind_blob(insert, column, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
            break;
        }
        default: sqlite3_bind_null(insert, column); break;
    }
}

// A session file of the console's tables (now and then one missing) holding fuzzed rows.
std::vector<std::uint8_t> sessionFile(FuzzedDataProvider& fuzz) {
    sqlite3* handle = nullptr;
    if (sqlite3_open(":memory:", &handle) != SQLITE_OK) std::abort();
    const Database db(handle);
    if (sqlite3_exec(db.get(), testkit::EmoFile::schema, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    for (const std::string& table : tables) {
        // An exhausted input draws 0 here, so the tables reached after that are dropped; an empty
        // input drops all five.
        if (fuzz.ConsumeProbability<float>() < 0.05f) {
            sqlite3_exec(db.get(), ("drop table " + table).c_str(), nullptr, nullptr, nullptr);
            continue;
        }
        sqlite3_stmt* columns = nullptr;
        // Preparing the query is enough to learn the column count; it is never stepped.
        sqlite3_prepare_v2(db.get(), ("select * from " + table).c_str(), -1, &columns, nullptr);
        const int count = sqlite3_column_count(columns);
        sqlite3_finalize(columns);
        // Three columns give "values (?,?,?)"; the first mark stands outside the loop.
        std::string sql = "insert into " + table + " values (?";
        for (int i = 1; i < count; ++i) sql += ",?";
        sql += ")";
        sqlite3_stmt* insert = nullptr;
        if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &insert, nullptr) != SQLITE_OK) std::abort();
        for (int rows = fuzz.ConsumeIntegralInRange(0, 40); rows > 0; --rows) {
            for (int column = 1; column <= count; ++column) bindValue(insert, column, fuzz);
            sqlite3_step(insert);  // a key that repeats is refused, as the console would
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }
    sqlite3_int64 size = 0;
    // With no flags SQLite returns a buffer the caller owns, hence the copy and the free.
    unsigned char* bytes = sqlite3_serialize(db.get(), "main", &size, 0);
    if (bytes == nullptr) std::abort();
    std::vector<std::uint8_t> file(bytes, bytes + size);
    sqlite3_free(bytes);
    return file;
}

}  // namespace

// Session files from the user: read or refused with a failure, never a crash; scenes come in
// ascending order of number, each with one level per strip, the strips in the same order.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider fuzz(data, size);
    static fuzzing::MemoryFile file;
    file.write(sessionFile(fuzz));
    // Only the reader's own failure counts as a refusal; another exception escapes and ends the
    // run.
    try {
        const EmoReader::Result result = EmoReader::read(file.path());
        const auto stripsOf = [](const SceneLevels& scene) {
            std::vector<FaderTrack> strips;
            for (const SceneLevel& level : scene.levels) strips.push_back(level.track);
            return strips;
        };
        for (std::size_t i = 1; i < result.scenes.size(); ++i) {
            // Equal neighbours pass: 1, 2, 2 is accepted, 2, 1 aborts.
            if (result.scenes[i - 1].number > result.scenes[i].number) std::abort();
            if (stripsOf(result.scenes[i - 1]) != stripsOf(result.scenes[i])) std::abort();
        }
    } catch (const EmoReader::Failure&) {
    }
    (void)readSessionScenes(file.path());
    return 0;
}
