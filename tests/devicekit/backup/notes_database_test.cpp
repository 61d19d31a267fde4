// The notes of a backup from NoteStore.sqlite files written here in the
// layouts of several OS versions (the note dates in ZCREATIONDATE1 or
// ZCREATIONDATE3), with folders, a locked note, a note waiting to be purged,
// note bodies gzipped around real protocol buffers, rows only in the WAL,
// columns missing, and from old systems' notes.sqlite.

#include "backup/apple_time.h"
#include "backup/notes_database.h"
#include "note_data_builder.h"
#include "sqlite_builder.h"
#include "support/temp_home.h"
#include "utf8_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using devicekit::AppleTime;
using devicekit::NotesDatabase;
using devicekit::RecordArena;
using note_data_builder::Gzip;
using note_data_builder::NoteProtobuf;

// One listed note copied into plain strings, each null field as "<null>", so tests compare
// std::string values and a missing field shows by name in a failure message.
struct Note {
    std::string title, content, contentType, folder, created, modified;
    int locked;
};

// A note whose real text were "<null>" would read the same as a missing one; no store written here
// holds that text.
std::string Or(const char* text)
{
    return text ? text : "<null>";
}

// Follows next from head until null, keeping the order the reader produced, so index 0 is the
// first note Read returned; a null head gives an empty vector.
std::vector<Note> Collect(HandoverNote* head)
{
    std::vector<Note> notes;
    for (HandoverNote* note = head; note; note = note->next)
        notes.push_back({Or(note->title), Or(note->content), Or(note->contentType), Or(note->folder),
                         Or(note->created), Or(note->modified), note->locked});
    return notes;
}

// Reads a store with NotesDatabase::Read and also checks that the count it reports equals the
// number of notes in the list; count, when given, receives that reported number.
std::vector<Note> ReadNotes(const std::string& path, int* count = nullptr)
{
    RecordArena arena;
    // Starting at -1 means a Read that never stores a count fails the check, even for an empty
    // store where size is 0.
    int read = -1;
    // The arena is destroyed at return, after Collect has copied every string into the vector, so
    // the result holds no pointer into it.
    std::vector<Note> notes = Collect(NotesDatabase::Read(path, &arena, &read));
    EXPECT_EQ(read, static_cast<int>(notes.size()));
    if (count)
        *count = read;
    return notes;
}

// Expected dates are built from the stored seconds with AppleTime::LocalText rather than written
// as literal text.
std::string Date(double stored)
{
    return AppleTime::LocalText(stored);
}

// A note body as these stores hold it: the text wrapped in a protocol buffer by NoteProtobuf, then
// gzipped.
BlobValue NoteData(const std::string& text)
{
    return {Gzip(NoteProtobuf(text))};
}

// A note store of one OS version: the names of the columns that hold a
// note's dates differ, and the table holds the other versions' columns for
// its other kinds of rows.
struct StoreLayout {
    const char* name;
    const char* dateColumns; // as declared in the table
    // The columns AddNote writes a note's creation and modification dates into; the layout's other
    // date columns stay null for notes unless a test sets them.
    const char* createdColumn;
    const char* modifiedColumn;
};

// The iOS 13 layout puts note dates in ZCREATIONDATE1 and ZMODIFICATIONDATE1, the iOS 16 one in
// ZCREATIONDATE3 and ZMODIFICATIONDATE1, and the last has only the unsuffixed columns, so there a
// note's and a folder's creation date share ZCREATIONDATE.
const StoreLayout kLayouts[] = {
    {"iOS 13",
     "ZCREATIONDATE TIMESTAMP, ZCREATIONDATE1 TIMESTAMP, ZMODIFICATIONDATE TIMESTAMP, "
     "ZMODIFICATIONDATE1 TIMESTAMP",
     "ZCREATIONDATE1", "ZMODIFICATIONDATE1"},
    {"iOS 16",
     "ZCREATIONDATE TIMESTAMP, ZCREATIONDATE1 TIMESTAMP, ZCREATIONDATE2 TIMESTAMP, "
     "ZCREATIONDATE3 TIMESTAMP, ZMODIFICATIONDATE TIMESTAMP, ZMODIFICATIONDATE1 TIMESTAMP",
     "ZCREATIONDATE3", "ZMODIFICATIONDATE1"},
    {"dates without suffix", "ZCREATIONDATE TIMESTAMP, ZMODIFICATIONDATE TIMESTAMP", "ZCREATIONDATE",
     "ZMODIFICATIONDATE"},
};

