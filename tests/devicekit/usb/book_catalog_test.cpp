// The books of a connected device from catalogs written here as XML and as
// binary plists: books and PDFs on their shelves, members missing or of the
// wrong type, paths that leave /Books, and catalogs that are no catalog.

#include "list_checks.h"
#include "support/temp_home.h"
#include "usb/book_catalog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using devicekit::BookCatalog;
using devicekit::ListShapes;
using devicekit::PlistPtr;

// A dict of members given as key and node.
plist_t Dict(std::initializer_list<std::pair<const char*, plist_t>> members)
{
    // plist_dict_set_item takes ownership of each value node, so freeing the returned dict frees
    // its members too.
    plist_t dict = plist_new_dict();
    for (const auto& [key, value] : members)
        plist_dict_set_item(dict, key, value);
    return dict;
}

plist_t Text(const std::string& text)
{
    return plist_new_string(text.c_str());
}

// A Books.plist with entries of every kind the reader meets.
plist_t SampleCatalog()
{
    // Fifteen entries, of which only five should be listed: three books and two PDFs. The rest
    // test fallbacks, a duplicate path and paths that name no file.
    plist_t books = plist_new_array();
    for (plist_t entry : {
             Dict({{"Name", Text("Moby Dick")},
                   {"Artist", Text("Herman Melville")},
                   {"Genre", Text("Fiction")},
                   {"Path", Text("Moby Dick.epub")},
                   {"Persistent ID", Text("0123456789ABCDEF")}}),
             Dict({{"Name", Text("Manual")}, {"Artist", Text("ACME")}, {"Path", Text("manual.PDF")}}),
             // No name: the file's name stands in; members of the wrong type read as empty.
             Dict({{"Path", Text("Untitled.epub")}, {"Artist", plist_new_bool(1)}, {"Genre", plist_new_uint(7)}}),
             Dict({{"Name", plist_new_uint(42)}, {"Path", Text("./sub//Nested.epub")}}),
             Dict({{"Name", Text(std::string(300000, 'n'))}, {"Path", Text("Long.pdf")}}),
             // Named twice: listed once.
             Dict({{"Name", Text("Moby Dick again")}, {"Path", Text("Moby Dick.epub")}}),
             // Paths that name no file below /Books, or none at all.
             Dict({{"Name", Text("Up")}, {"Path", Text("../Recordings/memo.m4a")}}),
             Dict({{"Name", Text("Absolute")}, {"Path", Text("/etc/passwd")}}),
             Dict({{"Name", Text("Down and up")}, {"Path", Text("sub/../../x.epub")}}),
             Dict({{"Name", Text("Backslashes")}, {"Path", Text("..\\..\\x.epub")}}),
             Dict({{"Name", Text("Empty")}, {"Path", Text("")}}),
             Dict({{"Name", Text("The folder")}, {"Path", Text(".")}}),
             Dict({{"Name", Text("Number")}, {"Path", plist_new_uint(7)}}),
             Dict({{"Name", Text("No path")}}),
             Text("not a dict"),
         })
        plist_array_append_item(books, entry);
    // The caller owns the returned tree and must free it with plist_free.
    return Dict({{"Books", books}});
}

// Serializes the tree to binary or XML and writes it under a temp folder, returning the file's
// path. The serialized buffer is freed with std::free once it has been copied into the file.
std::string WritePlist(plist_t root, bool binary, const std::string& name)
{
    char* bytes = nullptr;
    std::uint32_t length = 0;
    if (binary)
        plist_to_bin(root, &bytes, &length);
    else
        plist_to_xml(root, &bytes, &length);
    const std::string path = MakeTempFolder("books") + "/" + name;
    WriteTextFile(path, std::string(bytes, length));
    std::free(bytes);
    return path;
}

} // namespace

