// The bookmark tree of a backup from Bookmarks.db files written here in the
// browser's schema: the browser's own folders, children out of id order,
// hidden lists, deleted rows, loops, missing parents, folders nested past the
// depth budget, a schema without the optional columns, and damaged files.

#include "backup/bookmarks_database.h"
#include "folder/record_reader.h"
#include "sqlite_builder.h"
#include "support/temp_home.h"
#include "utf8_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using devicekit::BookmarksDatabase;
using devicekit::RecordArena;
using devicekit::RecordReader;

// Every column of the browser's table, though kInsert fills only nine of them; the others take
// their defaults, so the reader is tried against a table wider than what it uses, with the url
// column collated without regard to case.
const char* const kSchema =
    "CREATE TABLE bookmarks (id INTEGER PRIMARY KEY AUTOINCREMENT, special_id INTEGER DEFAULT 0, "
    "parent INTEGER, type INTEGER, title TEXT, url TEXT COLLATE NOCASE, num_children INTEGER DEFAULT 0, "
    "editable INTEGER DEFAULT 1, deletable INTEGER DEFAULT 1, hidden INTEGER DEFAULT 0, "
    "hidden_ancestor_count INTEGER DEFAULT 0, order_index INTEGER NOT NULL, external_uuid TEXT, "
    "read INTEGER DEFAULT NULL, last_modified REAL DEFAULT NULL, server_id TEXT, sync_key TEXT, "
    "sync_data BLOB, added INTEGER DEFAULT 1, deleted INTEGER DEFAULT 0, extra_attributes BLOB DEFAULT NULL)";

// The nine placeholders take id, special_id, parent, type, title, url, hidden, order_index and
// deleted, in that order, so every row given to RunRows with this statement carries nine values in
// that order.
const char* const kInsert =
    "INSERT INTO bookmarks (id, special_id, parent, type, title, url, hidden, order_index, deleted) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

// A tree as text: one line per node, indented by its depth, "title <url>"
// for a bookmark and "title/" for a folder.
void Describe(const HandoverBookmark* node, int depth, std::string* out)
{
    // A null title prints as "<null>", so a missing title cannot pass for an empty one in the
    // expected text.
    out->append(std::string(2 * depth, ' ') + (node->title ? node->title : "<null>"));
    // Only the url decides the shape of a line: a node with a url ends in " <url>", and any other
    // node is written as a folder with a trailing "/".
    out->append(node->url ? std::string(" <") + node->url + ">\n" : "/\n");
    // Children are visited through firstChild and nextSibling in the order the reader linked them,
    // so each expected string also fixes the order of siblings.
    for (const HandoverBookmark* child = node->firstChild; child; child = child->nextSibling) {
        // Every child must point back to the node it hangs under; a wrong parent link fails here
        // even when the text matches.
        EXPECT_EQ(child->parent, node);
        Describe(child, depth + 1, out);
    }
}

// Reads into an arena that lives only for this call, so the tree is turned into text before
// returning; the count is preset to -1 so that a Read that never writes it stays visible in the
// checks.
std::string Tree(const std::string& path, int* count)
{
    RecordArena arena;
    *count = -1;
    const HandoverBookmark* root = BookmarksDatabase::Read(path, &arena, count);
    if (!root)
        return "<none>";
    // The root hangs under nothing, even when its row names a parent.
    EXPECT_EQ(root->parent, nullptr);
    std::string out;
    Describe(root, 0, &out);
    return out;
}

