// The voice memos of a backup from the recordings databases written here:
// CloudRecordings.db (ZCLOUDRECORDING) and the older Recordings.db
// (ZRECORDING), with full and bare paths, names and lengths missing or out
// of range, and damaged files.

#include "backup/apple_time.h"
#include "backup/voice_memo_library.h"
#include "sqlite_builder.h"
#include "support/temp_home.h"
#include "utf8_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devicekit::AppleTime;
using devicekit::VoiceMemoLibrary;

// Both recordings tables get the same columns, so one test loop can cover ZCLOUDRECORDING and
// ZRECORDING alike. Only ZPATH, ZCUSTOMLABEL, ZDATE and ZDURATION are ever filled here; the other
// columns stay null in every row.
std::string Schema(const std::string& table)
{
    return "CREATE TABLE " + table +
           " (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZFLAGS INTEGER, ZDATE TIMESTAMP, "
           "ZDURATION FLOAT, ZEVICTIONDATE TIMESTAMP, ZCUSTOMLABEL VARCHAR, ZCUSTOMLABELFORSORTING VARCHAR, "
           "ZENCRYPTEDTITLE VARCHAR, ZPATH VARCHAR, ZUNIQUEID VARCHAR)";
}

// The four placeholders are bound in order: path, label, date, duration. Every SqlValue row below
// must follow that order.
std::string Insert(const std::string& table)
{
    return "INSERT INTO " + table + " (ZPATH, ZCUSTOMLABEL, ZDATE, ZDURATION) VALUES (?, ?, ?, ?)";
}

// Recordings with full and bare paths, names and lengths missing or out of
// range, and paths that name no file.
void WriteSampleMemos(const std::string& path, const char* table)
{
    SqliteBuilder db(path);
    db.Exec(Schema(table));
    // Seven rows go in and four memos are expected out. The three rows whose path has no file name
    // (a folder, "..", and null) are dropped. Each memo is keyed by the last part of its path.
    db.RunRows(Insert(table),
               {
                   {"/var/mobile/Media/Recordings/20240102 101500.m4a", "Interview", 726000000.0, 95.4321},
                   {"20240103 091000.m4a", nullptr, 726100000.0, 3.0},
                   {"Recordings/Lecture.m4a", "Lecture \xc3\xa9t\xc3\xa9\xff!", 0.0, -2.0},
                   {"Recordings/Long.m4a", "", 726200000.0, 1e300},
                   // Paths that name no file.
                   {"/var/mobile/Media/Recordings/", "Folder", 1.0, 1.0},
                   {"Recordings/..", "Up", 1.0, 1.0},
                   {nullptr, "No path", 1.0, 1.0},
               });
}

} // namespace

TEST(VoiceMemoLibrary, ReadsTheRecordingsOfEitherTable)
{
    // The file is called CloudRecordings.db for both tables. So the reader is expected to find the
    // table by its name, not by the file's name.
    for (const char* table : {"ZCLOUDRECORDING", "ZRECORDING"}) {
        SCOPED_TRACE(table);
        const std::string path = MakeTempFolder("memos") + "/CloudRecordings.db";
        WriteSampleMemos(path, table);
        const auto memos = VoiceMemoLibrary::Read(path);
        EXPECT_EQ(memos.size(), 4u);
        const auto& interview = memos.at("20240102 101500.m4a");
        EXPECT_EQ(interview.title, "Interview");
        EXPECT_EQ(interview.created, 726000000 + AppleTime::kEpochOffset);
        // A length of 95.4321 s is 95432.1 ms, and the expected 95432 drops the part below a
        // millisecond.
        EXPECT_EQ(interview.durationMs, 95432);
        EXPECT_EQ(memos.at("20240103 091000.m4a").title, "");
        EXPECT_EQ(memos.at("20240103 091000.m4a").durationMs, 3000);
        const auto& lecture = memos.at("Lecture.m4a");
        // The \xff byte ends the title there, so the "!" after it is lost as well.
        EXPECT_EQ(lecture.title, "Lecture \xc3\xa9t\xc3\xa9");
        // A ZDATE of 0 is expected to give 0, not 0 plus kEpochOffset. The same goes for a
        // negative length (-2.0 gives 0).
        EXPECT_EQ(lecture.created, 0);
        EXPECT_EQ(lecture.durationMs, 0);
        // A length of 1e300 seconds cannot be held in milliseconds, and is expected to come out as
        // 0.
        EXPECT_EQ(memos.at("Long.m4a").durationMs, 0);
    }
}