// The same catalog is written in both encodings, and each must give the same shelves.
TEST(BookCatalog, ListsBooksAndPdfsFromXmlAndBinaryCatalogs)
{
    plist_t catalog = SampleCatalog();
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "XML");
        const PlistPtr list = BookCatalog::Read(WritePlist(catalog, binary, "Books.plist"));
        ExpectExactShape(static_cast<plist_t>(list.get()), ListShapes::Shape::Books);
        const std::vector<ListGroup> shelves = GroupsOf(static_cast<plist_t>(list.get()), "catalog");
        ASSERT_EQ(shelves.size(), 2u);
        EXPECT_EQ(shelves[0].name, "Books");
        const std::vector<ListItem>& books = shelves[0].items;
        // "Untitled" and "Nested" take their titles from the file name without the extension.
        // "Nested" falls back because its Name is a number, and its path "./sub//Nested.epub" is
        // normalized to "/Books/sub/Nested.epub". "Moby Dick again" is dropped because its path is
        // already listed.
        ASSERT_EQ(books.size(), 3u);
        EXPECT_EQ(books[0].title, "Moby Dick");
        EXPECT_EQ(books[0].artist, "Herman Melville");
        EXPECT_EQ(books[0].genre, "Fiction");
        EXPECT_EQ(books[0].album, "");
        EXPECT_EQ(books[0].path, "/Books/Moby Dick.epub");
        EXPECT_EQ(books[1].title, "Untitled");
        EXPECT_EQ(books[1].artist, "");
        EXPECT_EQ(books[1].genre, "");
        EXPECT_EQ(books[1].path, "/Books/Untitled.epub");
        EXPECT_EQ(books[2].title, "Nested");
        EXPECT_EQ(books[2].path, "/Books/sub/Nested.epub");

        EXPECT_EQ(shelves[1].name, "PDFs");
        const std::vector<ListItem>& pdfs = shelves[1].items;
        // "manual.PDF" counts as a PDF despite its upper-case extension. The 300000-character name
        // is cut to 4096 characters.
        ASSERT_EQ(pdfs.size(), 2u);
        EXPECT_EQ(pdfs[0].title, "Manual");
        EXPECT_EQ(pdfs[0].path, "/Books/manual.PDF");
        EXPECT_EQ(pdfs[1].title, std::string(4096, 'n'));
        EXPECT_EQ(pdfs[1].path, "/Books/Long.pdf");
    }
    plist_free(catalog);
}

// With only a PDF in the catalog, the Books shelf is left out rather than listed empty.
TEST(BookCatalog, ListsOnlyTheShelvesThatHaveBooks)
{
    plist_t books = plist_new_array();
    plist_array_append_item(books, Dict({{"Name", Text("Only a PDF")}, {"Path", Text("a.pdf")}}));
    plist_t catalog = Dict({{"Books", books}});
    const PlistPtr list = BookCatalog::Read(WritePlist(catalog, false, "iBooksData2.plist"));
    // The catalog can be freed here because it has already been written to the file.
    plist_free(catalog);
    const std::vector<ListGroup> shelves = GroupsOf(static_cast<plist_t>(list.get()), "catalog");
    ASSERT_EQ(shelves.size(), 1u);
    EXPECT_EQ(shelves[0].name, "PDFs");
    ASSERT_EQ(shelves[0].items.size(), 1u);
    EXPECT_EQ(shelves[0].items[0].title, "Only a PDF");
}

TEST(BookCatalog, IsNullForCatalogsWithoutBooks)
{
    // An entry whose path leaves /Books is dropped, which leaves this catalog with no books at
    // all.
    plist_t noFile = plist_new_array();
    plist_array_append_item(noFile, Dict({{"Name", Text("Up")}, {"Path", Text("../x.epub")}}));
    const struct {
        const char* name;
        plist_t root;
    } roots[] = {
        {"an array at the root", plist_new_array()},
        {"no Books", Dict({{"Other", plist_new_array()}})},
        {"Books not an array", Dict({{"Books", Dict({{"Path", Text("a.epub")}})}})},
        {"an empty Books", Dict({{"Books", plist_new_array()}})},
        {"only paths outside /Books", Dict({{"Books", noFile}})},
    };
    for (const auto& root : roots) {
        SCOPED_TRACE(root.name);
        // Each root must give null in both XML and binary form.
        EXPECT_EQ(BookCatalog::Read(WritePlist(root.root, false, "Books.plist")), nullptr);
        EXPECT_EQ(BookCatalog::Read(WritePlist(root.root, true, "Books.plist")), nullptr);
        plist_free(root.root);
    }
    // Besides a missing file, these are an old-style text plist, a cut-off XML document, and a
    // binary header followed by 0xFF bytes; none of them is a catalog.
    const std::string folder = MakeTempFolder("books-garbage");
    WriteTextFile(folder + "/text.plist", "Books = (a.epub);");
    WriteTextFile(folder + "/cut.plist", "<?xml version=\"1.0\"?><plist><dict><key>Books</key><array>");
    WriteTextFile(folder + "/bplist.plist", std::string("bplist00") + std::string(40, '\xff'));
    for (const char* name : {"missing.plist", "text.plist", "cut.plist", "bplist.plist"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(BookCatalog::Read(folder + "/" + name), nullptr);
    }
}
