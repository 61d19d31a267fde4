// The conversations of a backup's messages database: databases written here
// in the schemas of a recent system (dates in nanoseconds, texts only in
// attributedBody, reactions, group chats, attachments) and of an older one
// (dates in seconds, text only), with tables and columns missing, and
// damaged.

#include "backup/messages_database.h"
#include "record_encodings.h"

#include "backup/apple_time.h"
#include "sqlite_builder.h"
#include "utf8_text.h"

#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devicekit::AppleTime;
using devicekit::MessagesDatabase;
using devicekit::RecordArena;
using Blob = BlobValue;
using Value = SqlValue;
using Writer = SqliteBuilder;

// The tables as a recent system has them (a selection of their columns).
const char kRecentSchema[] =
    "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, id TEXT NOT NULL, country TEXT, "
    "service TEXT NOT NULL, uncanonicalized_id TEXT, person_centric_id TEXT, UNIQUE (id, service));"
    "CREATE TABLE chat (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, style INTEGER, "
    "state INTEGER, account_id TEXT, properties BLOB, chat_identifier TEXT, service_name TEXT, room_name TEXT, "
    "account_login TEXT, is_archived INTEGER DEFAULT 0, last_addressed_handle TEXT, display_name TEXT, "
    "group_id TEXT, is_filtered INTEGER DEFAULT 0, successful_query INTEGER, "
    "last_read_message_timestamp INTEGER DEFAULT 0);"
    "CREATE TABLE chat_handle_join (chat_id INTEGER REFERENCES chat (ROWID) ON DELETE CASCADE, "
    "handle_id INTEGER REFERENCES handle (ROWID) ON DELETE CASCADE, UNIQUE(chat_id, handle_id));"
    "CREATE TABLE chat_message_join (chat_id INTEGER REFERENCES chat (ROWID) ON DELETE CASCADE, "
    "message_id INTEGER REFERENCES message (ROWID) ON DELETE CASCADE, message_date INTEGER DEFAULT 0, "
    "PRIMARY KEY (chat_id, message_id));"
    "CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, text TEXT, "
    "replace INTEGER DEFAULT 0, service_center TEXT, handle_id INTEGER DEFAULT 0, subject TEXT, country TEXT, "
    "attributedBody BLOB, version INTEGER DEFAULT 0, type INTEGER DEFAULT 0, service TEXT, account TEXT, "
    "error INTEGER DEFAULT 0, date INTEGER, date_read INTEGER, date_delivered INTEGER, "
    "is_delivered INTEGER DEFAULT 0, is_finished INTEGER DEFAULT 0, is_from_me INTEGER DEFAULT 0, "
    "is_read INTEGER DEFAULT 0, is_sent INTEGER DEFAULT 0, cache_has_attachments INTEGER DEFAULT 0, "
    "cache_roomnames TEXT, item_type INTEGER DEFAULT 0, other_handle INTEGER DEFAULT 0, group_title TEXT, "
    "group_action_type INTEGER DEFAULT 0, associated_message_guid TEXT, "
    "associated_message_type INTEGER DEFAULT 0, balloon_bundle_id TEXT, payload_data BLOB, "
    "expressive_send_style_id TEXT, associated_message_range_location INTEGER DEFAULT 0, "
    "associated_message_range_length INTEGER DEFAULT 0, message_summary_info BLOB, reply_to_guid TEXT, "
    "thread_originator_guid TEXT, date_retracted INTEGER, date_edited INTEGER, part_count INTEGER);"
    "CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, "
    "created_date INTEGER DEFAULT 0, start_date INTEGER DEFAULT 0, filename TEXT, uti TEXT, mime_type TEXT, "
    "transfer_state INTEGER DEFAULT 0, is_outgoing INTEGER DEFAULT 0, user_info BLOB, transfer_name TEXT, "
    "total_bytes INTEGER DEFAULT 0, is_sticker INTEGER DEFAULT 0, hide_attachment INTEGER DEFAULT 0);"
    "CREATE TABLE message_attachment_join (message_id INTEGER REFERENCES message (ROWID) ON DELETE CASCADE, "
    "attachment_id INTEGER REFERENCES attachment (ROWID) ON DELETE CASCADE, UNIQUE(message_id, attachment_id));"
    "CREATE INDEX chat_message_join_idx_message_id_only ON chat_message_join(message_id);"
    "CREATE INDEX message_idx_handle ON message(handle_id, date);";

