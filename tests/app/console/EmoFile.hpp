#pragma once

#include <filesystem>
#include <string>

namespace tickwell::testkit {

// Session files for the tests, made with SQLite itself.
namespace EmoFile {

// The tables and columns of a console session file that the program reads (also what the
// session-file fuzzer fills).
inline constexpr const char* schema = R"sql(
create table object (id integer primary key, obj_type integer, obj_index integer, recall_safe integer);
create table chainer_params_default_values (obj_type integer, param_id integer, param_value real);
create table chainer_recall_safe_settings (chainer_id integer, snapshot_settings_filter integer, check_state integer);
create table snapshot (id integer primary key, number integer, name text);
create table snapshot_chainer_params (snapshot_id integer, chainer_id integer, param_id integer, param_value real);
)sql";

// A database at `path` made by running the SQL script; fails the test on an SQL error.
void write(const std::filesystem::path& path, const std::string& sql);

}  // namespace EmoFile

}  // namespace tickwell::testkit
