/*
 * Wraps a read-only SQLite connection to a device database, and the statements prepared on it.
 * Open configures the connection so the schema's views and triggers do not run and attached files
 * are refused. It installs a progress handler that counts into progressCalls_, then probes
 * sqlite_master so that a file which is not a database fails here. Prepare resets that counter, so
 * the step budget covers the statement prepared last; an older statement stepped after a newer
 * Prepare shares the new count. HasTable and Columns bind the table name as a parameter rather
 * than putting it into the SQL text.
 */
#include "sqlite_database.h"

#include <sqlite3.h>

namespace devicekit {

namespace {

// Counts the virtual machine's progress callbacks since the last statement
// was prepared; past the budget, the running statement is interrupted.
int OnProgress(void* counter)
{
    auto* calls = static_cast<std::int64_t*>(counter);
    // A nonzero return makes SQLite interrupt the running step, which then returns an error that
    // Step records as failed; at 1000 steps per callback the budget is about two billion
    // virtual-machine steps.
    return ++*calls > SqliteDatabase::kMaxProgressCalls ? 1 : 0;
}

} // namespace

SqliteDatabase::Statement::~Statement()
{
    sqlite3_finalize(statement_);
}

bool SqliteDatabase::Statement::Step()
{
    // A failed statement is not stepped again, so Failed() keeps reporting the first error.
    if (failed_)
        return false;
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW)
        return true;
    // SQLITE_DONE is a plain end; any other code (interrupt, corruption, busy) sets failed_.
    if (result != SQLITE_DONE)
        failed_ = true;
    return false;
}

bool SqliteDatabase::Statement::IsNull(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t SqliteDatabase::Statement::Int(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

double SqliteDatabase::Statement::Real(int column) const
{
    return sqlite3_column_double(statement_, column);
}

std::optional<std::string> SqliteDatabase::Statement::Text(int column) const
{
    if (IsNull(column))
        return std::nullopt;
    const unsigned char* text = sqlite3_column_text(statement_, column);
    // column_bytes is read after column_text so that it counts the bytes of the text as converted.
    const int bytes = sqlite3_column_bytes(statement_, column);
    // A null pointer for a column that is not NULL becomes an empty string, so nullopt stays
    // reserved for SQL NULL.
    if (text == nullptr)
        return std::string();
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

std::string SqliteDatabase::Statement::Blob(int column) const
{
    const void* data = sqlite3_column_blob(statement_, column);
    const int bytes = sqlite3_column_bytes(statement_, column);
    // NULL and zero-length blobs both give an empty string, so callers cannot tell them apart
    // here.
    if (data == nullptr || bytes <= 0)
        return std::string();
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(bytes));
}

SqliteDatabase::~SqliteDatabase()
{
    sqlite3_close_v2(db_);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::string& path, std::string* problem)
{
    sqlite3* db = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &db,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (result != SQLITE_OK) {
        // When opening fails but a handle exists, its message is more specific; without one, only
        // the result code's text is available.
        if (problem)
            *problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(result);
        // The handle is closed even on failure; closing a null handle does nothing.
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Nothing the file declares may run: no functions from its views or
    // triggers, no writes, no attached files.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    // Zero attached databases makes ATTACH fail, and each string or blob is capped at 64 MiB.
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 64 * 1024 * 1024);
    std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(db));
    // The counter lives in the object, so the handler's pointer stays valid for as long as the
    // connection, which the same object's destructor closes.
    sqlite3_progress_handler(db, kProgressSteps, OnProgress, &database->progressCalls_);
    // A file that is not a database fails at its first read, not at opening.
    std::string check;
    auto probe = database->Prepare("SELECT count(*) FROM sqlite_master", &check);
    // count(*) always yields one row, so a false Step here means an error; probe is destroyed
    // before database, finalizing before the close.
    if (!probe || !probe->Step()) {
        if (problem)
            *problem = check.empty() ? std::string(sqlite3_errmsg(db)) : check;
        return nullptr;
    }
    return database;
}

bool SqliteDatabase::HasTable(const std::string& table) const
{
    // NOCASE matches the way SQLite compares table names, which ignores case.
    auto statement = Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    if (!statement)
        return false;
    // SQLITE_TRANSIENT makes SQLite copy the name, so the binding does not depend on table's
    // lifetime.
    sqlite3_bind_text(statement->statement_, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    return statement->Step();
}

std::set<std::string> SqliteDatabase::Columns(const std::string& table) const
{
    std::set<std::string> columns;
    if (!HasTable(table))
        return columns;
    auto statement = Prepare("SELECT name FROM pragma_table_info(?1)");
    if (!statement)
        return columns;
    sqlite3_bind_text(statement->statement_, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (statement->Step()) {
        if (auto name = statement->Text(0))
            columns.insert(*name);
    }
    return columns;
}

bool SqliteDatabase::HasColumn(const std::string& table, const std::string& column) const
{
    // Each call runs two queries and rebuilds the table's full column set.
    return Columns(table).count(column) != 0;
}

std::unique_ptr<SqliteDatabase::Statement> SqliteDatabase::Prepare(const std::string& sql,
                                                                   std::string* problem) const
{
    // Resetting here gives each newly prepared statement the full budget.
    progressCalls_ = 0;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        if (problem)
            *problem = sqlite3_errmsg(db_);
        // Finalizing a null statement does nothing, so this is harmless when prepare left none.
        sqlite3_finalize(statement);
        return nullptr;
    }
    return std::unique_ptr<Statement>(new Statement(statement));
}

} // namespace devicekit
