#include "backup/bookmarks_database.h"

#include "backup/record_query.h"
#include "folder/record_reader.h"
#include "sqlite_database.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace devicekit {

namespace {

constexpr std::int64_t kFolder = 1;
constexpr std::int64_t kBookmark = 0;
constexpr std::int64_t kRootId = 0;

struct Row {
    std::int64_t id = 0;
    std::optional<std::int64_t> parent;
    std::int64_t type = kBookmark;
    std::optional<std::string> title;
    std::optional<std::string> url;
    bool hidden = false;
    std::int64_t order = 0;
};

// The names the browser gives its own folders, as its window shows them.
std::optional<std::string> ShownTitle(const std::optional<std::string>& title)
{
    if (!title)
        return title;
    if (*title == "com.apple.ReadingList")
        return std::string("Reading List");
    if (*title == "BookmarksBar")
        return std::string("Favorites");
    if (*title == "BookmarksMenu")
        return std::string("Bookmarks Menu");
    return title;
}

// The hidden folders that hold the user's own pages; the browser's other
// hidden lists are its own.
bool IsUsersList(const Row& row)
{
    return row.title && (*row.title == "com.apple.ReadingList" || *row.title == "BookmarksBar" ||
                         *row.title == "BookmarksMenu");
}

class TreeBuilder {
public:
    TreeBuilder(std::vector<Row> rows, RecordArena* arena) : rows_(std::move(rows)), arena_(arena)
    {
        // A repeated id is the first row's: the others cannot be told apart
        // from it as parents, and are left out.
        for (std::size_t i = 0; i < rows_.size(); ++i)
            index_.emplace(rows_[i].id, i);
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const Row& row = rows_[i];
            if (row.parent && index_.at(row.id) == i)
                children_[*row.parent].push_back(i);
        }
        for (auto& [parent, list] : children_) {
            std::sort(list.begin(), list.end(), [this](std::size_t a, std::size_t b) {
                if (rows_[a].order != rows_[b].order)
                    return rows_[a].order < rows_[b].order;
                return rows_[a].id < rows_[b].id;
            });
        }
        placed_.assign(rows_.size(), false);
    }

    // The row the tree hangs from: id 0, else the first without a parent.
    std::optional<std::size_t> Root() const
    {
        if (const auto found = index_.find(kRootId); found != index_.end())
            return found->second;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (!rows_[i].parent && rows_[i].type == kFolder)
                return i;
        }
        return std::nullopt;
    }

    HandoverBookmark* Build(std::size_t root)
    {
        HandoverBookmark* node = arena_->NewBookmark();
        node->title = arena_->Keep("Bookmarks");
        placed_[root] = true;
        AddChildren(node, rows_[root].id, 0);
        return node;
    }

    int WithUrl() const { return withUrl_; }

private:
    void AddChildren(HandoverBookmark* folder, std::int64_t id, int depth)
    {
        if (depth >= RecordReader::kMaxBookmarkDepth)
            return;
        const auto found = children_.find(id);
        if (found == children_.end())
            return;
        HandoverBookmark** tail = &folder->firstChild;
        for (std::size_t child : found->second) {
            const Row& row = rows_[child];
            if (placed_[child])
                continue; // a loop back to a folder already in the tree
            placed_[child] = true;
            HandoverBookmark* node = nullptr;
            if (row.type == kFolder) {
                if (row.hidden && !IsUsersList(row))
                    continue;
                node = arena_->NewBookmark();
                node->parent = folder;
                node->title = RecordQuery::Keep(arena_, ShownTitle(row.title));
                AddChildren(node, row.id, depth + 1);
            } else if (row.type == kBookmark && row.url && !RecordQuery::Utf8Prefix(*row.url).empty()) {
                // An address with nothing readable before its first bad
                // byte is no address: it is neither listed nor counted.
                node = arena_->NewBookmark();
                node->parent = folder;
                node->title = RecordQuery::Keep(arena_, row.title);
                node->url = RecordQuery::Keep(arena_, row.url);
                ++withUrl_;
            } else {
                continue;
            }
            *tail = node;
            tail = &node->nextSibling;
        }
    }

    std::vector<Row> rows_;
    RecordArena* arena_;
    std::unordered_map<std::int64_t, std::size_t> index_;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> children_;
    std::vector<bool> placed_;
    int withUrl_ = 0;
};

} // namespace

HandoverBookmark* BookmarksDatabase::Read(const std::string& path, RecordArena* arena, int* count)
{
    if (count)
        *count = 0;
    const auto database = SqliteDatabase::Open(path);
    if (!database)
        return nullptr;
    const std::set<std::string> columns = database->Columns("bookmarks");
    if (!columns.count("id") || !columns.count("parent"))
        return nullptr;
    const auto column = [&](const char* name) { return RecordQuery::Column(columns, "", name); };
    auto statement = database->Prepare(
        "SELECT id, parent, " + column("type") + ", " + column("title") + ", " + column("url") + ", " +
        column("hidden") + ", " + column("order_index") + " FROM bookmarks WHERE id IS NOT NULL" +
        // Bookmarks deleted on the phone stay until
        // the deletion has been synced.
        (columns.count("deleted") ? " AND IFNULL(deleted, 0) = 0" : "") + " ORDER BY id");
    if (!statement)
        return nullptr;
    std::vector<Row> rows;
    while (statement->Step()) {
        Row row;
        row.id = statement->Int(0);
        if (!statement->IsNull(1))
            row.parent = statement->Int(1);
        row.title = statement->Text(3);
        row.url = statement->Text(4);
        // Without a type column, a row with a URL is a bookmark.
        row.type = statement->IsNull(2) ? (row.url ? kBookmark : kFolder) : statement->Int(2);
        row.hidden = statement->Int(5) != 0;
        row.order = statement->Int(6);
        rows.push_back(std::move(row));
    }
    if (statement->Failed())
        return nullptr;

    TreeBuilder tree(std::move(rows), arena);
    const auto root = tree.Root();
    if (!root)
        return nullptr;
    HandoverBookmark* node = tree.Build(*root);
    if (count)
        *count = tree.WithUrl();
    return node;
}

} // namespace devicekit
