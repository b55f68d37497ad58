#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace tickwell {

// An LV1 session file opened for reading only. The file comes from the user, so SQLite opens it
// read-only and immutable (it never writes or locks the file, nor makes files beside it), with
// the defensive setting on and the file's own schema untrusted.
class EmoDatabase {
public:
    class Statement;

    // Absent when SQLite cannot open the file as asked.
    static std::optional<EmoDatabase> open(const std::filesystem::path& file);

    // Absent when the statement does not compile, for instance for a table the file lacks.
    std::optional<Statement> prepare(const char* sql) const;

    // "file://" + the absolute path, percent-encoded outside the characters allowed in a URL
    // path and always for "?", "#" and "%", + "?immutable=1".
    static std::string uri(const std::filesystem::path& file);

private:
    struct Close {
        void operator()(sqlite3* db) const;
    };
    explicit EmoDatabase(std::unique_ptr<sqlite3, Close> db) : db_(std::move(db)) {}
    std::unique_ptr<sqlite3, Close> db_;
};

// One prepared query; values are read from the current row.
class EmoDatabase::Statement {
public:
    // Runs `row` on every row; false when SQLite reports an error before the last one.
    template <class Row>
    bool eachRow(Row&& row) {
        while (stepToRow()) row();
        return finished();
    }

    // An integer value (or a whole real number); absent for anything else.
    std::optional<std::int64_t> integer(int column) const;
    // A number; absent for text, blobs and NULL.
    std::optional<double> number(int column) const;
    // Text up to its first zero byte, with invalid UTF-8 repaired; NULL reads as empty.
    std::string text(int column) const;

private:
    friend class EmoDatabase;
    bool stepToRow();
    bool finished() const { return done_; }

    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };
    explicit Statement(std::unique_ptr<sqlite3_stmt, Finalize> statement) : statement_(std::move(statement)) {}
    std::unique_ptr<sqlite3_stmt, Finalize> statement_;
    bool done_ = false;
};

}  // namespace tickwell