// Both tables are created with every column the layout declares; they are linked only by
// ZICNOTEDATA.ZNOTE holding a note row's Z_PK. The crypto columns are declared but no test here
// fills them.
void CreateStore(SqliteBuilder& db, const StoreLayout& layout)
{
    db.Exec(std::string("CREATE TABLE ZICCLOUDSYNCINGOBJECT (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, "
                        "Z_OPT INTEGER, ZFOLDER INTEGER, ZISPASSWORDPROTECTED INTEGER, "
                        "ZMARKEDFORDELETION INTEGER, ZNOTEDATA INTEGER, ZFOLDERTYPE INTEGER, ") +
            layout.dateColumns +
            ", ZTITLE VARCHAR, ZTITLE1 VARCHAR, ZTITLE2 VARCHAR, ZIDENTIFIER VARCHAR);"
            "CREATE TABLE ZICNOTEDATA (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "
            "ZNOTE INTEGER, ZCRYPTOTAG BLOB, ZCRYPTOINITIALIZATIONVECTOR BLOB, ZDATA BLOB);");
}

// A folder row: its name goes in ZTITLE2, notes point at it with ZFOLDER = id, and it gets no
// ZICNOTEDATA row, like the row ListsNotesWithoutThePartsTheStoreLacks expects to be left out.
void AddFolder(SqliteBuilder& db, std::int64_t id, const std::string& title)
{
    db.Run("INSERT INTO ZICCLOUDSYNCINGOBJECT (Z_PK, Z_ENT, ZTITLE2, ZFOLDERTYPE, ZCREATIONDATE) "
           "VALUES (?, 15, ?, 0, 600000000)",
           {id, title});
}

// Any SqlValue field may be nullptr to leave its column NULL; locked and purged go into
// ZISPASSWORDPROTECTED and ZMARKEDFORDELETION.
struct NoteRow {
    std::int64_t id;
    SqlValue title;
    SqlValue folder;
    std::int64_t locked;
    std::int64_t purged;
    SqlValue created;
    SqlValue modified;
    SqlValue data;
};

// Writes a note as two rows, each in its own transaction: the object row with the layout's two
// date columns spliced into the column list so the seven placeholders line up in order, then a
// data row whose Z_PK SQLite assigns and whose ZNOTE links back to note.id.
void AddNote(SqliteBuilder& db, const StoreLayout& layout, const NoteRow& note)
{
    db.Run(std::string("INSERT INTO ZICCLOUDSYNCINGOBJECT (Z_PK, Z_ENT, ZTITLE1, ZFOLDER, "
                       "ZISPASSWORDPROTECTED, ZMARKEDFORDELETION, ") +
               layout.createdColumn + ", " + layout.modifiedColumn + ") VALUES (?, 12, ?, ?, ?, ?, ?, ?)",
           {note.id, note.title, note.folder, note.locked, note.purged, note.created, note.modified});
    db.Run("INSERT INTO ZICNOTEDATA (Z_ENT, ZNOTE, ZDATA) VALUES (9, ?, ?)", {note.id, note.data});
}

