// The contacts of a backup: address books and image databases written here
// in the phone's schemas (with columns the reader does not use, as the real
// ones have), whole, with parts missing, and damaged.

#include "backup/contacts_database.h"

#include "sqlite_builder.h"
#include "utf8_text.h"

#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devicekit::ContactsDatabase;
using devicekit::RecordArena;
using Blob = BlobValue;
using Writer = SqliteBuilder;

// The person table with all its columns, though the inserts fill only ROWID, First, Middle, Last,
// Organization and Note; the tests expect the reader to work around the columns it does not use.
const char kPersonTable[] =
    "CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, First TEXT, Last TEXT, Middle TEXT, "
    "FirstPhonetic TEXT, MiddlePhonetic TEXT, LastPhonetic TEXT, Organization TEXT, Department TEXT, Note TEXT, "
    "Kind INTEGER, Birthday TEXT, JobTitle TEXT, Nickname TEXT, Prefix TEXT, Suffix TEXT, FirstSort TEXT, "
    "LastSort TEXT, CreationDate INTEGER, ModificationDate INTEGER, CompositeNameFallback TEXT, "
    "ExternalIdentifier TEXT, StoreID INTEGER, DisplayName TEXT, guid TEXT);";
// ABMultiValue holds one row per value, and its label points at a ROWID of ABMultiValueLabel.
// ABMultiValueEntry holds the parts of an address under that value's UID, each part keyed by a
// ROWID of ABMultiValueEntryKey.
const char kValueTables[] =
    "CREATE TABLE ABMultiValue (UID INTEGER PRIMARY KEY, record_id INTEGER, property INTEGER, "
    "identifier INTEGER, label INTEGER, value TEXT, guid TEXT);"
    "CREATE TABLE ABMultiValueLabel (value TEXT, UNIQUE(value));"
    "CREATE TABLE ABMultiValueEntry (parent_id INTEGER, key INTEGER, value TEXT, UNIQUE(parent_id, key));"
    "CREATE TABLE ABMultiValueEntryKey (value TEXT, UNIQUE(value));";
// A picture can come from ABFullSizeImage, one row per person, or from ABThumbnailImage, one row
// per person and format.
const char kImageTables[] =
    "CREATE TABLE ABThumbnailImage (record_id INTEGER, format INTEGER, derived_from_format INTEGER, data BLOB, "
    "UNIQUE(record_id, format));"
    "CREATE TABLE ABFullSizeImage (record_id INTEGER, version INTEGER, data BLOB, crop_x INTEGER, "
    "crop_y INTEGER, crop_width INTEGER, crop_height INTEGER, UNIQUE(record_id));";

// Both begin with the signature bytes of their format and are padded, to 211 and 116 bytes, so the
// tests can compare whole pictures and their sizes.
const std::string kJpeg = std::string("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11) + std::string(200, 'j');
const std::string kPng = std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16) + std::string(100, 'p');

// A contact as text, for comparing whole records: "name | kind label: value | ...".
std::string Describe(const HandoverContact* contact)
{
    // A contact without a name shows as "<null>".
    std::string text = contact->name ? contact->name : "<null>";
    // Label and value are appended without a null check, so every property the reader returns is
    // expected to carry both; the kind prints as its number.
    for (const HandoverProperty* property = contact->properties; property; property = property->next)
        text += " | " + std::to_string(property->kind) + " " + property->label + ": " + property->value;
    return text;
}

// Walks the list through next, in the order the reader returned it.
std::vector<std::string> DescribeAll(const HandoverContact* head)
{
    std::vector<std::string> all;
    for (const HandoverContact* contact = head; contact; contact = contact->next)
        all.push_back(Describe(contact));
    return all;
}

// Every text of the list is well-formed UTF-8 and the count is its length.
void ExpectSound(const HandoverContact* head, int count)
{
    int length = 0;
    // Counts the list's length while checking it.
    for (const HandoverContact* contact = head; contact; contact = contact->next, ++length) {
        // Only the name may be null; the labels and values of properties are checked without that
        // allowance.
        if (contact->name) {
            EXPECT_TRUE(devicekit::Utf8Text::IsValid(contact->name));
        }
        for (const HandoverProperty* property = contact->properties; property; property = property->next) {
            EXPECT_TRUE(devicekit::Utf8Text::IsValid(property->label));
            EXPECT_TRUE(devicekit::Utf8Text::IsValid(property->value));
        }
    }
    EXPECT_EQ(length, count);
}

