#ifndef DEMO_BACKUP_SQLITE_FILE_H
#define DEMO_BACKUP_SQLITE_FILE_H
// A database a demo generator (demo_backup, demo_usb_device) writes: a new
// file (an old one is removed first), statements run as given, and prepared
// inserts bound from a list of values.
// Any SQLite error ends the program with a message: the generator's SQL is
// fixed, so an error is a fault of the generator, not of the input.

#include <cstdint>
#include <initializer_list>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// One value to bind: NULL, an integer, a real, a text or a blob.
class SqlValue {
public:
    SqlValue(std::nullptr_t) {}
    SqlValue(int value) : kind_(Kind::Integer), integer_(value) {}
    SqlValue(long value) : kind_(Kind::Integer), integer_(value) {}
    SqlValue(long long value) : kind_(Kind::Integer), integer_(value) {}
    SqlValue(unsigned value) : kind_(Kind::Integer), integer_(value) {}
    SqlValue(double value) : kind_(Kind::Real), real_(value) {}
    SqlValue(const char* text) : kind_(text ? Kind::Text : Kind::Null), bytes_(text ? text : "") {}
    SqlValue(std::string text) : kind_(Kind::Text), bytes_(std::move(text)) {}
    static SqlValue Blob(std::string bytes)
    {
        SqlValue value(std::move(bytes));
        value.kind_ = Kind::Blob;
        return value;
    }

private:
    friend class SqlStatement;
    enum class Kind { Null, Integer, Real, Text, Blob };
    Kind kind_ = Kind::Null;
    std::int64_t integer_ = 0;
    double real_ = 0;
    std::string bytes_;
};

// A prepared statement run once per Run with fresh values.
class SqlStatement {
public:
    SqlStatement(sqlite3* database, const std::string& sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    void Run(std::initializer_list<SqlValue> values);

private:
    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
    std::string sql_;
};

class SqliteFile {
public:
    explicit SqliteFile(const std::string& path);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    void Exec(const std::string& sql);
    sqlite3* Handle() const { return database_; }
    // Leaves the write-ahead log and its index beside the database when the
    // file is closed, as a phone's database is found mid-use.
    void KeepLogOnClose();
    // The write-ahead log's salts come from SQLite's random numbers: seeded
    // here, they are the same on every run.
    static void SeedRandomness(int seed);

private:
    sqlite3* database_ = nullptr;
    std::string path_;
};

#endif