// The browser's own folders, a folder of the user's, hidden lists, rows
// deleted, of no known type or without a readable address, a loop, a row that is its
// own parent and one whose parent is missing.
void WriteSampleBookmarks(const std::string& path)
{
    // Creates the file with the full schema and writes all rows in one go; both the tree test and
    // the one-byte damage test start from this file, so changing a row changes both sets of
    // expectations.
    SqliteBuilder db(path);
    db.Exec(kSchema);
    db.RunRows(kInsert, {
                            // The root points into its own tree: it is not placed twice.
                            {0, 0, 3, 1, "Root", nullptr, 0, 0, 0},
                            {1, 1, 0, 1, "BookmarksBar", nullptr, 0, 0, 0},
                            {2, 3, 0, 1, "com.apple.ReadingList", nullptr, 1, 2, 0},
                            {3, 0, 0, 1, "Work", nullptr, 0, 1, 0},
                            {4, 4, 0, 1, "com.apple.bookmarks.OtherList", nullptr, 1, 4, 0},
                            {5, 0, 0, 0, "Top", "https://top.example/", 0, 3, 0},
                            // Favorites, out of id order, two with one position.
                            {10, 0, 1, 0, "Apple", "https://www.apple.com/", 0, 1, 0},
                            {11, 0, 1, 0, "Wiki", "https://wikipedia.org/", 0, 0, 0},
                            {12, 0, 1, 0, "Tie B", "https://b.example/", 0, 5, 0},
                            {13, 0, 1, 0, "Tie A\xff", "https://a.example/", 0, 5, 0},
                            {20, 0, 2, 0, "Article", "https://news.example/1", 0, 0, 0},
                            {30, 0, 3, 0, "Intranet", "http://intranet/", 0, 0, 0},
                            {31, 0, 3, 1, "Empty", nullptr, 0, 1, 0},
                            {32, 0, 3, 0, "No address", nullptr, 0, 2, 0},
                            {33, 0, 3, 0, "Deleted", "https://deleted.example/", 0, 3, 1},
                            {34, 0, 3, 7, "Unknown type", "https://odd.example/", 0, 4, 0},
                            // Addresses with nothing readable before their first bad byte.
                            {35, 0, 3, 0, "Unreadable address", "\xff\xfehttps://x.example/", 0, 5, 0},
                            {36, 0, 3, 0, "NUL address", std::string("\0https://x.example/", 19), 0, 6, 0},
                            {40, 0, 4, 0, "Browser's own", "https://own.example/", 0, 0, 0},
                            // A loop, a row that is its own parent, a missing parent.
                            {50, 0, 51, 1, "Loop A", nullptr, 0, 0, 0},
                            {51, 0, 50, 1, "Loop B", nullptr, 0, 0, 0},
                            {52, 0, 51, 0, "In the loop", "https://loop.example/", 0, 0, 0},
                            {60, 0, 60, 1, "Own parent", nullptr, 0, 0, 0},
                            {70, 0, 999, 0, "Orphan", "https://orphan.example/", 0, 0, 0},
                        });
}

} // namespace

// Traced against the sample: the root row prints as "Bookmarks", the row with special_id 1 as
// "Favorites", and the reading list as "Reading List" although its row is hidden; the other hidden
// list and its child are left out. Siblings follow order_index (Work 1, Reading List 2, Top 3).
// Tie B (id 12) comes before Tie A (id 13) at their shared position 5, so equal positions fall
// back to id order.
TEST(BookmarksDatabase, BuildsTheTreeTheUserSees)
{
    const std::string path = MakeTempFolder("bookmarks") + "/Bookmarks.db";
    WriteSampleBookmarks(path);
    int count = 0;
    // In Work only Intranet and the empty folder remain: the type 0 row without an address, the
    // deleted row, type 7 and both addresses with nothing readable are dropped. "Tie A\xff" is cut
    // to "Tie A", and rows 50 to 70 reach no root and appear nowhere.
    EXPECT_EQ(Tree(path, &count), "Bookmarks/\n"
                                  "  Favorites/\n"
                                  "    Wiki <https://wikipedia.org/>\n"
                                  "    Apple <https://www.apple.com/>\n"
                                  "    Tie B <https://b.example/>\n"
                                  "    Tie A <https://a.example/>\n"
                                  "  Work/\n"
                                  "    Intranet <http://intranet/>\n"
                                  "    Empty/\n"
                                  "  Reading List/\n"
                                  "    Article <https://news.example/1>\n"
                                  "  Top <https://top.example/>\n");
    // Seven bookmarks carry an address: Wiki, Apple, Tie B, Tie A, Intranet, Article and Top.
    // Folders, including Empty, do not count.
    EXPECT_EQ(count, 7);
}

