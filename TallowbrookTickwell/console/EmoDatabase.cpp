#include "console/EmoDatabase.hpp"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>

#include "support/PosixFile.hpp"
#include "support/UTF8.hpp"

namespace tickwell {

namespace {

// The characters a URL path may hold unencoded, less "?", "#" and "%", which SQLite would
// otherwise read as the start of the query, of the fragment, or of an escape.
bool allowedInPath(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~!$&'()*+,;=:@/").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

void EmoDatabase::Close::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void EmoDatabase::Statement::Finalize::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

std::string EmoDatabase::uri(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error) absolute = file;
    constexpr char hex[] = "0123456789ABCDEF";
    // An empty authority, so that a path starting with "//" cannot be read as a host name.
    std::string uri = "file://";
    for (const unsigned char c : absolute.native()) {
        if (allowedInPath(c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0xF];
        }
    }
    return uri + "?immutable=1";
}

std::optional<EmoDatabase> EmoDatabase::open(const std::filesystem::path& file) {
    // SQLite opens the path itself, with a plain open: it would wait on a FIFO for a writer that
    // never comes, and on another program's lease for most of a minute. The file is opened here
    // first, without waiting; while it stays open no new lease can be taken, so SQLite's open
    // finds none.
    std::optional<PosixFile> held;
    try {
        held.emplace(PosixFile::forReading(file));
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(uri(file).c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::unique_ptr<sqlite3, Close> db(handle);
    if (opened != SQLITE_OK || !db) return std::nullopt;
    // A crafted file must not be able to run functions from its views or triggers, nor let SQL
    // change the file's structure; and the handle must really be read-only.
    if (sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) != SQLITE_OK ||
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) != SQLITE_OK ||
        sqlite3_db_readonly(db.get(), "main") != 1) {
        return std::nullopt;
    }
    return EmoDatabase(std::move(db));
}

std::optional<EmoDatabase::Statement> EmoDatabase::prepare(const char* sql) const {
    sqlite3_stmt* handle = nullptr;
    const int prepared = sqlite3_prepare_v2(db_.get(), sql, -1, &handle, nullptr);
    std::unique_ptr<sqlite3_stmt, Statement::Finalize> statement(handle);
    if (prepared != SQLITE_OK || !statement) return std::nullopt;
    return Statement(std::move(statement));
}

bool EmoDatabase::Statement::stepToRow() {
    const int stepped = sqlite3_step(statement_.get());
    done_ = stepped == SQLITE_DONE;
    return stepped == SQLITE_ROW;
}

std::optional<std::int64_t> EmoDatabase::Statement::integer(int column) const {
    switch (sqlite3_column_type(statement_.get(), column)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(statement_.get(), column);
    case SQLITE_FLOAT: {
        const double value = sqlite3_column_double(statement_.get(), column);
        // 2^63 is the first value beyond the 64-bit range; every whole double below it fits.
        constexpr double limit = 9223372036854775808.0;
        if (value != std::trunc(value) || value < -limit || value >= limit) return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    default: return std::nullopt;
    }
}

std::optional<double> EmoDatabase::Statement::number(int column) const {
    const int type = sqlite3_column_type(statement_.get(), column);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return std::nullopt;
    return sqlite3_column_double(statement_.get(), column);
}

std::string EmoDatabase::Statement::text(int column) const {
    const auto* bytes = sqlite3_column_text(statement_.get(), column);
    if (!bytes) return {};
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column));
    const std::size_t length = strnlen(reinterpret_cast<const char*>(bytes), size);
    return UTF8::repaired({reinterpret_cast<const std::uint8_t*>(bytes), length});
}

}  // namespace tickwell