// A store with two folders and five notes: plain, untitled, locked, waiting
// to be purged, and one without folder or dates whose title and data are
// damaged.
void WriteSampleStore(const std::string& path, const StoreLayout& layout)
{
    SqliteBuilder db(path);
    CreateStore(db, layout);
    AddFolder(db, 1, "Work");
    AddFolder(db, 2, "Recipes");
    // Listed order follows the modification date, newest first: 710000000.5 (Shopping), 708000000
    // (Bank), 705000000 (the untitled note), then the note with no dates; note 13 at 720000000
    // would lead but is left out.
    AddNote(db, layout, {10, "Shopping", 1, 0, 0, 700000000.0, 710000000.5, NoteData("Shopping\nmilk")});
    // Without a title: its first line with something on it.
    AddNote(
        db, layout,
        {11, nullptr, 2, 0, 0, 701000000.0, 705000000.0, NoteData("\n  \n  Call the plumber \t\nabout the sink")});
    // Locked: its data is never decoded, even when it would decode.
    AddNote(db, layout, {12, "Bank", 1, 1, 0, 702000000.0, 708000000.0, NoteData("secret PIN")});
    // Waiting to be purged, though it is the newest.
    AddNote(db, layout, {13, "Gone", 1, 0, 1, 703000000.0, 720000000.0, NoteData("deleted")});
    // Without folder or dates, a title cut at its bad byte, data that
    // does not decode.
    AddNote(db, layout, {14, "Draft\xff!", nullptr, 0, 0, nullptr, nullptr, BlobValue{"not gzip"}});
}

} // namespace

TEST(NotesDatabase, ReadsNotesOfEachLayoutNewestFirst)
{
    // Each layout gets a fresh temp folder and store, and SCOPED_TRACE names the layout in any
    // failure.
    for (const StoreLayout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const std::string path = MakeTempFolder("notes") + "/NoteStore.sqlite";
        WriteSampleStore(path, layout);
        const std::vector<Note> notes = ReadNotes(path);
        // Five notes were written; the one marked for deletion (13) is not listed, leaving four.
        ASSERT_EQ(notes.size(), 4u);
        EXPECT_EQ(notes[0].title, "Shopping");
        EXPECT_EQ(notes[0].content, "Shopping\nmilk");
        EXPECT_EQ(notes[0].contentType, "text/plain");
        EXPECT_EQ(notes[0].folder, "Work");
        EXPECT_EQ(notes[0].created, Date(700000000.0));
        EXPECT_EQ(notes[0].modified, Date(710000000.5));
        EXPECT_EQ(notes[0].locked, 0);

        EXPECT_EQ(notes[1].title, "Bank");
        // The locked note's body would decode, yet content is null, while its title, folder and
        // dates are still read.
        EXPECT_EQ(notes[1].content, "<null>");
        EXPECT_EQ(notes[1].locked, 1);
        EXPECT_EQ(notes[1].folder, "Work");
        EXPECT_EQ(notes[1].modified, Date(708000000.0));

        // The title comes from the first line holding more than blanks, trimmed at both ends: "\n
        // \n  Call the plumber \t\n..." gives "Call the plumber", while content keeps the text
        // untouched.
        EXPECT_EQ(notes[2].title, "Call the plumber");
        EXPECT_EQ(notes[2].content, "\n  \n  Call the plumber \t\nabout the sink");
        EXPECT_EQ(notes[2].folder, "Recipes");
        EXPECT_EQ(notes[2].created, Date(701000000.0));

        // "Draft\xff!" stops before the invalid byte, giving "Draft"; the data "not gzip" gives
        // null content, and with no dates this note sorts last.
        EXPECT_EQ(notes[3].title, "Draft");
        EXPECT_EQ(notes[3].content, "<null>");
        EXPECT_EQ(notes[3].folder, "<null>");
        EXPECT_EQ(notes[3].created, "<null>");
        EXPECT_EQ(notes[3].modified, "<null>");
    }
}

