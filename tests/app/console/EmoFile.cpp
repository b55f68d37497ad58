/*
 * Builds a SQLite database from an SQL script and reports a failure as a failed gtest assertion.
 */
#include "EmoFile.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tickwell::testkit {

void EmoFile::write(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    char* error = nullptr;
    // One transaction: quick, since nothing is synced to disk per statement.
    const std::string script = "begin;" + sql + ";commit;";
    const int result = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
    // Copied before sqlite3_free releases the text; the assertion on the result comes last because
    // it returns on failure.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(result, SQLITE_OK) << message;
}

}  // namespace tickwell::testkit