class ContactsDatabaseTest : public ::testing::Test {
protected:
    // Sets the two paths under the folder MakeTempFolder returns; the case loop below calls SetUp
    // again for each case.
    void SetUp() override
    {
        folder_ = MakeTempFolder("contacts");
        addressBook_ = folder_ + "/AddressBook.sqlitedb";
        images_ = folder_ + "/AddressBookImages.sqlitedb";
    }

    // An address book as a phone keeps it: people stored out of ROWID
    // order, values out of UID order, labels of the system and of the user,
    // an address in parts, and properties of kinds that are not shown.
    void WriteAddressBook(const std::string& afterwards = "")
    {
        Writer book(addressBook_);
        book.Exec(kPersonTable);
        book.Exec(kValueTables);
        // People are inserted as ROWID 3, 1, 7, 5 but expected in ROWID order. ROWID 7 has only
        // empty texts, and ROWID 5 has a First of one space.
        book.RunRows(
            "INSERT INTO ABPerson (ROWID, First, Middle, Last, Organization, Note) VALUES (?, ?, ?, ?, ?, ?)",
            {
                {3, nullptr, nullptr, nullptr, "Acme Corp", "the office"},
                {1, "Alice", "Jane", "Martin", "Acme Corp", nullptr},
                {7, "", "", "", "", nullptr},
                {5, " ", "", "Wong", nullptr, nullptr},
            });
        book.RunRows("INSERT INTO ABMultiValueLabel (ROWID, value) VALUES (?, ?)",
                     {{1, "_$!<Mobile>!$_"}, {2, "_$!<Home>!$_"}, {3, "_$!<HomePage>!$_"}, {4, "Boat"}});
        book.RunRows("INSERT INTO ABMultiValueEntryKey (ROWID, value) VALUES (?, ?)",
                     {{1, "Street"}, {2, "ZIP"}, {3, "City"}, {4, "State"}, {5, "Country"}, {6, "CountryCode"}});
        // The values are inserted out of UID order and expected in UID order per person. Property
        // 3 shows as kind 1, 4 as kind 2, 5 as kind 3 and 22 as kind 4.
        book.RunRows("INSERT INTO ABMultiValue (UID, record_id, property, identifier, label, value) "
                     "VALUES (?, ?, ?, ?, ?, ?)",
                     {
                         {12, 1, 4, 0, 2, "alice@example.com"},
                         {11, 1, 3, 0, 1, "+1 (415) 555-0102"},
                         {13, 1, 5, 0, 2, nullptr},
                         {14, 1, 22, 0, 3, "https://alice.example.com"},
                         {15, 1, 12, 0, nullptr, "1990-04-01"},  // a date: not shown
                         {16, 1, 46, 0, nullptr, "skype:alice"}, // instant messaging: not shown
                         {17, 1, 3, 1, 4, "+1 415 555 0199"},
                         {20, 3, 3, 0, nullptr, "+44 20 7946 0000"},
                         {21, 3, 4, 0, 99, "office@acme.example"}, // its label row is gone
                         {22, 3, 3, 1, 1, ""},                     // empty: not shown
                         {30, 7, 5, 0, nullptr, "2 Main Street\nSpringfield"},
                     });
        // The address's parts are inserted out of key order. The expected text joins Street, City,
        // State, ZIP and Country with ", ", leaves out CountryCode, and turns the street's line
        // break into ", " as well.
        book.RunRows("INSERT INTO ABMultiValueEntry (parent_id, key, value) VALUES (?, ?, ?)",
                     {{13, 5, "USA"},
                      {13, 6, "us"},
                      {13, 2, "95014"},
                      {13, 1, "1 Infinite Loop\nBuilding 2"},
                      {13, 3, "Cupertino"},
                      {13, 4, "CA"}});
        // This runs after all rows are in, so a case can drop a table or column from a filled
        // book.
        if (!afterwards.empty())
            book.Exec(afterwards);
    }

    // Thumbnail rows take record_id, format and data; full-size rows take record_id and data, with
    // version fixed at 1.
    void WriteImages(const std::vector<std::vector<SqlValue>>& thumbnails,
                     const std::vector<std::vector<SqlValue>>& fullSize)
    {
        Writer images(images_);
        images.Exec(kImageTables);
        images.RunRows("INSERT INTO ABThumbnailImage (record_id, format, data) VALUES (?, ?, ?)", thumbnails);
        images.RunRows("INSERT INTO ABFullSizeImage (record_id, version, data) VALUES (?, 1, ?)", fullSize);
    }

