#ifndef DEVICEKIT_SQLITE_DATABASE_H
#define DEVICEKIT_SQLITE_DATABASE_H
// A device's SQLite database, opened read-only for reading records. The file
// handed in is always our own private copy (with its -wal and -shm beside it
// when the device had them), never the device's or the backup's file.
//
// The database comes from a device, so it is hostile: its schema is not
// trusted (no functions run from views or triggers), each statement may step
// only a bounded number of times, and every reader checks the columns it needs
// with HasColumn before it names them, since real files vary by OS version.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace devicekit {

class SqliteDatabase {
public:
    class Statement {
    public:
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        // True while there is a row; false at the end and on any error (a
        // malformed page, the step budget spent), which Failed() tells apart.
        bool Step();
        bool Failed() const { return failed_; }

        bool IsNull(int column) const;
        std::int64_t Int(int column) const; // 0 for null
        double Real(int column) const;      // 0 for null
        // Text as stored (not checked for UTF-8: readers keep it through the
        // arena's well-formed prefix); nothing for null.
        std::optional<std::string> Text(int column) const;
        std::string Blob(int column) const; // empty for null

    private:
        friend class SqliteDatabase;
        explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
        sqlite3_stmt* statement_;
        bool failed_ = false;
    };

    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens path read-only; null (with the reason) when it is not a database
    // SQLite can read.
    static std::unique_ptr<SqliteDatabase> Open(const std::string& path, std::string* problem = nullptr);

    bool HasTable(const std::string& table) const;
    // The columns of a table (PRAGMA table_info), empty when there is none.
    std::set<std::string> Columns(const std::string& table) const;
    bool HasColumn(const std::string& table, const std::string& column) const;

    // A statement with its values bound in order (text); null (with the
    // reason) when SQLite refuses it, e.g. a column this version lacks.
    std::unique_ptr<Statement> Prepare(const std::string& sql, std::string* problem = nullptr) const;

    // Work the statement prepared last may do, in progress callbacks of
    // kProgressSteps virtual-machine steps each, so a hostile file cannot keep
    // a reader busy without end (reading a real 100,000-message database
    // takes a small part of it). One connection serves one thread.
    static constexpr int kProgressSteps = 1000;
    static constexpr std::int64_t kMaxProgressCalls = 2'000'000;

private:
    explicit SqliteDatabase(sqlite3* db) : db_(db) {}
    sqlite3* db_;
    mutable std::int64_t progressCalls_ = 0; // of the statement prepared last
};

} // namespace devicekit

#endif