// "Shared.m4a" is in both tables but counts once, so there are 2 memos, not 3. Its title comes
// from the cloud table. The old table has no label, date or duration columns, so Old.m4a gets
// empty and zero values.
TEST(VoiceMemoLibrary, ReadsBothTablesAndTablesWithoutTheOptionalColumns)
{
    const std::string path = MakeTempFolder("memos") + "/Recordings.db";
    {
        SqliteBuilder db(path);
        db.Exec(Schema("ZCLOUDRECORDING"));
        db.Run(Insert("ZCLOUDRECORDING"), {"Shared.m4a", "From the cloud table", 700000000.0, 1.0});
        db.Exec("CREATE TABLE ZRECORDING (Z_PK INTEGER PRIMARY KEY, ZPATH VARCHAR);"
                "INSERT INTO ZRECORDING VALUES (1, 'Shared.m4a'), (2, '/Recordings/Old.m4a');");
    }
    const auto memos = VoiceMemoLibrary::Read(path);
    ASSERT_EQ(memos.size(), 2u);
    EXPECT_EQ(memos.at("Shared.m4a").title, "From the cloud table");
    EXPECT_EQ(memos.at("Old.m4a").title, "");
    EXPECT_EQ(memos.at("Old.m4a").created, 0);
    EXPECT_EQ(memos.at("Old.m4a").durationMs, 0);
}

TEST(VoiceMemoLibrary, GivesNothingForFilesThatAreNoRecordings)
{
    const std::string folder = MakeTempFolder("memos-damaged");
    const std::string path = folder + "/CloudRecordings.db";
    {
        SqliteBuilder db(path);
        db.Exec(Schema("ZCLOUDRECORDING"));
        std::vector<std::vector<SqlValue>> rows;
        // 400 rows with 100-byte labels spread the table over many pages. Halving the file or
        // overwriting its last quarter then lands in table data, not only in the header.
        for (int i = 0; i < 400; ++i)
            rows.push_back({"/var/mobile/Media/Recordings/" + std::to_string(i) + ".m4a", std::string(100, 'm'),
                            700000000.0 + i, 10.0});
        db.RunRows(Insert("ZCLOUDRECORDING"), rows);
    }
    // The intact file reads fully first, so any empty result below comes from the damage alone.
    EXPECT_EQ(VoiceMemoLibrary::Read(path).size(), 400u);

    std::vector<NamedFile> files = FilesThatAreNoPhoneDatabase(folder);
    for (const NamedFile& damaged : WriteDamagedCopies(path, folder))
        files.push_back(damaged);
    for (const NamedFile& file : files) {
        SCOPED_TRACE(file.name);
        // Every file must give an empty map, even one whose table read fails part way. No partial
        // list is accepted.
        EXPECT_TRUE(VoiceMemoLibrary::Read(file.path).empty());
    }
}

TEST(VoiceMemoLibrary, KeepsItsPromisesOnEveryOneByteDamage)
{
    const std::string folder = MakeTempFolder("memos-damage");
    WriteSampleMemos(folder + "/CloudRecordings.db", "ZCLOUDRECORDING");
    // One-byte damage has no fixed expected result. Only the promises are checked: names and
    // titles are valid UTF-8, a name holds no '/', and lengths are never negative.
    ForEachOneByteDamage(folder + "/CloudRecordings.db", folder, [](const std::string& path) {
        for (const auto& [name, memo] : VoiceMemoLibrary::Read(path)) {
            EXPECT_TRUE(devicekit::Utf8Text::IsValid(name));
            EXPECT_EQ(name.find('/'), std::string::npos);
            EXPECT_TRUE(memo.title.empty() || devicekit::Utf8Text::IsValid(memo.title));
            EXPECT_GE(memo.durationMs, 0);
        }
    });
}
