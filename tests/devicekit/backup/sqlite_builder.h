#pragma once
// Writes the SQLite files the readers of a backup's databases are tested on,
// with SQLite's own C interface, in the schemas the phone's databases have.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

// A value bound as a blob rather than as text.
struct BlobValue {
    std::string bytes;
};

// A value to bind: null, an integer, a real, text or a blob.
struct SqlValue {
    SqlValue(std::nullptr_t) {}
    SqlValue(int number) : value(std::int64_t(number)) {}
    SqlValue(std::int64_t number) : value(number) {}
    SqlValue(double real) : value(real) {}
    SqlValue(const char* text) : value(std::string(text)) {}
    SqlValue(std::string text) : value(std::move(text)) {}
    SqlValue(BlobValue blob) : value(std::move(blob)) {}

    std::variant<std::nullptr_t, std::int64_t, double, std::string, BlobValue> value;
};

class SqliteBuilder {
public:
    // Creates (or opens) the database at path; a failure fails the test.
    explicit SqliteBuilder(const std::string& path);
    ~SqliteBuilder();
    SqliteBuilder(const SqliteBuilder&) = delete;
    SqliteBuilder& operator=(const SqliteBuilder&) = delete;

    // Runs statements; a failure fails the test.
    void Exec(const std::string& sql);
    // Runs one statement with values bound in order.
    void Run(const std::string& sql, const std::vector<SqlValue>& values);
    // The same for many rows of one statement, in one transaction.
    void RunRows(const std::string& sql, const std::vector<std::vector<SqlValue>>& rows);

    void Close();

private:
    sqlite3* db_ = nullptr;
};

// Copies a database with its -wal and -shm files (those that exist) to to,
// as a private copy of a phone's database is made.
void CopyDatabaseFiles(const std::string& from, const std::string& to);

// Files no reader may take for a database, in folder: missing, empty, random
// bytes, text, a SQLite header followed by noise, and a real database
// without any of the phone's tables. Each with a name for the trace.
struct NamedFile {
    const char* name;
    std::string path;
};
std::vector<NamedFile> FilesThatAreNoPhoneDatabase(const std::string& folder);

// Damaged copies of the database at from, in folder: one cut to half its
// size (SQLite refuses it at the first read), one with its last quarter
// overwritten by noise (a table read from its start fails part way).
std::vector<NamedFile> WriteDamagedCopies(const std::string& from, const std::string& folder);

// Calls read with copies of the database at from (in folder), each with one
// byte changed, at a stride that reaches every page of a small file: whatever
// SQLite still makes of such a file, a reader must stay within its promises.
void ForEachOneByteDamage(const std::string& from, const std::string& folder,
                          const std::function<void(const std::string& path)>& read);
