/*
 * Turns the device's book catalog plist into at most two shelves, one for PDFs and one for every
 * other book. Read walks the catalog's "Books" array once. It drops entries whose path is unusable
 * or already seen, and fills each Book from the entry's strings. A running ListSize is checked
 * before each book is kept, so one oversized catalog is refused whole rather than cut short. Shelf
 * then wraps each non-empty vector in a group dict, and Book::Node gives each item's dict.
 */
#include "usb/book_catalog.h"

#include "device_file.h"
#include "item_list.h"
#include "library_log.h"

#include <unordered_set>
#include <vector>

namespace devicekit {

namespace {

struct Book {
    std::string title, genre, artist, path;

    // Text bytes are the four strings the item carries; album adds nothing because it is always
    // written empty.
    ListSize Size() const
    {
        // Each book is a media item without time and size: eleven nodes.
        return {ItemList::kMediaItemNodes - 4, title.size() + genre.size() + artist.size() + path.size()};
    }

    plist_t Node() const
    {
        plist_t item = plist_new_dict();
        plist_dict_set_item(item, "title", plist_new_string(title.c_str()));
        plist_dict_set_item(item, "genre", plist_new_string(genre.c_str()));
        plist_dict_set_item(item, "artist", plist_new_string(artist.c_str()));
        // Album is always written as an empty string, matching the item shape the header lists.
        plist_dict_set_item(item, "album", plist_new_string(""));
        plist_dict_set_item(item, "path", plist_new_string(path.c_str()));
        return item;
    }
};

// The "number" key is the vector's size, and items keep the vector's order, which is the catalog's
// order.
plist_t Shelf(const char* catalog, const std::vector<Book>& books)
{
    plist_t items = plist_new_array();
    for (const Book& book : books)
        plist_array_append_item(items, book.Node());
    plist_t shelf = plist_new_dict();
    plist_dict_set_item(shelf, "catalog", plist_new_string(catalog));
    plist_dict_set_item(shelf, "number", plist_new_uint(books.size()));
    plist_dict_set_item(shelf, "item", items);
    return shelf;
}

} // namespace

PlistPtr BookCatalog::Read(const std::string& catalogPath)
{
    const PlistPtr catalog = PlistFile::Read(catalogPath);
    const plist_t entries = PlistFile::GetTyped(static_cast<plist_t>(catalog.get()), "Books", PLIST_ARRAY);
    std::vector<Book> books, pdfs;
    std::unordered_set<std::string> paths;
    // One node is counted for the outer array before any shelf exists.
    ListSize size{1, 0};
    bool tooLarge = false;
    PlistFile::ForEachDict(entries, [&](plist_t entry) {
        const std::string relative = PlistFile::GetString(entry, "Path");
        // An empty Path covers a missing key; an absolute one is not taken as relative to /Books.
        if (tooLarge || relative.empty() || relative.front() == '/')
            return;
        const auto path = DeviceFile::BelowMediaFolder("Books/" + relative);
        // A file below /Books, not the folder itself; a catalog damaged into
        // naming one file twice lists it once.
        if (!path || *path == "/Books" || !paths.insert(*path).second)
            return;
        Book book;
        book.path = *path;
        book.title = ItemList::Text(PlistFile::GetString(entry, "Name"));
        if (book.title.empty()) {
            const std::string name = DeviceFile::NameOf(*path);
            // The title is cut at the last dot, so "a.b.epub" gives "a.b"; with no dot, rfind
            // returns npos and the whole name is kept.
            book.title = name.substr(0, name.rfind('.'));
        }
        book.artist = ItemList::Text(PlistFile::GetString(entry, "Artist"));
        book.genre = ItemList::Text(PlistFile::GetString(entry, "Genre"));
        std::vector<Book>& shelf = DeviceFile::Extension(*path) == "pdf" ? pdfs : books;
        // The first book on a shelf also pays for that shelf's group, so two shelves cost two
        // groups.
        size.nodes += book.Size().nodes + (shelf.empty() ? ItemList::kGroupNodes : 0);
        size.textBytes += book.Size().textBytes;
        // The size is checked after counting this book but before storing it, so a refused book is
        // never held.
        if (!ItemList::Fits(size)) {
            tooLarge = true;
            return;
        }
        shelf.push_back(std::move(book));
    });
    if (tooLarge) {
        LibraryLog::Refused(catalogPath, "lists more books than one list may hold");
        return PlistPtr();
    }
    // A catalog with no usable book yields null, not an empty array.
    if (books.empty() && pdfs.empty())
        return PlistPtr();
    plist_t shelves = plist_new_array();
    // Books come before PDFs, and an empty shelf is not written.
    if (!books.empty())
        plist_array_append_item(shelves, Shelf("Books", books));
    if (!pdfs.empty())
        plist_array_append_item(shelves, Shelf("PDFs", pdfs));
    return PlistPtr(shelves);
}

} // namespace devicekit