// An older system's: no attributedBody, no associated messages, no item
// types, dates in seconds.
const char kOlderSchema[] =
    "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, id TEXT NOT NULL, country TEXT, "
    "service TEXT NOT NULL, uncanonicalized_id TEXT, UNIQUE (id, service));"
    "CREATE TABLE chat (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, style INTEGER, "
    "state INTEGER, account_id TEXT, properties BLOB, chat_identifier TEXT, service_name TEXT, room_name TEXT, "
    "account_login TEXT, is_archived INTEGER DEFAULT 0, last_addressed_handle TEXT, display_name TEXT);"
    "CREATE TABLE chat_handle_join (chat_id INTEGER REFERENCES chat (ROWID) ON DELETE CASCADE, "
    "handle_id INTEGER REFERENCES handle (ROWID) ON DELETE CASCADE, UNIQUE(chat_id, handle_id));"
    "CREATE TABLE chat_message_join (chat_id INTEGER REFERENCES chat (ROWID) ON DELETE CASCADE, "
    "message_id INTEGER REFERENCES message (ROWID) ON DELETE CASCADE, PRIMARY KEY (chat_id, message_id));"
    "CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, text TEXT, "
    "replace INTEGER DEFAULT 0, service_center TEXT, handle_id INTEGER DEFAULT 0, subject TEXT, country TEXT, "
    "version INTEGER DEFAULT 0, type INTEGER DEFAULT 0, service TEXT, account TEXT, error INTEGER DEFAULT 0, "
    "date INTEGER, date_read INTEGER, date_delivered INTEGER, is_delivered INTEGER DEFAULT 0, "
    "is_from_me INTEGER DEFAULT 0, is_read INTEGER DEFAULT 0, cache_has_attachments INTEGER DEFAULT 0);"
    "CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, "
    "created_date INTEGER DEFAULT 0, filename TEXT, mime_type TEXT, transfer_state INTEGER DEFAULT 0, "
    "is_outgoing INTEGER DEFAULT 0, transfer_name TEXT, total_bytes INTEGER DEFAULT 0);"
    "CREATE TABLE message_attachment_join (message_id INTEGER REFERENCES message (ROWID) ON DELETE CASCADE, "
    "attachment_id INTEGER REFERENCES attachment (ROWID) ON DELETE CASCADE, UNIQUE(message_id, attachment_id));";

// 2023-03-07, in seconds since 2001; messages are dated minutes after it.
constexpr std::int64_t kBase = 700000000;
// Dates in the recent schema: seconds since 2001 times 10^9. Minute 10 gives (700000000 + 600) *
// 10^9 = 700000600000000000. The sum is already an int64_t before the multiply, and even minute
// 3000 of the truncation test stays far below the int64_t limit of about 9.2 * 10^18.
std::int64_t Nanoseconds(int minute)
{
    return (kBase + minute * 60) * 1000000000;
}
// The same instant in the older schema's whole seconds. Minute 3 gives 700000180, which must show
// as the same local text that Nanoseconds(3) gives.
std::int64_t Seconds(int minute)
{
    return kBase + minute * 60;
}
// Builds the expected date text with the library's own conversion. Adding AppleTime::kEpochOffset
// turns seconds since 2001 into Unix seconds, so the expectation follows the time zone of the
// machine running the test rather than being a fixed string.
std::string LocalText(int minute)
{
    return AppleTime::LocalTextOfUnix(AppleTime::kEpochOffset + kBase + minute * 60);
}

// The expectations show a text made of only this mark read as no text at all, and "Look " followed
// by the mark read as "Look".
const char kMark[] = "\xef\xbf\xbc"; // U+FFFC

// An attributed string archived as a typedstream, in the layout the messages
// database holds: the head with the string's classes, the string, the runs.
Blob Archive(const std::string& text)
{
    // Wrapping the result in Blob keeps it apart from text values. The class name and the
    // five-byte tail are passed as they stand.
    return Blob{RecordEncodings::AttributedBody(text, "NSString", std::string("\x01\x94\x84\x01+", 5))};
}

// A null field prints as "<null>", so an expectation can tell a missing value from an empty
// string.
std::string Shown(const char* text)
{
    return text ? text : "<null>";
}

// A conversation as text: a headline, then a line per message.
std::string Describe(const HandoverConversation* conversation)
{
    // Headline format: number, quoted name, bracketed members, e.g. chat987 "Family" [Carol White,
    // Dan Lee].
    std::string text = Shown(conversation->phoneNumber) + " \"" + Shown(conversation->name) + "\" [" +
                       Shown(conversation->members) + "]\n";
    for (const HandoverMessage* message = conversation->messages; message; message = message->next) {
        // The + binds before ?:, so only received messages show a sender. A sent message shows
        // just "sent", whatever its sender field holds.
        text += message->sent ? "  sent" : "  from " + Shown(message->sender);
        text += ": " + Shown(message->text);
        // Attachments and reactions each arrive as one string; the expectations show several
        // entries joined by newlines, e.g. "Audio Message.caf\nmap.png (image/png)".
        if (message->attachments)
            text += " {" + std::string(message->attachments) + "}";
        if (message->reactions)
            text += " <" + std::string(message->reactions) + ">";
        text += "\n";
    }
    return text;
}

// Follows next from the head; a null head gives an empty vector.
std::vector<std::string> DescribeAll(const HandoverConversation* head)
{
    std::vector<std::string> all;
    for (const HandoverConversation* conversation = head; conversation; conversation = conversation->next)
        all.push_back(Describe(conversation));
    return all;
}

// The headlines alone, with the number of messages.
std::vector<std::string> Headlines(const HandoverConversation* head)
{
    std::vector<std::string> all;
    for (const HandoverConversation* conversation = head; conversation; conversation = conversation->next) {
        // Counting each conversation's messages lets the missing-table cases check what each
        // conversation keeps without spelling out every line.
        int messages = 0;
        for (const HandoverMessage* message = conversation->messages; message; message = message->next)
            ++messages;
        all.push_back(Shown(conversation->phoneNumber) + " \"" + Shown(conversation->name) + "\" [" +
                      Shown(conversation->members) + "] " + std::to_string(messages));
    }
    return all;
}

// A null pointer passes, because absent fields are allowed; only present ones must be well-formed.
bool IsValid(const char* text)
{
    return !text || devicekit::Utf8Text::IsValid(text);
}