TEST(BookmarksDatabase, CutsFoldersNestedPastTheDepthBudget)
{
    const std::string path = MakeTempFolder("bookmarks") + "/Bookmarks.db";
    {
        SqliteBuilder db(path);
        db.Exec(kSchema);
        // The root is the row with a null parent. Each level then adds a folder at position 0 and
        // a page at position 1, so the first child of every folder is the next, deeper folder.
        std::vector<std::vector<SqlValue>> rows = {{0, 0, nullptr, 1, "Root", nullptr, 0, 0, 0}};
        for (int level = 1; level <= 40; ++level) {
            rows.push_back({level, 0, level - 1, 1, "Level " + std::to_string(level), nullptr, 0, 0, 0});
            rows.push_back({1000 + level, 0, level, 0, "Page", "https://deep.example/", 0, 1, 0});
        }
        db.RunRows(kInsert, rows);
    }
    RecordArena arena;
    int count = -1;
    const HandoverBookmark* node = BookmarksDatabase::Read(path, &arena, &count);
    ASSERT_NE(node, nullptr);
    int folders = 0;
    // Walks down the chain of first children for as long as they are folders, counting the levels
    // that survive below the root.
    while (node->firstChild && !node->firstChild->url) {
        node = node->firstChild;
        ++folders;
    }
    // With the root at depth 0, folders down to depth kMaxBookmarkDepth are kept and everything
    // deeper is cut.
    EXPECT_EQ(folders, RecordReader::kMaxBookmarkDepth);
    // The deepest kept folder is empty, because its page would sit at depth kMaxBookmarkDepth + 1.
    EXPECT_EQ(node->firstChild, nullptr);
    // One page each survives for levels 1 to kMaxBookmarkDepth - 1, so the count matches the pages
    // actually in the tree rather than the 40 written.
    EXPECT_EQ(count, RecordReader::kMaxBookmarkDepth - 1);
}

TEST(BookmarksDatabase, ReadsTablesWithoutTheOptionalColumns)
{
    const struct {
        const char* name;
        const char* sql;
        const char* tree;
        int count;
    } cases[] = {
        {"no type, order or hidden",
         "CREATE TABLE bookmarks (id INTEGER PRIMARY KEY, parent INTEGER, title TEXT, url TEXT);"
         "INSERT INTO bookmarks VALUES (0, NULL, 'Root', NULL), (1, 0, 'Folder', NULL), "
         "(3, 1, 'Page', 'https://p.example/'), (2, 0, 'First', 'https://f.example/');",
         "Bookmarks/\n  Folder/\n    Page <https://p.example/>\n  First <https://f.example/>\n", 2},
        {"root without id 0",
         "CREATE TABLE bookmarks (id INTEGER PRIMARY KEY, parent INTEGER, type INTEGER, title TEXT, url TEXT);"
         "INSERT INTO bookmarks VALUES (5, NULL, 1, 'Root', NULL), (6, 5, 0, 'Page', 'https://p.example/');",
         "Bookmarks/\n  Page <https://p.example/>\n", 1},
        {"only a root",
         "CREATE TABLE bookmarks (id INTEGER PRIMARY KEY, parent INTEGER);"
         "INSERT INTO bookmarks VALUES (0, NULL);",
         "Bookmarks/\n", 0},
        {"no root",
         "CREATE TABLE bookmarks (id INTEGER PRIMARY KEY, parent INTEGER, type INTEGER);"
         "INSERT INTO bookmarks VALUES (1, 2, 1), (2, 1, 1);",
         "<none>", 0},
        {"no parent column",
         "CREATE TABLE bookmarks (id INTEGER PRIMARY KEY, title TEXT, url TEXT);"
         "INSERT INTO bookmarks VALUES (0, 'Root', NULL);",
         "<none>", 0},
    };
    // Traced: without a type column, a row with a url is a bookmark and one without is a folder.
    // Without order_index, siblings follow id order: Folder (id 1) comes before First (id 2),
    // whatever the insert order. A null parent marks the root whatever its id, and a lone root
    // still prints as "Bookmarks". Rows that only point at each other, or a table without a parent
    // column, give no tree and a count of 0 rather than the preset -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = MakeTempFolder("bookmarks") + "/Bookmarks.db";
        {
            SqliteBuilder db(path);
            db.Exec(c.sql);
        }
        int count = -1;
        EXPECT_EQ(Tree(path, &count), c.tree);
        EXPECT_EQ(count, c.count);
    }
}

