/*
 * Opens an SQLite file read-only and turns queries into lists of text that tests can assert on. A
 * failed open leaves the handle null, and every query then reports failure instead of using it.
 * Column runs one statement and collects its first column, and One and HasColumn are built on it.
 */
#ifndef TESTS_TOOLS_READ_ONLY_DATABASE_H
#define TESTS_TOOLS_READ_ONLY_DATABASE_H
// A database a demo generator wrote, opened read-only with the plain C API,
// for the tests that read the generated files back.

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

class Database {
public:
    explicit Database(const std::string& path)
    {
        // SQLite can hand back a handle even when opening fails, so it is closed and nulled here,
        // which makes the object an empty database rather than a broken one.
        if (sqlite3_open_v2(path.c_str(), &handle_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(handle_);
            handle_ = nullptr;
        }
    }
    ~Database() { sqlite3_close(handle_); }
    // Copying is forbidden because two copies would close the same handle twice.
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The first column of every row, as text; nothing when the query fails.
    std::optional<std::vector<std::string>> Column(const std::string& sql) const
    {
        sqlite3_stmt* statement = nullptr;
        if (!handle_ || sqlite3_prepare_v2(handle_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            return std::nullopt;
        std::vector<std::string> values;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            // Taking the value as a blob together with its byte count keeps any embedded NUL
            // bytes. A NULL value gives a null pointer and zero bytes, which is stored as an empty
            // string.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_blob(statement, 0));
            values.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        }
        sqlite3_finalize(statement);
        // If stepping ends in an error instead of SQLITE_DONE, the rows read so far are dropped
        // and the query counts as failed.
        if (step != SQLITE_DONE)
            return std::nullopt;
        return values;
    }
    std::string One(const std::string& sql) const
    {
        const auto values = Column(sql);
        return values && !values->empty() ? values->front() : std::string("<none>");
    }
    bool HasColumn(const std::string& table, const std::string& column) const
    {
        const auto names = Column("SELECT name FROM pragma_table_info('" + table + "')");
        return names && std::find(names->begin(), names->end(), column) != names->end();
    }

private:
    sqlite3* handle_ = nullptr;
};

#endif