TEST(NotesDatabase, PrefersTheNewestLayoutsDateColumnWhereSeveralHoldOne)
{
    // The iOS 16 layout, whose table has four creation-date columns and two modification-date
    // columns.
    const StoreLayout& layout = kLayouts[1];
    const std::string path = MakeTempFolder("notes") + "/NoteStore.sqlite";
    {
        SqliteBuilder db(path);
        CreateStore(db, layout);
        AddNote(db, layout, {10, "Both", nullptr, 0, 0, 700000000.0, 710000000.0, NoteData("x")});
        // No WHERE clause: only note 10 exists yet, so its older-version columns get 500000000 and
        // 400000000 beside 700000000 in ZCREATIONDATE3 and 710000000 in ZMODIFICATIONDATE1; the
        // expected dates show ZCREATIONDATE3 wins over both and ZMODIFICATIONDATE1 over
        // ZMODIFICATIONDATE.
        db.Exec("UPDATE ZICCLOUDSYNCINGOBJECT SET ZCREATIONDATE1 = 500000000, ZCREATIONDATE = 400000000, "
                "ZMODIFICATIONDATE = 400000000");
        // A date of 0 was never set: the next column's counts.
        AddNote(db, layout, {11, "Zero", nullptr, 0, 0, 0.0, 0.0, NoteData("y")});
        // Note 11 has 0 in ZCREATIONDATE3 and ZMODIFICATIONDATE1, so created falls back to
        // ZCREATIONDATE1 = 500000000 and modified to ZMODIFICATIONDATE = 600000000.
        db.Exec("UPDATE ZICCLOUDSYNCINGOBJECT SET ZCREATIONDATE1 = 500000000, ZMODIFICATIONDATE = 600000000 "
                "WHERE Z_PK = 11");
    }
    // Note 10 (modified 710000000) comes before note 11 (600000000).
    const std::vector<Note> notes = ReadNotes(path);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].created, Date(700000000.0));
    EXPECT_EQ(notes[0].modified, Date(710000000.0));
    EXPECT_EQ(notes[1].created, Date(500000000.0));
    EXPECT_EQ(notes[1].modified, Date(600000000.0));
}

TEST(NotesDatabase, SeesTheNotesThatAreOnlyInTheWriteAheadLog)
{
    const std::string folder = MakeTempFolder("notes-wal");
    const std::string original = folder + "/original.sqlite";
    const std::string copy = folder + "/NoteStore.sqlite";
    const std::string withoutLog = folder + "/without-log.sqlite";
    const StoreLayout& layout = kLayouts[1];
    {
        // The copies are made inside this block while db is still open: closing the last
        // connection of a WAL database normally checkpoints the log into the main file and deletes
        // it, and then the main file alone would hold both notes.
        SqliteBuilder db(original);
        // WAL mode with automatic checkpoints off keeps every later write in the -wal file until
        // an explicit checkpoint.
        db.Exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
        CreateStore(db, layout);
        AddNote(db, layout, {10, "Old", nullptr, 0, 0, 700000000.0, 700000000.0, NoteData("old")});
        // TRUNCATE moves note 10 into the main file and empties the log, so afterwards only note
        // 11 lives in the log.
        db.Exec("PRAGMA wal_checkpoint(TRUNCATE);");
        AddNote(db, layout, {11, "New", nullptr, 0, 0, 710000000.0, 710000000.0, NoteData("only in the log")});
        // Copied while the phone's notes app still has the store open.
        CopyDatabaseFiles(original, copy);
        // withoutLog starts as the same copy, then loses its -wal and -shm files.
        CopyDatabaseFiles(original, withoutLog);
        std::remove((withoutLog + "-wal").c_str());
        std::remove((withoutLog + "-shm").c_str());
    }
    // The copy's newest note (modified 710000000) is the one that exists only in the log.
    const std::vector<Note> notes = ReadNotes(copy);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].title, "New");
    EXPECT_EQ(notes[0].content, "only in the log");
    // The main file alone lacks it: the log is what was read.
    const std::vector<Note> fromMainFile = ReadNotes(withoutLog);
    ASSERT_EQ(fromMainFile.size(), 1u);
    EXPECT_EQ(fromMainFile[0].title, "Old");
}