// Every text of the list is well-formed UTF-8 and the count is its length.
void ExpectSound(const HandoverConversation* head, int count)
{
    // Counts conversations while checking them, so the count Read reports must equal the real
    // length of the list. A null head gives length 0.
    int length = 0;
    for (const HandoverConversation* conversation = head; conversation; conversation = conversation->next) {
        ++length;
        EXPECT_TRUE(IsValid(conversation->phoneNumber) && IsValid(conversation->name) &&
                    IsValid(conversation->members));
        for (const HandoverMessage* message = conversation->messages; message; message = message->next) {
            EXPECT_TRUE(IsValid(message->text) && IsValid(message->dateTime) && IsValid(message->sender) &&
                        IsValid(message->attachments) && IsValid(message->reactions));
        }
    }
    EXPECT_EQ(length, count);
}

// The address book the conversations are named from.
class Contacts {
public:
    Contacts()
    {
        Add("Alice Martin", "+1 (415) 555-0102");
        Add("Bob Stone", "Bob@Example.com");
        Add("Carol White", "+44 20 7946 0000");
        Add("Dan Lee", "+1 650 555 0123");
    }
    // The strings live in arena_, so the list this returns is only usable while this object lives.
    const HandoverContact* Head() const { return head_; }

private:
    // Appends one contact that has a single property labelled "Phone", copying the name and value
    // into the arena.
    void Add(const char* name, const char* value)
    {
        HandoverContact* contact = arena_.NewContact();
        contact->name = arena_.Keep(name);
        contact->properties = arena_.NewProperty();
        contact->properties->label = arena_.Keep("Phone");
        contact->properties->value = arena_.Keep(value);
        *tail_ = contact;
        tail_ = &contact->next;
    }
    RecordArena arena_;
    HandoverContact* head_ = nullptr;
    HandoverContact** tail_ = &head_;
};

class MessagesDatabaseTest : public ::testing::Test {
protected:
    // Tests call this again before writing another database, so path_ is set afresh for each one.
    void SetUp() override
    {
        folder_ = MakeTempFolder("messages");
        path_ = folder_ + "/sms.db";
    }

