#ifndef TESTS_DEVICEKIT_BACKUP_PHONE_DATABASE_WRITER_H
#define TESTS_DEVICEKIT_BACKUP_PHONE_DATABASE_WRITER_H
// Writes the SQLite files the tests of the address book and messages readers
// read, with SQLite's own C interface, so the files are real databases in the
// phone's schemas. Rows are inserted with their values bound, blobs as blobs.

#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace phone_database {

// A value bound as a blob rather than as text.
struct Blob {
    std::string bytes;
};

using Value = std::variant<std::nullptr_t, std::int64_t, double, std::string, Blob>;

class Writer {
public:
    explicit Writer(const std::string& path)
    {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK)
            ADD_FAILURE() << "cannot create " << path << ": " << sqlite3_errmsg(db_);
        // A test's file needs no protection from power failures.
        Exec("PRAGMA synchronous = OFF");
    }
    ~Writer()
    {
        if (db_) {
            EXPECT_EQ(sqlite3_close(db_), SQLITE_OK);
        }
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Runs statements; a failure fails the test.
    void Exec(const std::string& sql)
    {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (message ? message : "?");
        sqlite3_free(message);
    }

    // Runs one statement once per row, with the row's values bound in order,
    // in one transaction.
    void Insert(const std::string& sql, const std::vector<std::vector<Value>>& rows)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return;
        }
        Exec("BEGIN");
        for (const auto& values : rows) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            for (std::size_t i = 0; i < values.size(); ++i)
                Bind(statement, static_cast<int>(i) + 1, values[i]);
            if (sqlite3_step(statement) != SQLITE_DONE)
                ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
        }
        sqlite3_finalize(statement);
        Exec("COMMIT");
    }

private:
    static void Bind(sqlite3_stmt* statement, int index, const Value& value)
    {
        if (const auto* number = std::get_if<std::int64_t>(&value))
            sqlite3_bind_int64(statement, index, *number);
        else if (const auto* real = std::get_if<double>(&value))
            sqlite3_bind_double(statement, index, *real);
        else if (const auto* text = std::get_if<std::string>(&value))
            sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        else if (const auto* blob = std::get_if<Blob>(&value))
            sqlite3_bind_blob(statement, index, blob->bytes.data(), static_cast<int>(blob->bytes.size()),
                              SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(statement, index);
    }

    sqlite3* db_ = nullptr;
};

// Files no reader may take for a database of the phone, in folder: missing,
// empty, random bytes, text, a SQLite header followed by noise. Each with a
// name for the trace.
struct NamedFile {
    const char* name;
    std::string path;
};

inline std::vector<NamedFile> FilesThatAreNoDatabase(const std::string& folder)
{
    std::string noise;
    std::uint32_t state = 12345;
    for (int i = 0; i < 16384; ++i) {
        state = state * 1103515245u + 12345u;
        noise += static_cast<char>(state >> 24);
    }
    const std::vector<NamedFile> files = {
        {"missing", folder + "/missing.db"},         {"empty", folder + "/empty.db"},
        {"random bytes", folder + "/random.db"},     {"text", folder + "/text.db"},
        {"header and noise", folder + "/header.db"},
    };
    WriteTextFile(files[1].path, "");
    WriteTextFile(files[2].path, noise);
    WriteTextFile(files[3].path, "CREATE TABLE message (ROWID INTEGER);\n");
    WriteTextFile(files[4].path, std::string("SQLite format 3\0", 16) + noise);
    return files;
}

} // namespace phone_database

#endif
