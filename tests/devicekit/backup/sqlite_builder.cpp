/*
 * Builds real SQLite files for the backup reader tests and turns them into broken inputs.
 * SqliteBuilder opens or creates a file, runs raw SQL through Exec and bound inserts through Run
 * and RunRows, and records each SQLite error as a gtest failure instead of stopping; the file is
 * complete once Close or the destructor has run. CopyDatabaseFiles, FilesThatAreNoPhoneDatabase,
 * WriteDamagedCopies and ForEachOneByteDamage then give the copies, non-databases and damaged
 * variants each reader is run against.
 */
#include "sqlite_builder.h"

#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>

SqliteBuilder::SqliteBuilder(const std::string& path)
{
    // A failed open only records a failure; construction goes on.
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK)
        ADD_FAILURE() << "cannot create " << path << ": " << sqlite3_errmsg(db_);
    // Test files need not survive a power cut.
    Exec("PRAGMA synchronous=OFF");
}

SqliteBuilder::~SqliteBuilder()
{
    Close();
}

void SqliteBuilder::Close()
{
    // The result is checked, so a statement left unfinalized shows up as a failed close.
    if (db_) {
        EXPECT_EQ(sqlite3_close(db_), SQLITE_OK);
    }
    // Clearing db_ makes the destructor after an explicit Close do nothing.
    db_ = nullptr;
}

void SqliteBuilder::Exec(const std::string& sql)
{
    char* message = nullptr;
    // sqlite3_exec runs each statement of sql in turn; message is freed either way, and
    // sqlite3_free of null does nothing.
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
        ADD_FAILURE() << sql << ": " << (message ? message : "?");
    sqlite3_free(message);
}

void SqliteBuilder::Run(const std::string& sql, const std::vector<SqlValue>& values)
{
    RunRows(sql, {values});
}

void SqliteBuilder::RunRows(const std::string& sql, const std::vector<std::vector<SqlValue>>& rows)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
        return;
    }
    // One transaction for all rows, so 20,000 inserts commit once; a failed prepare returned
    // before this, leaving no transaction open.
    Exec("BEGIN");
    for (const auto& values : rows) {
        // Reset and cleared bindings before each row let a shorter row leave its extra parameters
        // NULL instead of the previous row's values.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (std::size_t i = 0; i < values.size(); ++i) {
            // SQLite parameters count from 1.
            const int index = static_cast<int>(i) + 1;
            const auto& value = values[i].value;
            if (const auto* number = std::get_if<std::int64_t>(&value))
                sqlite3_bind_int64(statement, index, *number);
            else if (const auto* real = std::get_if<double>(&value))
                sqlite3_bind_double(statement, index, *real);
            else if (const auto* text = std::get_if<std::string>(&value))
                sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                                  SQLITE_TRANSIENT);
            else if (const auto* blob = std::get_if<BlobValue>(&value))
                sqlite3_bind_blob(statement, index, blob->bytes.data(), static_cast<int>(blob->bytes.size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(statement, index);
        }
        // A failed row is recorded and the remaining rows still run.
        if (sqlite3_step(statement) != SQLITE_DONE)
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
    }
    // Finalized before COMMIT so no statement is pending when the transaction ends.
    sqlite3_finalize(statement);
    Exec("COMMIT");
}

void CopyDatabaseFiles(const std::string& from, const std::string& to)
{
    namespace fs = std::filesystem;
    // The -wal and -shm files are copied only when present, overwriting any earlier copy.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (fs::exists(from + suffix))
            fs::copy_file(from + suffix, to + suffix, fs::copy_options::overwrite_existing);
    }
}

std::vector<NamedFile> FilesThatAreNoPhoneDatabase(const std::string& folder)
{
    std::string noise;
    std::uint32_t state = 12345;
    // Fixed-seed linear congruential sequence, taking the top byte of each state, so the noise is
    // the same on every run.
    for (int i = 0; i < 16384; ++i) {
        state = state * 1103515245 + 12345;
        noise += static_cast<char>(state >> 24);
    }
    std::vector<NamedFile> files = {
        {"missing", folder + "/missing.db"},         {"empty", folder + "/empty.db"},
        {"random bytes", folder + "/random.db"},     {"text", folder + "/text.db"},
        {"header and noise", folder + "/header.db"}, {"another database", folder + "/other.db"},
    };
    WriteTextFile(files[1].path, "");
    WriteTextFile(files[2].path, noise);
    WriteTextFile(files[3].path, "CREATE TABLE bookmarks (id INTEGER);\n");
    // The explicit length 16 keeps the header literal's terminating NUL.
    WriteTextFile(files[4].path, std::string("SQLite format 3\0", 16) + noise);
    // other is destroyed at return, closing the file before the caller reads it.
    SqliteBuilder other(files[5].path);
    other.Exec("CREATE TABLE t (a INTEGER, b TEXT); INSERT INTO t VALUES (1, 'x');");
    return files;
}

std::vector<NamedFile> WriteDamagedCopies(const std::string& from, const std::string& folder)
{
    const std::string bytes = ReadTextFile(from);
    EXPECT_GT(bytes.size(), 16384u) << "too small to lose whole pages";
    const std::vector<NamedFile> files = {{"truncated", folder + "/truncated.db"},
                                          {"last pages overwritten", folder + "/overwritten.db"}};
    // E.g. 40000 bytes: the truncated copy keeps the first 20000, and the other is overwritten
    // from byte 30000 on.
    WriteTextFile(files[0].path, bytes.substr(0, bytes.size() / 2));
    std::string overwritten = bytes;
    const std::size_t start = bytes.size() * 3 / 4;
    for (std::size_t i = start; i < overwritten.size(); ++i)
        overwritten[i] = static_cast<char>((i * 131) ^ 0x5a);
    WriteTextFile(files[1].path, overwritten);
    return files;
}

void ForEachOneByteDamage(const std::string& from, const std::string& folder,
                          const std::function<void(const std::string& path)>& read)
{
    const std::string bytes = ReadTextFile(from);
    const std::string path = folder + "/one-byte-damage.db";
    // Caps the run at about 300 copies: 8192 bytes give stride 28 and offsets 0, 28, ..., 8176,
    // which is 293 copies.
    const std::size_t stride = bytes.size() / 300 + 1;
    for (std::size_t at = 0; at < bytes.size(); at += stride) {
        std::string damaged = bytes;
        // Odd offsets flip all eight bits, even ones only the lowest.
        damaged[at] = static_cast<char>(damaged[at] ^ (at % 2 ? 0xff : 0x01));
        // Leftover -wal and -shm files from the previous copy are removed so each read sees only
        // the freshly written damaged file.
        std::filesystem::remove(path + "-wal");
        std::filesystem::remove(path + "-shm");
        WriteTextFile(path, damaged);
        SCOPED_TRACE(at);
        read(path);
    }
}