    // A recent system's database: a chat of two, a group of three (one of
    // them over two services), a named group, a chat without messages, one
    // with nothing but a rename, and messages outside every chat. Rows are
    // stored out of date order.
    void WriteRecent(const std::string& afterwards = "")
    {
        // The writer lives only to the end of this method, before any Read opens the file.
        Writer db(path_);
        db.Exec(kRecentSchema);
        // Handles 1 and 5 are the same number on two services. Chat 2 joins both, yet the expected
        // member list names Alice Martin once. Handle 3 has no contact, so it stays a raw number.
        db.RunRows("INSERT INTO handle (ROWID, id, service) VALUES (?, ?, ?)", {{1, "+14155550102", "iMessage"},
                                                                                {2, "bob@example.com", "iMessage"},
                                                                                {3, "+15550001111", "iMessage"},
                                                                                {4, "+442079460000", "SMS"},
                                                                                {5, "+14155550102", "SMS"},
                                                                                {6, "+16505550123", "iMessage"}});
        // Chats 1 and 5 have an empty display name and chat 2 a null one. The expectation names
        // chat 2 from its members, chat 1 from its contact, and chat 3 "Family". Chat 4 has
        // members but no messages, and chat 5 only a rename, so neither is among the four
        // conversations read.
        db.RunRows("INSERT INTO chat (ROWID, guid, style, chat_identifier, service_name, display_name) "
                   "VALUES (?, ?, ?, ?, ?, ?)",
                   {{1, "iMessage;-;+14155550102", 45, "+14155550102", "iMessage", ""},
                    {2, "iMessage;+;chat123456789", 43, "chat123456789", "iMessage", nullptr},
                    {3, "iMessage;+;chat987", 43, "chat987", "iMessage", "Family"},
                    {4, "iMessage;-;+16505550123", 45, "+16505550123", "iMessage", ""},
                    {5, "iMessage;+;chat555", 43, "chat555", "iMessage", ""}});
        db.RunRows("INSERT INTO chat_handle_join (chat_id, handle_id) VALUES (?, ?)",
                   {{1, 1}, {2, 1}, {2, 2}, {2, 3}, {2, 5}, {3, 4}, {3, 6}, {4, 6}, {5, 2}, {5, 3}});

        // Message 10 has no text column value; this emoji greeting exists only in its
        // attributedBody, and the expected output shows it whole.
        const std::string archivedHello = "Hi there \xf0\x9f\x91\x8b";
        // ROWID, guid, text, attributedBody, handle, date, from me, associated guid, associated type, item type
        const std::vector<std::vector<Value>> messages = {
            // The chat of two with Alice.
            {10, "A-1", nullptr, Archive(archivedHello), 1, Nanoseconds(10), 0, nullptr, 0, 0},
            {11, "A-2", std::string("Look ") + kMark, Archive(std::string("Look ") + kMark), 1, Nanoseconds(12), 1,
             nullptr, 0, 0},
            {12, "A-3", kMark, nullptr, 1, Nanoseconds(11), 0, nullptr, 0, 0},
            {13, "A-4", nullptr, nullptr, 1, Nanoseconds(13), 1, "p:0/A-1", 2000, 0},
            {14, "A-5", nullptr, nullptr, 1, Nanoseconds(14), 0, "p:0/A-2", 2001, 0},
            {15, "A-6", nullptr, nullptr, 1, Nanoseconds(15), 0, "p:0/A-2", 3001, 0},
            {16, "A-7", nullptr, nullptr, 1, Nanoseconds(16), 0, "bp:A-2", 2003, 0},
            {17, "A-8", nullptr, nullptr, 1, Nanoseconds(17), 0, "p:0/NO-SUCH-MESSAGE", 2000, 0},
            {18, "A-9", nullptr, nullptr, 1, Nanoseconds(18), 0, "p:0/A-1", 1000, 0},  // a sticker
            {22, "A-13", nullptr, nullptr, 1, Nanoseconds(19), 0, "p:0/A-1", 2006, 0}, // an emoji of choice
            {20, "A-11", "same minute, later row", nullptr, 1, Nanoseconds(20), 0, nullptr, 0, 0},
            {19, "A-10", "same minute", Archive("stale"), 1, Nanoseconds(20), 0, nullptr, 0, 0},
            {21, "A-12", "", nullptr, 1, Nanoseconds(21), 0, nullptr, 0, 0},
            // The group of three.
            {30, "G-1", "Hello all", nullptr, 2, Nanoseconds(30), 0, nullptr, 0, 0},
            {31, "G-2", "Hi Bob", nullptr, 0, Nanoseconds(31), 1, nullptr, 0, 0},
            {32, "G-3", nullptr, nullptr, 0, Nanoseconds(32), 1, nullptr, 0, 2}, // renamed
            {33, "G-4", nullptr, Archive(std::string("Who is this? ") + kMark), 3, Nanoseconds(33), 0, nullptr, 0,
             0},
            {34, "G-5", nullptr, nullptr, 2, Nanoseconds(34), 0, "p:0/G-2", 2004, 0},
            {35, "G-6", nullptr, nullptr, 3, Nanoseconds(35), 0, "p:0/G-2", 2005, 0},
            {36, "G-7", nullptr, nullptr, 0, Nanoseconds(36), 1, "p:0/G-2", 2002, 0},
            {37, "G-8", nullptr, nullptr, 3, Nanoseconds(37), 0, "p:0/G-2", 3004, 0},
            // The named group, the group with a rename only, messages without a chat.
            {40, "F-1", "Dinner at 7", nullptr, 4, Nanoseconds(5), 0, nullptr, 0, 0},
            {50, "R-1", nullptr, nullptr, 0, Nanoseconds(50), 1, nullptr, 0, 1},
            {61, "D-2", "second", nullptr, 6, Nanoseconds(41), 0, nullptr, 0, 0},
            {60, "D-1", "Orphan hello", nullptr, 6, Nanoseconds(40), 0, nullptr, 0, 0},
        };
        // The service is fixed in the statement. Of Alice's rows only A-1, A-3, A-2, A-10 and A-11
        // are expected as messages: rows with an associated guid become reactions or nothing, and
        // A-12's empty text leaves nothing to show. A-5 and A-6, both from Alice on A-2, leave no
        // reaction between them, so only A-7's (on bp:A-2) remains. A-8 points at no message, and
        // G-8 from +15550001111 leaves that sender's earlier reaction to G-2 in place.
        db.RunRows("INSERT INTO message (ROWID, guid, text, attributedBody, handle_id, date, is_from_me, "
                   "associated_message_guid, associated_message_type, item_type, service) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'iMessage')",
                   messages);
        // Messages 10 to 22 join chat 1 and 30 to 37 join chat 2. Every message_date is 0, so the
        // join's date cannot account for the order the tests expect.
        std::vector<std::vector<Value>> joins;
        for (std::int64_t message = 10; message <= 22; ++message)
            joins.push_back({1, message, 0});
        for (std::int64_t message = 30; message <= 37; ++message)
            joins.push_back({2, message, 0});
        // F-1 is the named group's only message; at minute 5 it makes "Family" the oldest
        // conversation, last in the list.
        joins.push_back({3, 40, 0});
        // Chat 5 gets only R-1, a row with an item type and no text, so that chat is not listed.
        joins.push_back({5, 50, 0});
        // Messages 60 and 61 get no join. The expected first conversation still holds them, under
        // Dan's number.
        db.RunRows("INSERT INTO chat_message_join (chat_id, message_id, message_date) VALUES (?, ?, ?)", joins);
        // Attachment 2 has neither type nor transfer name, and attachment 4 has an empty transfer
        // name. The expectation names both by the last part of filename, and shows attachment 2
        // without a type in brackets.
        db.RunRows("INSERT INTO attachment (ROWID, guid, filename, mime_type, transfer_name, total_bytes) "
                   "VALUES (?, ?, ?, ?, ?, ?)",
                   {{1, "at-1", "~/Library/SMS/Attachments/ab/11/at-1/IMG_0001.HEIC", "image/heic",
                     "IMG_0001.HEIC", 1843200},
                    {2, "at-2", "~/Library/SMS/Attachments/cd/12/at-2/Audio Message.caf", nullptr, nullptr, 20000},
                    {3, "at-3", "~/Library/SMS/Attachments/ef/13/at-3/map.png", "image/png", "map.png", 5000},
                    {4, "at-4", "~/Library/SMS/Attachments/01/14/at-4/contact.vcf", "text/vcard", "", 300}});
        // Message 12 is only the mark plus two attachments. It is expected with text <null> and
        // both attachments, and it is the message that disappears once attachments are gone.
        db.RunRows("INSERT INTO message_attachment_join (message_id, attachment_id) VALUES (?, ?)",
                   {{11, 1}, {12, 2}, {12, 3}, {33, 4}});
        // The extra SQL runs after every row is in, so each missing-part case drops a table or
        // column from an otherwise full database.
        if (!afterwards.empty())
            db.Exec(afterwards);
    }