    std::string folder_;
    std::string addressBook_;
    std::string images_;
};

TEST_F(ContactsDatabaseTest, ReadsPeopleWithTheirPropertiesInOrder)
{
    WriteAddressBook();
    RecordArena arena;
    int count = -1;
    const HandoverContact* contacts = ContactsDatabase::Read(addressBook_, "", &arena, &count);
    // All four people count, including the one with no name at all.
    EXPECT_EQ(count, 4);
    ExpectSound(contacts, count);
    // Traced: names join First, Middle and Last and skip blank parts, so ROWID 5 gives "Wong".
    // With no name parts the Organization stands in, and with nothing the name is null. System
    // labels lose their "_$!<" and ">!$_" wrapping, while the user's "Boat" stays as written. A
    // value with no label, or whose label row is gone, takes its kind's default, "Phone" or
    // "Email". The empty value 22 is dropped.
    const std::vector<std::string> expected = {
        "Alice Jane Martin | 1 Mobile: +1 (415) 555-0102 | 2 Home: alice@example.com"
        " | 3 Home: 1 Infinite Loop, Building 2, Cupertino, CA, 95014, USA"
        " | 4 HomePage: https://alice.example.com | 1 Boat: +1 415 555 0199",
        "Acme Corp | 1 Phone: +44 20 7946 0000 | 2 Email: office@acme.example",
        "Wong",
        "<null> | 3 Address: 2 Main Street, Springfield",
    };
    EXPECT_EQ(DescribeAll(contacts), expected);
    // No images path was given, so no contact has a picture.
    for (const HandoverContact* contact = contacts; contact; contact = contact->next)
        EXPECT_EQ(contact->picture, nullptr);
}

TEST_F(ContactsDatabaseTest, ReadsWhatIsLeftWhenTablesOrColumnsAreMissing)
{
    const struct {
        const char* name;
        const char* change;
        std::vector<std::string> expected;
    } cases[] = {
        {"no labels",
         "DROP TABLE ABMultiValueLabel;",
         {"Alice Jane Martin | 1 Phone: +1 (415) 555-0102 | 2 Email: alice@example.com"
          " | 3 Address: 1 Infinite Loop, Building 2, Cupertino, CA, 95014, USA"
          " | 4 URL: https://alice.example.com | 1 Phone: +1 415 555 0199",
          "Acme Corp | 1 Phone: +44 20 7946 0000 | 2 Email: office@acme.example", "Wong",
          "<null> | 3 Address: 2 Main Street, Springfield"}},
        {"no address parts",
         "DROP TABLE ABMultiValueEntry;",
         {"Alice Jane Martin | 1 Mobile: +1 (415) 555-0102 | 2 Home: alice@example.com"
          " | 4 HomePage: https://alice.example.com | 1 Boat: +1 415 555 0199",
          "Acme Corp | 1 Phone: +44 20 7946 0000 | 2 Email: office@acme.example", "Wong",
          "<null> | 3 Address: 2 Main Street, Springfield"}},
        {"no values", "DROP TABLE ABMultiValue;", {"Alice Jane Martin", "Acme Corp", "Wong", "<null>"}},
        {"no label column",
         "ALTER TABLE ABMultiValue DROP COLUMN label;",
         {"Alice Jane Martin | 1 Phone: +1 (415) 555-0102 | 2 Email: alice@example.com"
          " | 3 Address: 1 Infinite Loop, Building 2, Cupertino, CA, 95014, USA"
          " | 4 URL: https://alice.example.com | 1 Phone: +1 415 555 0199",
          "Acme Corp | 1 Phone: +44 20 7946 0000 | 2 Email: office@acme.example", "Wong",
          "<null> | 3 Address: 2 Main Street, Springfield"}},
        {"no middle names or organizations",
         "ALTER TABLE ABPerson DROP COLUMN Middle; ALTER TABLE ABPerson DROP COLUMN Organization;",
         {"Alice Martin | 1 Mobile: +1 (415) 555-0102 | 2 Home: alice@example.com"
          " | 3 Home: 1 Infinite Loop, Building 2, Cupertino, CA, 95014, USA"
          " | 4 HomePage: https://alice.example.com | 1 Boat: +1 415 555 0199",
          "<null> | 1 Phone: +44 20 7946 0000 | 2 Email: office@acme.example", "Wong",
          "<null> | 3 Address: 2 Main Street, Springfield"}},
    };
    // Traced: without the label table or column, every value takes its kind's default label
    // ("Phone", "Email", "Address", "URL"). Without address parts, Alice's address, whose own
    // value is null, is dropped, while the one kept as text stays. Without values only names
    // remain. Without Middle and Organization, Alice loses "Jane" and Acme's person has no name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp is called by hand for each case, so each book is written at the paths it sets.
        SetUp();
        WriteAddressBook(c.change);
        RecordArena arena;
        int count = -1;
        const HandoverContact* contacts = ContactsDatabase::Read(addressBook_, "", &arena, &count);
        ExpectSound(contacts, count);
        EXPECT_EQ(DescribeAll(contacts), c.expected);
    }
}

