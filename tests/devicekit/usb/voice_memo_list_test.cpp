// The voice memos of a connected device from a listing of its Recordings
// folder and a Recordings.db written here in the device's schema: the names
// and lengths the database gives, recordings it does not know, files that
// are not recordings, paths a list may not carry, and the order.

#include "../backup/sqlite_builder.h"
#include "backup/voice_memo_library.h"
#include "list_checks.h"
#include "support/temp_home.h"
#include "usb/voice_memo_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devicekit::DeviceFile;
using devicekit::ListShapes;
using devicekit::PlistPtr;
using devicekit::VoiceMemoLibrary;
using devicekit::VoiceMemoList;

std::string WriteRecordingsDatabase()
{
    const std::string path = MakeTempFolder("recordings") + "/Recordings.db";
    SqliteBuilder db(path);
    db.Exec("CREATE TABLE ZRECORDING (Z_PK INTEGER PRIMARY KEY, ZDATE TIMESTAMP, ZDURATION FLOAT, "
            "ZCUSTOMLABEL VARCHAR, ZPATH VARCHAR)");
    db.RunRows("INSERT INTO ZRECORDING (ZPATH, ZCUSTOMLABEL, ZDATE, ZDURATION) VALUES (?, ?, ?, ?)",
               {
                   {"/var/mobile/Media/Recordings/20240102 101500.m4a", "Interview", 726000000.0, 95.4321},
                   {"Recordings/Lecture.m4a", "Lecture \xc3\xa9t\xc3\xa9\xff", 726100000.0, -2.0},
                   {"Recordings/Gone.m4a", "Deleted since", 726100000.0, 1.0},
               });
    return path;
}

} // namespace

TEST(VoiceMemoList, ListsTheRecordingsWithTheNamesAndLengthsTheDatabaseGives)
{
    const auto memos = VoiceMemoLibrary::Read(WriteRecordingsDatabase());
    const std::vector<DeviceFile> files = {
        {"/Recordings/Lecture.m4a", 4000, 1},        {"/Recordings/Recordings.db", 8192, 1}, // the database itself
        {"/Recordings/Unknown.CAF", 300, 1},         // a recording the database does not know
        {"/Recordings/20240102 101500.m4a", 900, 1}, // named by the user
        {"/Recordings/Lecture.m4a", 4000, 1},        // listed twice
        {"/Recordings/../Lecture.m4a", 4000, 1},     // paths a list may not carry
        {"Recordings/Lecture.m4a", 4000, 1},         {"/Recordings/\xff.m4a", 4000, 1},
    };
    const PlistPtr list = VoiceMemoList::Build(files, memos);
    ExpectExactShape(static_cast<plist_t>(list.get()), ListShapes::Shape::VoiceMemos);
    const std::vector<ListItem> items = ItemsOf(static_cast<plist_t>(list.get()));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].path, "/Recordings/20240102 101500.m4a");
    EXPECT_EQ(items[0].name, "Interview");
    EXPECT_EQ(items[0].title, "20240102 101500");
    EXPECT_EQ(items[0].duration, 95432u);
    EXPECT_EQ(items[0].size, 900u);
    EXPECT_EQ(items[1].path, "/Recordings/Lecture.m4a");
    EXPECT_EQ(items[1].name, "Lecture \xc3\xa9t\xc3\xa9");
    EXPECT_EQ(items[1].title, "Lecture");
    EXPECT_EQ(items[1].duration, 0u);
    EXPECT_EQ(items[2].path, "/Recordings/Unknown.CAF");
    EXPECT_EQ(items[2].name, "");
    EXPECT_EQ(items[2].title, "Unknown");
    EXPECT_EQ(items[2].duration, 0u);
}

TEST(VoiceMemoList, IsNullWithoutRecordings)
{
    EXPECT_EQ(VoiceMemoList::Build({}, VoiceMemoLibrary::Read(WriteRecordingsDatabase())), nullptr);
    EXPECT_EQ(VoiceMemoList::Build({{"/Recordings/Recordings.db", 1, 1}, {"/Recordings/x.txt", 1, 1}}, {}),
              nullptr);
}