    std::string folder_;
    std::string path_;
    // The contacts last as long as the fixture, so every Read in a test can take names from them.
    Contacts contacts_;
};

TEST_F(MessagesDatabaseTest, ReadsARecentSystemsChatsNewestFirst)
{
    // Expected order is conversations by their newest row, newest first (Dan at minute 41, the
    // group, Alice, then Family at minute 5), and messages within a conversation oldest first.
    // A-10 and A-11 share minute 20 and are stored higher ROWID first, yet they are expected in
    // ROWID order. A-10 shows its text column, not its archived "stale".
    WriteRecent();
    // The arena owns every string of the result, so the list must not be used after the arena
    // goes.
    RecordArena arena;
    // Starting at -1 makes a Read that never writes the count fail the check.
    int count = -1;
    const HandoverConversation* conversations = MessagesDatabase::Read(path_, &arena, &count, contacts_.Head());
    // Four conversations: chat 4 (no messages) and chat 5 (rename only) are left out.
    EXPECT_EQ(count, 4);
    ExpectSound(conversations, count);
    const std::vector<std::string> expected = {
        "+16505550123 \"Dan Lee\" [<null>]\n"
        "  from Dan Lee: Orphan hello\n"
        "  from Dan Lee: second\n",

        "chat123456789 \"Alice Martin, Bob Stone, +15550001111\" [Alice Martin, Bob Stone, +15550001111]\n"
        "  from Bob Stone: Hello all\n"
        "  sent: Hi Bob <Emphasized by Bob Stone\nQuestioned by +15550001111\nDisliked by Me>\n"
        "  from +15550001111: Who is this? {contact.vcf (text/vcard)}\n",

        "+14155550102 \"Alice Martin\" [<null>]\n"
        "  from Alice Martin: Hi there \xf0\x9f\x91\x8b <Loved by Me>\n"
        "  from Alice Martin: <null> {Audio Message.caf\nmap.png (image/png)}\n"
        "  sent: Look {IMG_0001.HEIC (image/heic)} <Laughed at by Alice Martin>\n"
        "  from Alice Martin: same minute\n"
        "  from Alice Martin: same minute, later row\n",

        "chat987 \"Family\" [Carol White, Dan Lee]\n"
        "  from Carol White: Dinner at 7\n",
    };
    EXPECT_EQ(DescribeAll(conversations), expected);

    // Dates in nanoseconds, shown in local time.
    ASSERT_NE(conversations, nullptr);
    // Dan's conversation comes first. D-1 at minute 40 precedes D-2 at minute 41 although it was
    // inserted after it.
    const HandoverMessage* first = conversations->messages;
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->dateTime, LocalText(40).c_str());
    EXPECT_STREQ(first->next->dateTime, LocalText(41).c_str());
}

TEST_F(MessagesDatabaseTest, ReadsAnOlderSystemsDatabaseWithDatesInSeconds)
{
    {
        // The braces close the writer before the two reads below.
        Writer db(path_);
        db.Exec(kOlderSchema);
        db.RunRows("INSERT INTO handle (ROWID, id, service) VALUES (?, ?, ?)",
                   {{1, "+14155550102", "SMS"}, {2, "bob@example.com", "iMessage"}, {3, "+15550001111", "SMS"}});
        // Chat 1 has a null display name. With contacts it is named from Alice's entry; without
        // them the name stays null.
        db.RunRows("INSERT INTO chat (ROWID, guid, style, chat_identifier, display_name) VALUES (?, ?, ?, ?, ?)",
                   {{1, "SMS;-;+14155550102", 45, "+14155550102", nullptr},
                    {2, "iMessage;+;chat42", 43, "chat42", "Old group"}});
        db.RunRows("INSERT INTO chat_handle_join (chat_id, handle_id) VALUES (?, ?)", {{1, 1}, {2, 2}, {2, 3}});
        // O-4 has an empty text and no attachment, so chat42 is expected with only O-3. O-2's text
        // ends in the mark, which the expectation leaves out.
        db.RunRows("INSERT INTO message (ROWID, guid, text, handle_id, date, is_from_me, cache_has_attachments) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {{1, "O-1", "Old hello", 1, Seconds(1), 0, 0},
                    {2, "O-2", std::string("Old reply ") + kMark, 1, Seconds(2), 1, 1},
                    {3, "O-3", "Group news", 3, Seconds(3), 0, 0},
                    {4, "O-4", "", 2, Seconds(4), 0, 0}});
        db.RunRows("INSERT INTO chat_message_join (chat_id, message_id) VALUES (?, ?)",
                   {{1, 1}, {1, 2}, {2, 3}, {2, 4}});
        // With no transfer name, the expectation shows the last part of the absolute filename,
        // IMG_0042.JPG.
        db.RunRows(
            "INSERT INTO attachment (ROWID, guid, filename, mime_type, transfer_name) VALUES (?, ?, ?, ?, ?)",
            {{1, "at-1", "/var/mobile/Library/SMS/Attachments/00/00/IMG_0042.JPG", "image/jpeg", nullptr}});
        db.RunRows("INSERT INTO message_attachment_join (message_id, attachment_id) VALUES (?, ?)", {{2, 1}});
    }
    // The same database is read with and without the address book. Without it, senders and members
    // show as raw handle ids and the one-to-one chat has no name.
    const struct {
        const char* name;
        const HandoverContact* contacts;
        std::vector<std::string> expected;
    } cases[] = {
        {"with contacts",
         contacts_.Head(),
         {"chat42 \"Old group\" [Bob Stone, +15550001111]\n"
          "  from +15550001111: Group news\n",
          "+14155550102 \"Alice Martin\" [<null>]\n"
          "  from Alice Martin: Old hello\n"
          "  sent: Old reply {IMG_0042.JPG (image/jpeg)}\n"}},
        {"without contacts",
         nullptr,
         {"chat42 \"Old group\" [bob@example.com, +15550001111]\n"
          "  from +15550001111: Group news\n",
          "+14155550102 \"<null>\" [<null>]\n"
          "  from +14155550102: Old hello\n"
          "  sent: Old reply {IMG_0042.JPG (image/jpeg)}\n"}},
    };
    // chat42's newest row is at minute 4, so it comes first. Its first message, O-3 at Seconds(3),
    // must show the same local text as a nanosecond date of minute 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordArena arena;
        int count = -1;
        // Both cases read the same file; only the contacts differ.
        const HandoverConversation* conversations = MessagesDatabase::Read(path_, &arena, &count, c.contacts);
        EXPECT_EQ(count, 2);
        ExpectSound(conversations, count);
        EXPECT_EQ(DescribeAll(conversations), c.expected);
        ASSERT_NE(conversations, nullptr);
        // The same instant as a recent system's nanoseconds.
        EXPECT_STREQ(conversations->messages->dateTime, LocalText(3).c_str());
    }
}