// Traced in ROWID order: Alice's full-size JPEG wins over her thumbnail. Acme has no full size and
// gets the largest thumbnail that is JPEG or PNG (711 bytes), not the 4096 bytes of raw pixels.
// Wong gets nothing, since raw pixels, a JPEG behind a 4-byte header and "not a picture" all fail.
// ROWID 7's full size is 211 bytes plus kMaxPictureBytes, too large, so its PNG thumbnail is used.
// Row 42 belongs to nobody.
TEST_F(ContactsDatabaseTest, TakesTheFullSizePictureElseAThumbnailThatIsJpegOrPng)
{
    WriteAddressBook();
    const std::string bigThumbnail = kJpeg + std::string(500, 'b');
    const std::string tooLarge = kJpeg + std::string(ContactsDatabase::kMaxPictureBytes, 'x');
    // Raw pixels, as early thumbnails are kept, and a picture behind a header.
    const std::string pixels(4096, '\x7f');
    const std::string behindHeader = std::string("\x01\x00\x00\x00", 4) + kJpeg;
    WriteImages(
        {
            {1, 0, Blob{kPng}},         // Alice: her full-size picture wins
            {3, 0, Blob{kPng}},         // Acme: the largest thumbnail
            {3, 5, Blob{bigThumbnail}}, //
            {3, 2, Blob{pixels}},       //
            {5, 0, Blob{pixels}},       // Wong: nothing that is a picture
            {5, 2, Blob{behindHeader}}, //
            {7, 0, Blob{kPng}},         // nobody: full size too large, a thumbnail
            {42, 0, Blob{kJpeg}},       // a person who is gone
        },
        {
            {1, Blob{kJpeg}},
            {5, Blob{"not a picture"}},
            {7, Blob{tooLarge}},
        });

    RecordArena arena;
    int count = -1;
    const HandoverContact* contacts = ContactsDatabase::Read(addressBook_, images_, &arena, &count);
    ASSERT_EQ(count, 4);
    // Expected pictures in list order; "" means none.
    const std::string expected[] = {kJpeg, bigThumbnail, "", kPng};
    int index = 0;
    for (const HandoverContact* contact = contacts; contact; contact = contact->next, ++index) {
        SCOPED_TRACE(index);
        // Copies exactly pictureSize bytes, since a picture can contain NUL bytes.
        const std::string picture = contact->picture ? std::string(reinterpret_cast<const char*>(contact->picture),
                                                                   static_cast<std::size_t>(contact->pictureSize))
                                                     : std::string();
        EXPECT_EQ(picture, expected[index]);
        // A picture pointer is null exactly when its size is 0.
        EXPECT_EQ(contact->picture == nullptr, contact->pictureSize == 0);
    }
}

TEST_F(ContactsDatabaseTest, ReadsThePeopleWhenTheImagesCannotBeRead)
{
    WriteAddressBook();
    // Whatever stands at the images path, the address book is still read in full, with a count of
    // 4 and no pictures.
    for (const auto& file : FilesThatAreNoPhoneDatabase(folder_)) {
        SCOPED_TRACE(file.name);
        RecordArena arena;
        int count = -1;
        const HandoverContact* contacts = ContactsDatabase::Read(addressBook_, file.path, &arena, &count);
        EXPECT_EQ(count, 4);
        for (const HandoverContact* contact = contacts; contact; contact = contact->next)
            EXPECT_EQ(contact->picture, nullptr);
    }
    // An images database of another version, without the tables.
    Writer other(images_);
    other.Exec("CREATE TABLE ABImage (record_id INTEGER, data BLOB);");
    RecordArena arena;
    int count = -1;
    // Missing image tables are not a failure of the read.
    EXPECT_NE(ContactsDatabase::Read(addressBook_, images_, &arena, &count), nullptr);
    EXPECT_EQ(count, 4);
}

