/*
 * Wraps a SQLite connection and its prepared statements for the generators. SqliteFile deletes any
 * old database with its -wal, -shm and -journal files, opens a new one, and runs SQL text through
 * Exec. SqlStatement prepares one statement on that connection's handle. Each Run binds values to
 * the placeholders in order, steps once, and resets the statement for the next Run. Any SQLite
 * failure prints the statement or path with SQLite's message and exits, and statements must be
 * destroyed before their SqliteFile closes the connection.
 */
#include "sqlite_file.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

[[noreturn]] void Die(sqlite3* database, const std::string& what)
{
    std::fprintf(stderr, "demo generator: %s: %s\n", what.c_str(),
                 database ? sqlite3_errmsg(database) : "no database");
    std::exit(1);
}

} // namespace

SqlStatement::SqlStatement(sqlite3* database, const std::string& sql) : database_(database), sql_(sql)
{
    if (sqlite3_prepare_v2(database_, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK)
        Die(database_, sql);
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(statement_);
}

void SqlStatement::Run(std::initializer_list<SqlValue> values)
{
    // Placeholders are numbered from 1 in list order. Any placeholder the list does not reach
    // stays NULL, because bindings are cleared after each run.
    int index = 1;
    for (const SqlValue& value : values) {
        switch (value.kind_) {
        case SqlValue::Kind::Null:
            sqlite3_bind_null(statement_, index);
            break;
        case SqlValue::Kind::Integer:
            sqlite3_bind_int64(statement_, index, value.integer_);
            break;
        case SqlValue::Kind::Real:
            sqlite3_bind_double(statement_, index, value.real_);
            break;
        case SqlValue::Kind::Text:
            // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes. Passing the size lets
            // the text contain zero bytes.
            sqlite3_bind_text(statement_, index, value.bytes_.data(), static_cast<int>(value.bytes_.size()),
                              SQLITE_TRANSIENT);
            break;
        case SqlValue::Kind::Blob:
            sqlite3_bind_blob(statement_, index, value.bytes_.data(), static_cast<int>(value.bytes_.size()),
                              SQLITE_TRANSIENT);
            break;
        }
        ++index;
    }
    // An insert completes with SQLITE_DONE; any other result, including a returned row, ends the
    // program.
    if (sqlite3_step(statement_) != SQLITE_DONE)
        Die(database_, sql_);
    // Resetting the statement and clearing its bindings lets it run again with new values.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

SqliteFile::SqliteFile(const std::string& path) : path_(path)
{
    std::error_code error;
    // Removing the old log and journal files as well keeps leftovers of an earlier database from
    // being read along with the new one. Errors are ignored, so a missing file is not a failure.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path + suffix, error);
    // Any failure to create the folder is left for sqlite3_open to report.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (sqlite3_open(path.c_str(), &database_) != SQLITE_OK)
        Die(database_, path);
    // Nothing here needs to survive a power cut; waiting for the disk would
    // make the build slow.
    Exec("PRAGMA synchronous=OFF");
}

SqliteFile::~SqliteFile()
{
    sqlite3_close(database_);
}

void SqliteFile::Exec(const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(database_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "demo generator: %s: %s\n", sql.c_str(), message ? message : "failed");
        std::exit(1);
    }
}

void SqliteFile::KeepLogOnClose()
{
    sqlite3_db_config(database_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void SqliteFile::SeedRandomness(int seed)
{
    sqlite3_test_control(SQLITE_TESTCTRL_PRNG_SEED, seed, nullptr);
}
