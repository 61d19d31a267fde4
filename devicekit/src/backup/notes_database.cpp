/*
 * Reads notes from either notes store layout into arena records and links them newest modification
 * first. Each reader first reads the column sets of its tables, which decide both whether the
 * store is usable and which optional columns the one SELECT names through RecordQuery::Column. The
 * rows are then stepped in primary-key order, keeping the first row for each key, and collected as
 * ReadNote pairs that LinkNewestFirst sorts, links and counts. Dates pass through FirstDate, which
 * picks the first usable of several candidate columns; KeepDate turns that value into display text
 * and UnixOf into a sort key. A step that fails discards the whole read.
 */
#include "backup/notes_database.h"

#include "backup/apple_time.h"
#include "backup/note_text.h"
#include "backup/record_query.h"
#include "sqlite_database.h"
#include "utf8_text.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

namespace devicekit {

namespace {

// Pairs an arena note with a sortable modification time, since the record itself holds its dates
// only as display text.
struct ReadNote {
    HandoverNote* record;
    // Empty when no modification column gave a value that AppleTime could convert; such notes sort
    // after all dated ones.
    std::optional<std::int64_t> modified; // Unix seconds, for the order
};

// count may be null, for callers that want only the list.
void SetCount(int* count, int value)
{
    if (count)
        *count = value;
}

// Links the notes newest modification first; notes without a date last, in
// the order read.
HandoverNote* LinkNewestFirst(std::vector<ReadNote>& notes, int* count)
{
    // The sort is stable, so notes with equal dates and notes without a date keep the primary-key
    // order of the query. Example: dates 5, none, 9 in row order link as 9, 5, none.
    std::stable_sort(notes.begin(), notes.end(), [](const ReadNote& a, const ReadNote& b) {
        if (a.modified && b.modified)
            return *a.modified > *b.modified;
        // A dated note goes before an undated one; two undated notes compare equal, which keeps
        // them in row order.
        return a.modified.has_value() && !b.modified.has_value();
    });
    HandoverNote* head = nullptr;
    // tail points at the next pointer to fill, so the first note needs no special case.
    HandoverNote** tail = &head;
    for (ReadNote& note : notes) {
        *tail = note.record;
        tail = &note.record->next;
    }
    *tail = nullptr;
    // After the duplicate check in the readers this is one per distinct primary key.
    SetCount(count, static_cast<int>(notes.size()));
    return head;
}

// The first date of a row among the columns from first to last that has a
// value: the store names a note's date column differently in each version,
// and a table may hold several of them for its other kinds of rows.
std::optional<double> FirstDate(const SqliteDatabase::Statement& row, int first, int last)
{
    // Columns are tried left to right, so the order of the date columns in the SELECT sets their
    // priority.
    for (int column = first; column <= last; ++column) {
        // A value AppleTime cannot turn into Unix seconds is passed over like a null, so a later
        // column can still give the date.
        if (!row.IsNull(column) && AppleTime::ToUnixSeconds(row.Real(column)))
            return row.Real(column);
    }
    return std::nullopt;
}

const char* KeepDate(RecordArena* arena, const std::optional<double>& stored)
{
    if (!stored)
        return nullptr;
    // When no local text comes out, the note gets no date at all rather than an empty one.
    const std::string text = AppleTime::LocalText(*stored);
    return text.empty() ? nullptr : arena->Keep(text);
}

std::optional<std::int64_t> UnixOf(const std::optional<double>& stored)
{
    return stored ? AppleTime::ToUnixSeconds(*stored) : std::nullopt;
}

// The first line of a note's text with something on it, trimmed, cut at a
// character boundary within the title budget.
std::optional<std::string> FirstLine(const std::string& text)
{
    // Walks the text a line at a time on '\n', skipping lines that hold only spaces, tabs or
    // carriage returns. Example: "\n  Shopping list \r\nmilk" gives "Shopping list".
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::size_t from = start, to = end;
        while (from < to && (text[from] == ' ' || text[from] == '\t' || text[from] == '\r'))
            ++from;
        while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\t' || text[to - 1] == '\r'))
            --to;
        if (to > from) {
            // The byte cut may split a multi-byte character; the valid prefix then drops the
            // broken tail. Example: 199 ASCII bytes followed by a two-byte character are cut to
            // 200 bytes, and the title keeps 199.
            const std::string line = text.substr(from, std::min(to - from, NotesDatabase::kMaxTitleBytes));
            return line.substr(0, Utf8Text::ValidPrefixLength(line.data(), line.size()));
        }
        // When end is the text's size this steps past it and the loop ends; text that is blank
        // throughout gives nothing.
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

HandoverNote* NotesDatabase::Read(const std::string& noteStore, RecordArena* arena, int* count)
{
    // Set first, so every early return below leaves 0.
    SetCount(count, 0);
    const auto database = SqliteDatabase::Open(noteStore);
    if (!database)
        return nullptr;
    const std::set<std::string> objects = database->Columns("ZICCLOUDSYNCINGOBJECT");
    const std::set<std::string> data = database->Columns("ZICNOTEDATA");
    // A note is an object that has note data; without the link there is no
    // telling notes from folders and attachments.
    if (!objects.count("Z_PK") || !data.count("ZNOTE"))
        return nullptr;

    // The SQL literal NULL keeps a fifth result column when folders cannot be read, so the column
    // numbers read below stay fixed.
    std::string folderTitle = "NULL";
    std::string folderJoin;
    if (objects.count("ZFOLDER")) {
        std::vector<std::string> titles;
        // ZTITLE2 is tried before ZTITLE; folders are rows of the same table as notes, joined to
        // themselves.
        for (const char* column : {"ZTITLE2", "ZTITLE"}) {
            if (objects.count(column))
                titles.push_back(std::string("f.") + column);
        }
        if (!titles.empty()) {
            folderTitle = titles.size() == 1 ? titles[0] : "COALESCE(" + titles[0] + ", " + titles[1] + ")";
            // A LEFT JOIN keeps notes whose folder row is missing; their folder reads as null.
            folderJoin = " LEFT JOIN ZICCLOUDSYNCINGOBJECT f ON f.Z_PK = n.ZFOLDER";
        }
    }
    const auto column = [&](const char* name) { return RecordQuery::Column(objects, "n", name); };
    // Result columns: 0 key, 1 title, 2 locked flag, 3 note data, 4 folder, 5 to 7 creation dates,
    // 8 and 9 modification dates; the FirstDate ranges below depend on this order.
    std::string sql = "SELECT n.Z_PK, " + column("ZTITLE1") + ", " + column("ZISPASSWORDPROTECTED") + ", " +
                      RecordQuery::Column(data, "d", "ZDATA") + ", " + folderTitle + ", " +
                      column("ZCREATIONDATE3") + ", " + column("ZCREATIONDATE1") + ", " + column("ZCREATIONDATE") +
                      ", " + column("ZMODIFICATIONDATE1") + ", " + column("ZMODIFICATIONDATE") +
                      " FROM ZICCLOUDSYNCINGOBJECT n JOIN ZICNOTEDATA d ON d.ZNOTE = n.Z_PK" + folderJoin;
    // A null mark counts as not marked.
    if (objects.count("ZMARKEDFORDELETION"))
        sql += " WHERE IFNULL(n.ZMARKEDFORDELETION, 0) = 0";
    sql += " ORDER BY n.Z_PK";
    auto row = database->Prepare(sql);
    if (!row)
        return nullptr;

    std::vector<ReadNote> notes;
    std::unordered_set<std::int64_t> seen; // a note with two data rows is listed once
    const char* plainText = arena->Keep("text/plain");
    while (row->Step()) {
        // Later rows for the same key come from a note with a second data row in the JOIN; the
        // first row read is kept.
        if (!seen.insert(row->Int(0)).second)
            continue;
        HandoverNote* note = arena->NewNote();
        // Any nonzero flag is stored as 1.
        note->locked = row->Int(2) != 0 ? 1 : 0;
        note->contentType = plainText;
        std::optional<std::string> text;
        // Locked data is never inflated; its content stays null.
        if (!note->locked) {
            const std::string gzip = row->Blob(3);
            // An empty blob skips decoding; data that fails to inflate or parse also leaves the
            // text empty.
            if (!gzip.empty())
                text = NoteText::Read(reinterpret_cast<const unsigned char*>(gzip.data()), gzip.size());
        }
        note->content = RecordQuery::Keep(arena, text);
        std::optional<std::string> title = row->Text(1);
        // The first line stands in only when the stored title is null or empty and text was
        // decoded, so a locked note keeps just its stored title.
        if ((!title || title->empty()) && text)
            title = FirstLine(*text);
        note->title = RecordQuery::Keep(arena, title);
        note->folder = RecordQuery::Keep(arena, row->Text(4));
        note->created = KeepDate(arena, FirstDate(*row, 5, 7));
        const std::optional<double> modified = FirstDate(*row, 8, 9);
        note->modified = KeepDate(arena, modified);
        // The sort key comes from the same stored value as the modification text.
        notes.push_back({note, UnixOf(modified)});
    }
    // A step error, unlike the end of the rows, returns null with the count still 0 from the
    // start.
    if (row->Failed())
        return nullptr;
    return LinkNewestFirst(notes, count);
}

// Same steps as Read for the old layout, with no lock flag or folder; the body is taken as stored,
// with no decoding.
HandoverNote* NotesDatabase::ReadLegacy(const std::string& notesSqlite, RecordArena* arena, int* count)
{
    SetCount(count, 0);
    const auto database = SqliteDatabase::Open(notesSqlite);
    if (!database)
        return nullptr;
    const std::set<std::string> notesColumns = database->Columns("ZNOTE");
    const std::set<std::string> bodies = database->Columns("ZNOTEBODY");
    if (!notesColumns.count("Z_PK"))
        return nullptr;

    // The note points at its body; some stores link the other way round.
    std::string content = "NULL";
    std::string bodyJoin;
    // With ZCONTENT but neither link column, the join stays empty and content stays NULL, so notes
    // are listed without bodies.
    if (bodies.count("ZCONTENT")) {
        if (notesColumns.count("ZBODY") && bodies.count("Z_PK"))
            bodyJoin = " LEFT JOIN ZNOTEBODY b ON b.Z_PK = n.ZBODY";
        else if (bodies.count("ZOWNER"))
            bodyJoin = " LEFT JOIN ZNOTEBODY b ON b.ZOWNER = n.Z_PK";
        if (!bodyJoin.empty())
            content = "b.ZCONTENT";
    }
    const auto column = [&](const char* name) { return RecordQuery::Column(notesColumns, "n", name); };
    // Result columns: 0 key, 1 title, 2 body, 3 creation date, 4 modification date.
    auto row = database->Prepare("SELECT n.Z_PK, " + column("ZTITLE") + ", " + content + ", " +
                                 column("ZCREATIONDATE") + ", " + column("ZMODIFICATIONDATE") + " FROM ZNOTE n" +
                                 bodyJoin + " ORDER BY n.Z_PK");
    if (!row)
        return nullptr;

    std::vector<ReadNote> notes;
    std::unordered_set<std::int64_t> seen;
    const char* html = arena->Keep("text/html");
    while (row->Step()) {
        // Through the ZOWNER join a note with several bodies gives several rows; the first is
        // kept.
        if (!seen.insert(row->Int(0)).second)
            continue;
        HandoverNote* note = arena->NewNote();
        note->title = RecordQuery::Keep(arena, row->Text(1));
        note->content = RecordQuery::Keep(arena, row->Text(2));
        note->contentType = html;
        note->created = KeepDate(arena, FirstDate(*row, 3, 3));
        const std::optional<double> modified = FirstDate(*row, 4, 4);
        note->modified = KeepDate(arena, modified);
        notes.push_back({note, UnixOf(modified)});
    }
    // A step error drops every note read so far.
    if (row->Failed())
        return nullptr;
    return LinkNewestFirst(notes, count);
}

} // namespace devicekit