// Traced: "Zo\xe9" ends in a byte that opens a multi-byte sequence with nothing after it, so it is
// cut to "Zo", while "Ren\xc3\xa9" is valid and kept. "Nul\0led" is cut at its NUL, and the mail
// loses its trailing stray byte. The blob "\xff\xfe" has nothing readable, so that phone is
// dropped and "Nul" has no properties.
TEST_F(ContactsDatabaseTest, CutsTextsAtTheFirstByteThatIsNotUtf8)
{
    Writer book(addressBook_);
    book.Exec(kPersonTable);
    book.Exec(kValueTables);
    book.RunRows("INSERT INTO ABPerson (ROWID, First, Last) VALUES (?, ?, ?)",
                 {{1, "Zo\xe9", "Ren\xc3\xa9"}, {2, std::string("Nul\0led", 7), nullptr}});
    book.RunRows("INSERT INTO ABMultiValueLabel (ROWID, value) VALUES (?, ?)", {{1, "_$!<Work\xff>!$_"}});
    // Property 4 makes the mail kind 2.
    book.RunRows("INSERT INTO ABMultiValue (UID, record_id, property, label, value) VALUES (?, ?, ?, ?, ?)",
                 {{1, 1, 4, 1, "zo\xc3\xa9@example.com\x80"}, {2, 2, 3, nullptr, Blob{"\xff\xfe"}}});
    RecordArena arena;
    int count = -1;
    const HandoverContact* contacts = ContactsDatabase::Read(addressBook_, "", &arena, &count);
    ExpectSound(contacts, count);
    // The label lost its closing mark with the bad byte, so it shows as it stands.
    EXPECT_EQ(DescribeAll(contacts),
              (std::vector<std::string>{"Zo Ren\xc3\xa9 | 2 _$!<Work: zo\xc3\xa9@example.com", "Nul"}));
}

TEST_F(ContactsDatabaseTest, GivesNothingForAFileThatIsNoAddressBook)
{
    // Among them a real database without the address book's tables.
    for (const auto& file : FilesThatAreNoPhoneDatabase(folder_)) {
        SCOPED_TRACE(file.name);
        RecordArena arena;
        int count = -1;
        // A null list and a count of 0 for every such file.
        EXPECT_EQ(ContactsDatabase::Read(file.path, "", &arena, &count), nullptr);
        EXPECT_EQ(count, 0);
    }
}

// 2000 people with one phone each; the file is then cut at three lengths, and each cut must read
// without harm.
TEST_F(ContactsDatabaseTest, ReadsATruncatedAddressBookWithoutHarm)
{
    {
        Writer book(addressBook_);
        book.Exec(kPersonTable);
        book.Exec(kValueTables);
        std::vector<std::vector<SqlValue>> people;
        std::vector<std::vector<SqlValue>> values;
        for (std::int64_t i = 1; i <= 2000; ++i) {
            people.push_back({i, "Person " + std::to_string(i), std::string(40, 'n')});
            values.push_back({i, i, 3, "+1 415 555 " + std::to_string(1000 + i)});
        }
        book.RunRows("INSERT INTO ABPerson (ROWID, First, Note) VALUES (?, ?, ?)", people);
        book.RunRows("INSERT INTO ABMultiValue (UID, record_id, property, value) VALUES (?, ?, ?, ?)", values);
    }
    const std::string whole = ReadTextFile(addressBook_);
    // Half the file, all but its last 4096 bytes, and its first 8192 bytes.
    for (const std::size_t keep : {whole.size() / 2, whole.size() - 4096, std::size_t(8192)}) {
        SCOPED_TRACE(keep);
        const std::string cut = folder_ + "/cut-" + std::to_string(keep) + ".sqlitedb";
        WriteTextFile(cut, whole.substr(0, keep));
        RecordArena arena;
        int count = -1;
        const HandoverContact* contacts = ContactsDatabase::Read(cut, "", &arena, &count);
        // Whatever people survive must have valid texts and a count that matches the list, never
        // more than were written.
        ExpectSound(contacts, count);
        EXPECT_LE(count, 2000);
    }
}

} // namespace