TEST_F(MessagesDatabaseTest, ReadsWhatIsLeftWhenTablesOrColumnsAreMissing)
{
    // Each case changes a full recent database and checks only the headlines with message counts.
    // Without the attachment table, Alice's chat drops to 4 because A-3 had only the mark. Without
    // attributedBody it also drops to 4, because A-1's text lived only there. The group keeps 3
    // either way, since G-4 still has an attachment.
    const struct {
        const char* name;
        // Without members, the group's name and members become null while "Family" keeps its name.
        // Without chats or their message joins, messages group by handle: Alice's five, one each
        // for Bob, Carol and +15550001111, and the sent "Hi Bob" under a null number.
        const char* change;
        // Without handles, the orphans lose their number but Alice's chat is still named from its
        // identifier. Without dates, conversations follow their highest ROWID: 61, 40, 37, 22.
        std::vector<std::string> expected;
    } cases[] = {
        {"no attachments",
         "DROP TABLE attachment;",
         {"+16505550123 \"Dan Lee\" [<null>] 2",
          "chat123456789 \"Alice Martin, Bob Stone, +15550001111\" [Alice Martin, Bob Stone, +15550001111] 3",
          "+14155550102 \"Alice Martin\" [<null>] 4", "chat987 \"Family\" [Carol White, Dan Lee] 1"}},
        {"no chat members",
         "DROP TABLE chat_handle_join;",
         {"+16505550123 \"Dan Lee\" [<null>] 2", "chat123456789 \"<null>\" [<null>] 3",
          "+14155550102 \"Alice Martin\" [<null>] 5", "chat987 \"Family\" [<null>] 1"}},
        {"no messages of chats",
         "DROP TABLE chat_message_join;",
         {"+16505550123 \"Dan Lee\" [<null>] 2", "+15550001111 \"<null>\" [<null>] 1",
          "<null> \"<null>\" [<null>] 1", "bob@example.com \"Bob Stone\" [<null>] 1",
          "+14155550102 \"Alice Martin\" [<null>] 5", "+442079460000 \"Carol White\" [<null>] 1"}},
        {"no chats",
         "DROP TABLE chat;",
         {"+16505550123 \"Dan Lee\" [<null>] 2", "+15550001111 \"<null>\" [<null>] 1",
          "<null> \"<null>\" [<null>] 1", "bob@example.com \"Bob Stone\" [<null>] 1",
          "+14155550102 \"Alice Martin\" [<null>] 5", "+442079460000 \"Carol White\" [<null>] 1"}},
        {"no handles",
         "DROP TABLE handle;",
         {"<null> \"<null>\" [<null>] 2", "chat123456789 \"<null>\" [<null>] 3",
          "+14155550102 \"Alice Martin\" [<null>] 5", "chat987 \"Family\" [<null>] 1"}},
        {"no attributedBody",
         "ALTER TABLE message DROP COLUMN attributedBody;",
         {"+16505550123 \"Dan Lee\" [<null>] 2",
          "chat123456789 \"Alice Martin, Bob Stone, +15550001111\" [Alice Martin, Bob Stone, +15550001111] 3",
          "+14155550102 \"Alice Martin\" [<null>] 4", "chat987 \"Family\" [Carol White, Dan Lee] 1"}},
        {"no associated messages",
         "ALTER TABLE message DROP COLUMN associated_message_guid;"
         "ALTER TABLE message DROP COLUMN associated_message_type;",
         {"+16505550123 \"Dan Lee\" [<null>] 2",
          "chat123456789 \"Alice Martin, Bob Stone, +15550001111\" [Alice Martin, Bob Stone, +15550001111] 3",
          "+14155550102 \"Alice Martin\" [<null>] 5", "chat987 \"Family\" [Carol White, Dan Lee] 1"}},
        {"no item types",
         "ALTER TABLE message DROP COLUMN item_type;",
         {"+16505550123 \"Dan Lee\" [<null>] 2",
          "chat123456789 \"Alice Martin, Bob Stone, +15550001111\" [Alice Martin, Bob Stone, +15550001111] 3",
          "+14155550102 \"Alice Martin\" [<null>] 5", "chat987 \"Family\" [Carol White, Dan Lee] 1"}},
        // Without dates the newest message is the one stored last.
        {"no dates",
         "DROP INDEX message_idx_handle; ALTER TABLE message DROP COLUMN date;",
         {"+16505550123 \"Dan Lee\" [<null>] 2", "chat987 \"Family\" [Carol White, Dan Lee] 1",
          "chat123456789 \"Alice Martin, Bob Stone, +15550001111\" [Alice Martin, Bob Stone, +15550001111] 3",
          "+14155550102 \"Alice Martin\" [<null>] 5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh path per case, so each change applies to a newly written database.
        SetUp();
        WriteRecent(c.change);
        RecordArena arena;
        int count = -1;
        const HandoverConversation* conversations = MessagesDatabase::Read(path_, &arena, &count,
                                                                           contacts_.Head());
        ExpectSound(conversations, count);
        EXPECT_EQ(Headlines(conversations), c.expected);
    }
}

TEST_F(MessagesDatabaseTest, KeepsWhatTheMissingPartsDoNotTouch)
{
    // Without reactions' columns there are no reactions, and the rows that
    // were reactions hold no text to show.
    WriteRecent("ALTER TABLE message DROP COLUMN associated_message_type;");
    RecordArena arena;
    int count = -1;
    const HandoverConversation* conversations = MessagesDatabase::Read(path_, &arena, &count, contacts_.Head());
    // With the guid kept but the type dropped, no row shows a reaction, and the count stays four.
    ASSERT_EQ(count, 4);
    for (const HandoverConversation* conversation = conversations; conversation;
         conversation = conversation->next) {
        for (const HandoverMessage* message = conversation->messages; message; message = message->next)
            EXPECT_EQ(message->reactions, nullptr) << Shown(message->text);
    }

    // Without attachments, a message keeps its text and loses the list.
    SetUp();
    // The attachment table stays; only the join to messages is gone.
    WriteRecent("DROP TABLE message_attachment_join;");
    RecordArena arena2;
    conversations = MessagesDatabase::Read(path_, &arena2, &count, contacts_.Head());
    ASSERT_EQ(count, 4);
    // conversations->next->next is Alice's chat, third by date. A-3 is missing because it had only
    // the mark and its attachments.
    EXPECT_EQ(Describe(conversations->next->next), "+14155550102 \"Alice Martin\" [<null>]\n"
                                                   "  from Alice Martin: Hi there \xf0\x9f\x91\x8b <Loved by Me>\n"
                                                   "  sent: Look <Laughed at by Alice Martin>\n"
                                                   "  from Alice Martin: same minute\n"
                                                   "  from Alice Martin: same minute, later row\n");

    // Without dates, no message has one, and they stay in the order stored.
    SetUp();
    // SQLite refuses to drop a column that an index uses, so the index on (handle_id, date) goes
    // first.
    WriteRecent("DROP INDEX message_idx_handle; ALTER TABLE message DROP COLUMN date;");
    RecordArena arena3;
    conversations = MessagesDatabase::Read(path_, &arena3, &count, contacts_.Head());
    ASSERT_EQ(count, 4);
    for (const HandoverConversation* conversation = conversations; conversation;
         conversation = conversation->next) {
        for (const HandoverMessage* message = conversation->messages; message; message = message->next)
            EXPECT_EQ(message->dateTime, nullptr);
    }
    // With no dates the list runs Dan (61), Family (40), the group (37), then Alice (22). Her
    // first message is ROWID 10, the archived greeting.
    EXPECT_STREQ(conversations->next->next->next->messages->text, "Hi there \xf0\x9f\x91\x8b");
}

TEST_F(MessagesDatabaseTest, CutsTextsAtTheFirstBadByteAndKeepsEachAttachmentOnOneLine)
{
    {
        Writer db(path_);
        db.Exec(kRecentSchema);
        // The \x80 byte cuts the first id to "+1415". "b\xc3\xb6rje" is valid UTF-8 and is kept
        // whole.
        db.RunRows("INSERT INTO handle (ROWID, id, service) VALUES (?, ?, ?)",
                   {{1, "+1415\x80 555", "SMS"}, {2, "b\xc3\xb6rje@example.com", "iMessage"}});
        // The name is cut before \xff, and the expected "Trip" has no trailing space.
        db.RunRows("INSERT INTO chat (ROWID, guid, chat_identifier, display_name) VALUES (?, ?, ?, ?)",
                   {{1, "c-1", "chat1", "Trip \xff plans"}});
        db.RunRows("INSERT INTO chat_handle_join (chat_id, handle_id) VALUES (?, ?)", {{1, 1}, {1, 2}});
        // Expected texts are "café", "ok" and "bin". The first loses its incomplete last sequence,
        // the archived text stops where its bytes stop being valid UTF-8, and the blob stops at
        // its NUL.
        db.RunRows(
            "INSERT INTO message (ROWID, guid, text, attributedBody, handle_id, date) VALUES (?, ?, ?, ?, ?, ?)",
            {{1, "m-1", "caf\xc3\xa9\xc3", nullptr, 1, Nanoseconds(1)},
             {2, "m-2", nullptr, Archive("ok\xed\xa0\x80 then"), 2, Nanoseconds(2)},
             {3, "m-3", Blob{std::string("bin\0ary", 7)}, nullptr, 2, Nanoseconds(3)}});
        db.RunRows("INSERT INTO chat_message_join (chat_id, message_id) VALUES (?, ?)", {{1, 1}, {1, 2}, {1, 3}});
        // The literal is split after \xff because a hex escape takes every hex digit that follows,
        // and b would join it. Expected: attachment 1 cut to "a (image/jpeg)", and attachment 2
        // named from filename with its newline shown as a space and its type without the trailing
        // CR LF.
        db.RunRows(
            "INSERT INTO attachment (ROWID, guid, filename, mime_type, transfer_name) VALUES (?, ?, ?, ?, ?)",
            {{1, "a-1", "x/y.jpg", "image/jpeg\xfe",
              "a\xff"
              "b.jpg"},
             {2, "a-2", "x/two\nlines.txt", "text/plain\r\n", nullptr}});
        db.RunRows("INSERT INTO message_attachment_join (message_id, attachment_id) VALUES (?, ?)",
                   {{3, 1}, {3, 2}});
    }
    RecordArena arena;
    int count = -1;
    // No contacts are given, so every name shows as the raw, cut text.
    const HandoverConversation* conversations = MessagesDatabase::Read(path_, &arena, &count, nullptr);
    ExpectSound(conversations, count);
    EXPECT_EQ(DescribeAll(conversations),
              (std::vector<std::string>{
                  "chat1 \"Trip\" [+1415, b\xc3\xb6rje@example.com]\n"
                  "  from +1415: caf\xc3\xa9\n"
                  "  from b\xc3\xb6rje@example.com: ok\n"
                  "  from b\xc3\xb6rje@example.com: bin {a (image/jpeg)\ntwo lines.txt (text/plain)}\n",
              }));
}

TEST_F(MessagesDatabaseTest, GivesNothingForAFileThatIsNoMessagesDatabase)
{
    // The shared helper's files, plus a database with a handle table but no message table.
    std::vector<NamedFile> files = FilesThatAreNoPhoneDatabase(folder_);
    const std::string otherDatabase = folder_ + "/other.db";
    {
        Writer other(otherDatabase);
        other.Exec(
            "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id TEXT); INSERT INTO handle VALUES (1, 'x');");
    }
    files.push_back({"a database without messages", otherDatabase});
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        RecordArena arena;
        int count = -1;
        // Read gives a null list and sets the count to 0, which the initial -1 makes visible.
        EXPECT_EQ(MessagesDatabase::Read(file.path, &arena, &count, contacts_.Head()), nullptr);
        EXPECT_EQ(count, 0);
    }
}

TEST_F(MessagesDatabaseTest, ReadsATruncatedDatabaseWithoutHarm)
{
    {
        Writer db(path_);
        db.Exec(kRecentSchema);
        std::vector<std::vector<Value>> handles;
        std::vector<std::vector<Value>> chats;
        std::vector<std::vector<Value>> members;
        std::vector<std::vector<Value>> messages;
        std::vector<std::vector<Value>> joins;
        // Forty handles and forty chats; chat i has handle i as its only member and the handle's
        // id as its identifier.
        for (std::int64_t i = 1; i <= 40; ++i) {
            handles.push_back({i, "+1415555" + std::to_string(1000 + i), "iMessage"});
            chats.push_back({i, "chat-" + std::to_string(i), "+1415555" + std::to_string(1000 + i)});
            members.push_back({i, i});
        }
        for (std::int64_t i = 1; i <= 3000; ++i) {
            // Message i goes to chat 1 + i % 40, and its handle_id is that same number, so every
            // sender belongs to the chat it writes in.
            const std::int64_t chat = 1 + i % 40;
            // Each message points at the previous one's guid and every seventh is typed 2000, so
            // the cut pages also hold associated rows.
            messages.push_back({i, "m-" + std::to_string(i), "message number " + std::to_string(i),
                                Archive("message number " + std::to_string(i)), chat, Nanoseconds(int(i)),
                                "p:0/m-" + std::to_string(i - 1), i % 7 == 0 ? 2000 : 0});
            joins.push_back({chat, i});
        }
        db.RunRows("INSERT INTO handle (ROWID, id, service) VALUES (?, ?, ?)", handles);
        db.RunRows("INSERT INTO chat (ROWID, guid, chat_identifier) VALUES (?, ?, ?)", chats);
        db.RunRows("INSERT INTO chat_handle_join (chat_id, handle_id) VALUES (?, ?)", members);
        db.RunRows(
            "INSERT INTO message (ROWID, guid, text, attributedBody, handle_id, date, associated_message_guid, "
            "associated_message_type) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            messages);
        db.RunRows("INSERT INTO chat_message_join (chat_id, message_id) VALUES (?, ?)", joins);
    }
    // The whole file is read as bytes; copies are then cut to half, all but the last 4096 bytes,
    // an eighth, and the first 8192 bytes.
    const std::string whole = ReadTextFile(path_);
    for (const std::size_t keep : {whole.size() / 2, whole.size() - 4096, whole.size() / 8, std::size_t(8192)}) {
        SCOPED_TRACE(keep);
        const std::string cut = folder_ + "/cut-" + std::to_string(keep) + ".db";
        // Each size gets its own file. Whatever Read makes of it, every text must be valid UTF-8
        // and at most the 40 chats may come back.
        WriteTextFile(cut, whole.substr(0, keep));
        RecordArena arena;
        int count = -1;
        const HandoverConversation* conversations = MessagesDatabase::Read(cut, &arena, &count, contacts_.Head());
        ExpectSound(conversations, count);
        EXPECT_LE(count, 40);
    }
}

} // namespace