TEST(NotesDatabase, ListsNotesWithoutThePartsTheStoreLacks)
{
    const std::string path = MakeTempFolder("notes") + "/NoteStore.sqlite";
    {
        SqliteBuilder db(path);
        // The objects table has only Z_PK and ZTITLE1, the data table only Z_PK and ZNOTE; row 2
        // has no data row and is not listed.
        db.Exec("CREATE TABLE ZICCLOUDSYNCINGOBJECT (Z_PK INTEGER PRIMARY KEY, ZTITLE1 VARCHAR);"
                "CREATE TABLE ZICNOTEDATA (Z_PK INTEGER PRIMARY KEY, ZNOTE INTEGER);"
                "INSERT INTO ZICCLOUDSYNCINGOBJECT VALUES (1, 'Plain'), (2, 'Folder, not a note');"
                "INSERT INTO ZICNOTEDATA VALUES (7, 1);"
                // A second data row for one note does not list it twice.
                "INSERT INTO ZICNOTEDATA VALUES (8, 1);");
    }
    const std::vector<Note> notes = ReadNotes(path);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].title, "Plain");
    // Every column the store lacks reads as a null string, and locked as 0.
    EXPECT_EQ(notes[0].content, "<null>");
    EXPECT_EQ(notes[0].folder, "<null>");
    EXPECT_EQ(notes[0].created, "<null>");
    EXPECT_EQ(notes[0].locked, 0);

    // Without the table that tells notes from folders, there are none.
    const std::string withoutData = MakeTempFolder("notes") + "/NoteStore.sqlite";
    {
        SqliteBuilder db(withoutData);
        db.Exec("CREATE TABLE ZICCLOUDSYNCINGOBJECT (Z_PK INTEGER PRIMARY KEY, ZTITLE1 VARCHAR);"
                "INSERT INTO ZICCLOUDSYNCINGOBJECT VALUES (1, 'Plain');");
    }
    // ReadNotes also checks that the count Read reports here is 0.
    EXPECT_TRUE(ReadNotes(withoutData).empty());
}

TEST(NotesDatabase, ReadsFiveHundredNotesAndNothingOfADamagedStore)
{
    const std::string folder = MakeTempFolder("notes-many");
    const std::string path = folder + "/NoteStore.sqlite";
    const StoreLayout& layout = kLayouts[1];
    {
        SqliteBuilder db(path);
        CreateStore(db, layout);
        AddFolder(db, 1, "Notes");
        // Note i is modified at 700000000 + i, so i = 499 is newest; the 200-letter second line
        // grows the file that WriteDamagedCopies expects to exceed 16384 bytes.
        for (int i = 0; i < 500; ++i) {
            const std::string text = "Note " + std::to_string(i) + "\n" + std::string(200, 'a' + i % 26);
            AddNote(db, layout, {100 + i, nullptr, 1, 0, 0, 700000000.0 + i, 700000000.0 + i, NoteData(text)});
        }
    }
    const std::vector<Note> notes = ReadNotes(path);
    ASSERT_EQ(notes.size(), 500u);
    // Titles come from each note's first line "Note i": 700000499 leads, 700000000 ends the list.
    EXPECT_EQ(notes.front().title, "Note 499");
    EXPECT_EQ(notes.back().title, "Note 0");

    // Files that are no note store, among them a valid SQLite database with an unrelated table,
    // plus a copy cut in half and one whose last quarter is overwritten.
    std::vector<NamedFile> files = FilesThatAreNoPhoneDatabase(folder);
    for (const NamedFile& damaged : WriteDamagedCopies(path, folder))
        files.push_back(damaged);
    for (const NamedFile& file : files) {
        SCOPED_TRACE(file.name);
        RecordArena arena;
        int count = -1;
        EXPECT_EQ(NotesDatabase::Read(file.path, &arena, &count), nullptr);
        EXPECT_EQ(count, 0);
        // count goes back to -1 before each call so each reader has to set it to 0 itself.
        count = -1;
        EXPECT_EQ(NotesDatabase::ReadLegacy(file.path, &arena, &count), nullptr);
        EXPECT_EQ(count, 0);
    }
}