TEST(BookmarksDatabase, GivesNothingForFilesThatAreNoBookmarks)
{
    const std::string folder = MakeTempFolder("bookmarks-damaged");
    const std::string path = folder + "/Bookmarks.db";
    {
        SqliteBuilder db(path);
        db.Exec(kSchema);
        std::vector<std::vector<SqlValue>> rows = {{0, 0, nullptr, 1, "Root", nullptr, 0, 0, 0}};
        for (int i = 1; i <= 400; ++i)
            rows.push_back({i, 0, 0, 0, "Page " + std::to_string(i),
                            "https://example.com/" + std::string(100, 'p') + std::to_string(i), 0, i, 0});
        db.RunRows(kInsert, rows);
    }
    // The intact file must first give a tree and all 400 pages, so the empty results below are
    // owed to the files and not to the rows.
    int count = -1;
    EXPECT_NE(Tree(path, &count), "<none>");
    EXPECT_EQ(count, 400);

    std::vector<NamedFile> files = FilesThatAreNoPhoneDatabase(folder);
    for (const NamedFile& damaged : WriteDamagedCopies(path, folder))
        files.push_back(damaged);
    // Every file in the list, whether not a database at all or a damaged copy of this one, must
    // give no tree and a count of 0.
    for (const NamedFile& file : files) {
        SCOPED_TRACE(file.name);
        EXPECT_EQ(Tree(file.path, &count), "<none>");
        EXPECT_EQ(count, 0);
    }
}

// Whatever Read makes of each one-byte variant of the sample file, the result must keep the same
// rules: no node deeper than the budget, only null or valid UTF-8 texts, and a count equal to the
// number of nodes with a non-empty address.
TEST(BookmarksDatabase, KeepsItsPromisesOnEveryOneByteDamage)
{
    const std::string folder = MakeTempFolder("bookmarks-damage");
    WriteSampleBookmarks(folder + "/Bookmarks.db");
    ForEachOneByteDamage(folder + "/Bookmarks.db", folder, [](const std::string& path) {
        RecordArena arena;
        int count = -1;
        const HandoverBookmark* root = BookmarksDatabase::Read(path, &arena, &count);
        int withUrl = 0;
        // A std::function rather than a plain lambda, so that the walk can call itself for the
        // children.
        std::function<void(const HandoverBookmark*, int)> walk = [&](const HandoverBookmark* node, int depth) {
            // On failure, ASSERT_LE returns only from the current call of the lambda, so that
            // branch stops descending while its siblings are still walked.
            ASSERT_LE(depth, RecordReader::kMaxBookmarkDepth);
            for (const char* text : {node->title, node->url})
                EXPECT_TRUE(!text || devicekit::Utf8Text::IsValid(text));
            // An empty address does not count as a bookmark, in line with the count of 7 above
            // that leaves folders out.
            if (node->url && *node->url)
                ++withUrl;
            for (const HandoverBookmark* child = node->firstChild; child; child = child->nextSibling)
                walk(child, depth + 1);
        };
        // A null root is allowed; withUrl then stays 0, and the count must be 0 too.
        if (root)
            walk(root, 0);
        EXPECT_EQ(count, withUrl);
    });
}
