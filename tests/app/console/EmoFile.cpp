#include "EmoFile.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tickwell::testkit {

const char* const EmoFile::schema = R"sql(
create table object (id integer primary key, obj_type integer, obj_index integer, recall_safe integer);
create table chainer_params_default_values (obj_type integer, param_id integer, param_value real);
create table chainer_recall_safe_settings (chainer_id integer, snapshot_settings_filter integer, check_state integer);
create table snapshot (id integer primary key, number integer, name text);
create table snapshot_chainer_params (snapshot_id integer, chainer_id integer, param_id integer, param_value real);
)sql";

void EmoFile::write(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    char* error = nullptr;
    // One transaction: quick, since nothing is synced to disk per statement.
    const std::string script = "begin;" + sql + ";commit;";
    const int result = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(result, SQLITE_OK) << message;
}

}  // namespace tickwell::testkit