TEST(NotesDatabase, ReadsTheOldNotesDatabaseAsHtml)
{
    // Each note points at its body; stores that only link the body to its
    // owner are read the same.
    const struct {
        const char* name;
        const char* schema;
    } layouts[] = {
        {"note to body", "CREATE TABLE ZNOTE (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "
                         "ZBODY INTEGER, ZSTORE INTEGER, ZCREATIONDATE TIMESTAMP, ZMODIFICATIONDATE TIMESTAMP, "
                         "ZTITLE VARCHAR, ZSUMMARY VARCHAR);"
                         "CREATE TABLE ZNOTEBODY (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "
                         "ZOWNER INTEGER, ZCONTENT VARCHAR);"},
        {"body to note", "CREATE TABLE ZNOTE (Z_PK INTEGER PRIMARY KEY, ZCREATIONDATE TIMESTAMP, "
                         "ZMODIFICATIONDATE TIMESTAMP, ZTITLE VARCHAR);"
                         "CREATE TABLE ZNOTEBODY (Z_PK INTEGER PRIMARY KEY, ZOWNER INTEGER, ZCONTENT VARCHAR);"},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::string path = MakeTempFolder("notes-old") + "/notes.sqlite";
        // The insert is chosen by layout name: only "note to body" has a ZBODY column.
        const bool bodyColumn = std::string(layout.name) == "note to body";
        {
            SqliteBuilder db(path);
            db.Exec(layout.schema);
            const char* insertNote = bodyColumn ? "INSERT INTO ZNOTE (Z_PK, ZBODY, ZCREATIONDATE, "
                                                  "ZMODIFICATIONDATE, ZTITLE) VALUES (?, ?, ?, ?, ?)"
                                                : "INSERT INTO ZNOTE (Z_PK, ZCREATIONDATE, ZMODIFICATIONDATE, "
                                                  "ZTITLE) VALUES (?, ?, ?, ?)";
            // Writes one ZNOTE row, binding body only when the layout has ZBODY.
            auto note = [&](std::int64_t id, std::int64_t body, double created, double modified, SqlValue title) {
                if (bodyColumn)
                    db.Run(insertNote, {id, body, created, modified, title});
                else
                    db.Run(insertNote, {id, created, modified, title});
            };
            note(1, 21, 300000000.0, 300000100.0, "Older");
            note(2, 22, 310000000.0, 320000000.0, "Newer");
            // Note 3 names body 99, and no body row has ZOWNER 3, so it has no body in either
            // layout.
            note(3, 99, 305000000.0, 305000000.0, nullptr); // its body is missing
            db.Exec("INSERT INTO ZNOTEBODY (Z_PK, ZOWNER, ZCONTENT) VALUES "
                    "(21, 1, '<div>Older</div>'), (22, 2, '<div>Newer<br>line</div>')");
        }
        RecordArena arena;
        int count = -1;
        const std::vector<Note> notes = Collect(NotesDatabase::ReadLegacy(path, &arena, &count));
        // All three notes are counted, the bodiless one included.
        EXPECT_EQ(count, 3);
        ASSERT_EQ(notes.size(), 3u);
        // Ordered by modification date: 320000000 (Newer), 305000000 (untitled), 300000100
        // (Older); content is the stored HTML unchanged, typed text/html.
        EXPECT_EQ(notes[0].title, "Newer");
        EXPECT_EQ(notes[0].content, "<div>Newer<br>line</div>");
        EXPECT_EQ(notes[0].contentType, "text/html");
        EXPECT_EQ(notes[0].created, Date(310000000.0));
        EXPECT_EQ(notes[0].modified, Date(320000000.0));
        EXPECT_EQ(notes[1].title, "<null>");
        EXPECT_EQ(notes[1].content, "<null>");
        EXPECT_EQ(notes[2].title, "Older");
        EXPECT_EQ(notes[2].content, "<div>Older</div>");
        EXPECT_EQ(notes[2].folder, "<null>");
    }
}

TEST(NotesDatabase, KeepsItsPromisesOnEveryOneByteDamage)
{
    const std::string folder = MakeTempFolder("notes-damage");
    // Starts from the five-note sample store in the iOS 16 layout.
    WriteSampleStore(folder + "/NoteStore.sqlite", kLayouts[1]);
    // Each damaged copy may list any number of notes, but every string handed back must be null or
    // valid UTF-8, a locked note must carry no content, and the reported count must match the
    // list's length.
    ForEachOneByteDamage(folder + "/NoteStore.sqlite", folder, [](const std::string& path) {
        RecordArena arena;
        int count = -1;
        int listed = 0;
        for (HandoverNote* note = NotesDatabase::Read(path, &arena, &count); note; note = note->next) {
            ++listed;
            for (const char* text : {note->title, note->content, note->folder, note->created, note->modified})
                EXPECT_TRUE(!text || devicekit::Utf8Text::IsValid(text));
            if (note->locked) {
                EXPECT_EQ(note->content, nullptr);
            }
        }
        EXPECT_EQ(count, listed);
    });
}
