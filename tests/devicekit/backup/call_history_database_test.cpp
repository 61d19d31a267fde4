// The call history of a backup from CallHistory.storedata files written here
// in the Core Data schema: addresses as text and as blobs, names from the
// contacts and from the stored name, the kinds of call, durations out of
// range, rows without a date, older tables without some columns, and
// damaged files.

#include "backup/apple_time.h"
#include "backup/call_history_database.h"
#include "sqlite_builder.h"
#include "support/temp_home.h"
#include "utf8_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devicekit::AppleTime;
using devicekit::CallHistoryDatabase;
using devicekit::RecordArena;

// The call table with all its columns, plus the two bookkeeping tables of the schema. No test
// writes rows into those two, and only nine columns of ZCALLRECORD are filled.
const char* const kSchema =
    "CREATE TABLE ZCALLRECORD (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZANSWERED INTEGER, "
    "ZCALL_CATEGORY INTEGER, ZCALLTYPE INTEGER, ZDISCONNECTED_CAUSE INTEGER, ZFACE_TIME_DATA INTEGER, "
    "ZNUMBER_AVAILABILITY INTEGER, ZORIGINATED INTEGER, ZREAD INTEGER, ZJUNKCONFIDENCE INTEGER, "
    "ZDATE TIMESTAMP, ZDURATION FLOAT, ZDEVICE_ID VARCHAR, ZISO_COUNTRY_CODE VARCHAR, ZLOCATION VARCHAR, "
    "ZNAME VARCHAR, ZSERVICE_PROVIDER VARCHAR, ZUNIQUE_ID VARCHAR, ZADDRESS VARCHAR);"
    "CREATE TABLE Z_PRIMARYKEY (Z_ENT INTEGER PRIMARY KEY, Z_NAME VARCHAR, Z_SUPER INTEGER, Z_MAX INTEGER);"
    "CREATE TABLE Z_METADATA (Z_VERSION INTEGER PRIMARY KEY, Z_UUID VARCHAR(255), Z_PLIST BLOB);";

// Z_ENT is fixed at 2. The eight placeholders take address, date, duration, originated, answered,
// call type, stored name and service provider, in that order.
const char* const kInsert = "INSERT INTO ZCALLRECORD (Z_ENT, ZADDRESS, ZDATE, ZDURATION, ZORIGINATED, ZANSWERED, "
                            "ZCALLTYPE, ZNAME, ZSERVICE_PROVIDER) VALUES (2, ?, ?, ?, ?, ?, ?, ?, ?)";

// Owned copies of a call's fields, so they stay valid after ReadCalls destroys its arena.
struct Call {
    std::string address, name, dateTime, kind;
    int duration, outgoing, answered;
};

// Turns a null text into "<null>", so a missing field cannot compare equal to an empty one.
std::string Or(const char* text)
{
    return text ? text : "<null>";
}

// The arena lives only for this call, so each call's texts are copied into a Call before
// returning; the count is preset to -1 so that a Read that never writes it shows up.
std::vector<Call> ReadCalls(const std::string& path, const HandoverContact* contacts, int* count)
{
    RecordArena arena;
    *count = -1;
    std::vector<Call> calls;
    for (HandoverCall* call = CallHistoryDatabase::Read(path, &arena, count, contacts); call; call = call->next)
        calls.push_back({Or(call->address), Or(call->name), Or(call->dateTime), Or(call->kind), call->duration,
                         call->outgoing, call->answered});
    return calls;
}

// Two contacts, each with a number and one with an e-mail address.
struct Contacts {
    // Kept as a std::string so that a test can overwrite the bytes the contact's name points at
    // after a read.
    std::string aliceName = "Alice";
    HandoverProperty aliceMail{"home", "Alice@Example.com", nullptr, HANDOVER_PROPERTY_EMAIL};
    HandoverProperty alicePhone{"Mobile", "+1 (415) 555-0102", &aliceMail, HANDOVER_PROPERTY_PHONE};
    HandoverProperty bobPhone{"home", "030 1234567", nullptr, HANDOVER_PROPERTY_PHONE};
    HandoverContact bob{"Bob", &bobPhone, nullptr, nullptr, 0};
    HandoverContact alice{aliceName.c_str(), &alicePhone, &bob, nullptr, 0};
};

// Calls of each kind, to and from known numbers and addresses, with a name
// stored, with a damaged address, without date or address, of absurd length.
void WriteSampleCalls(const std::string& path)
{
    SqliteBuilder db(path);
    db.Exec(kSchema);
    // The six calls are inserted out of date order, and one has no date, so the tests check the
    // reader's sorting rather than the insert order.
    db.RunRows(kInsert,
               {
                   {"+14155550102", 700000100.0, 12.6, 1, 1, 1, nullptr, "com.apple.Telephony"},
                   // Addresses kept as blobs of UTF-8, as some versions do.
                   {BlobValue{"alice@example.com"}, 700000300.0, 300.4, 0, 1, 8, nullptr, "com.apple.FaceTime"},
                   {"+4915112345678", 700000200.0, 0.0, 0, 0, 16, "Carol (stored)", "com.apple.FaceTime"},
                   {BlobValue{"0301\xff 234"}, nullptr, -5.0, 0, 0, 99, "", nullptr},
                   {"030 1234567", 700000000.0, 1e12, 1, 1, 1, "Robert (stored)", nullptr},
                   {nullptr, 699999999.0, 59.5, 0, 1, 1, nullptr, nullptr},
               });
}

} // namespace

TEST(CallHistoryDatabase, ReadsCallsNewestFirstWithTheirNamesAndKinds)
{
    const std::string path = MakeTempFolder("calls") + "/CallHistory.storedata";
    WriteSampleCalls(path);
    Contacts contacts;
    int count = 0;
    const std::vector<Call> calls = ReadCalls(path, &contacts.alice, &count);
    // All six rows count, including the call without an address.
    EXPECT_EQ(count, 6);
    ASSERT_EQ(calls.size(), 6u);

    EXPECT_EQ(calls[0].address, "alice@example.com");
    EXPECT_EQ(calls[0].name, "Alice");
    // Traced: call type 8 is expected as "FaceTime Video", type 16 as "FaceTime Audio" and type 1
    // as "Phone".
    EXPECT_EQ(calls[0].kind, "FaceTime Video");
    // Compared with AppleTime::LocalText of the stored value, so the check holds in any time zone.
    EXPECT_EQ(calls[0].dateTime, AppleTime::LocalText(700000300.0));
    // 300.4 seconds rounds to 300, while 12.6 rounds to 13 and 59.5 to 60 below, so durations
    // round to the nearest second, halves up.
    EXPECT_EQ(calls[0].duration, 300);
    EXPECT_EQ(calls[0].outgoing, 0);
    EXPECT_EQ(calls[0].answered, 1);

    EXPECT_EQ(calls[1].address, "+4915112345678");
    // No contact holds this number, so the stored name is kept.
    EXPECT_EQ(calls[1].name, "Carol (stored)");
    EXPECT_EQ(calls[1].kind, "FaceTime Audio");
    EXPECT_EQ(calls[1].duration, 0);
    EXPECT_EQ(calls[1].answered, 0);

    EXPECT_EQ(calls[2].address, "+14155550102");
    EXPECT_EQ(calls[2].name, "Alice");
    EXPECT_EQ(calls[2].kind, "Phone");
    EXPECT_EQ(calls[2].duration, 13);
    EXPECT_EQ(calls[2].outgoing, 1);

    // A contact's name wins over the stored one; an absurd length is capped.
    EXPECT_EQ(calls[3].name, "Bob");
    // 1e12 seconds is far past the cap; the address "030 1234567" is the same as Bob's number as
    // written.
    EXPECT_EQ(calls[3].duration, CallHistoryDatabase::kMaxDurationSeconds);

    // A call without an address gets no name, though its date and duration are kept.
    EXPECT_EQ(calls[4].address, "<null>");
    EXPECT_EQ(calls[4].name, "<null>");
    EXPECT_EQ(calls[4].duration, 60);

    // Without a date, last; an address cut at its bad byte; an unknown kind
    // is a phone call; a negative length is none.
    EXPECT_EQ(calls[5].address, "0301");
    // The stored name was an empty string, and it comes out as no name at all.
    EXPECT_EQ(calls[5].name, "<null>");
    EXPECT_EQ(calls[5].dateTime, "<null>");
    EXPECT_EQ(calls[5].kind, "Phone");
    EXPECT_EQ(calls[5].duration, 0);
}

// The name handed back must outlive the contacts it came from: within the block, the contact's
// name is overwritten with 'x' bytes and the contacts go out of scope, yet "Alice" must remain.
TEST(CallHistoryDatabase, NamesAreCopiesAndContactsAreOptional)
{
    const std::string path = MakeTempFolder("calls") + "/CallHistory.storedata";
    {
        SqliteBuilder db(path);
        db.Exec(kSchema);
        // The address "4155550102" lacks Alice's "+1" and her formatting, yet the name below is
        // expected to be hers.
        db.Run(kInsert, {"4155550102", 700000000.0, 1.0, 0, 1, 1, "Stored", nullptr});
    }
    RecordArena arena;
    int count = -1;
    HandoverCall* call = nullptr;
    {
        Contacts contacts;
        call = CallHistoryDatabase::Read(path, &arena, &count, &contacts.alice);
        contacts.aliceName.assign(contacts.aliceName.size(), 'x');
    }
    ASSERT_NE(call, nullptr);
    EXPECT_STREQ(call->name, "Alice");

    int withoutContacts = -1;
    // Without contacts, the stored name is the only source of a name.
    const std::vector<Call> calls = ReadCalls(path, nullptr, &withoutContacts);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "Stored");
}

// A table with six columns. With no ZCALLTYPE every call is expected to be a phone call, and with
// no ZNAME a call that matches no contact has no name. The dates here are whole numbers rather
// than REAL.
TEST(CallHistoryDatabase, ReadsOlderTablesWithoutNameOrType)
{
    const std::string path = MakeTempFolder("calls") + "/CallHistory.storedata";
    {
        SqliteBuilder db(path);
        db.Exec("CREATE TABLE ZCALLRECORD (Z_PK INTEGER PRIMARY KEY, ZANSWERED INTEGER, ZORIGINATED INTEGER, "
                "ZDATE TIMESTAMP, ZDURATION FLOAT, ZADDRESS VARCHAR);"
                "INSERT INTO ZCALLRECORD VALUES (1, 1, 1, 500000000, 42, '+1 415 555 0102'), "
                "(2, 0, 0, 500000100, 0, '+44 20 7946 0000');");
    }
    Contacts contacts;
    int count = 0;
    const std::vector<Call> calls = ReadCalls(path, &contacts.alice, &count);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(calls.size(), 2u);
    // The newer call (500000100) comes first.
    EXPECT_EQ(calls[0].address, "+44 20 7946 0000");
    EXPECT_EQ(calls[0].name, "<null>");
    EXPECT_EQ(calls[0].kind, "Phone");
    // "+1 415 555 0102" matches Alice's differently written number.
    EXPECT_EQ(calls[1].name, "Alice");
    EXPECT_EQ(calls[1].duration, 42);
    EXPECT_EQ(calls[1].outgoing, 1);
}

TEST(CallHistoryDatabase, GivesNothingForFilesThatAreNoCallHistory)
{
    const std::string folder = MakeTempFolder("calls-damaged");
    const std::string path = folder + "/CallHistory.storedata";
    {
        SqliteBuilder db(path);
        db.Exec(kSchema);
        std::vector<std::vector<SqlValue>> rows;
        for (int i = 0; i < 400; ++i)
            rows.push_back({"+1415555" + std::to_string(1000 + i), 700000000.0 + i, 60.0, i % 2, 1, 1,
                            std::string(80, 'n'), "com.apple.Telephony"});
        db.RunRows(kInsert, rows);
    }
    // The intact file must first yield all 400 calls, so each empty result below comes from the
    // file given and not from the rows.
    int count = 0;
    EXPECT_EQ(ReadCalls(path, nullptr, &count).size(), 400u);

    std::vector<NamedFile> files = FilesThatAreNoPhoneDatabase(folder);
    for (const NamedFile& damaged : WriteDamagedCopies(path, folder))
        files.push_back(damaged);
    // Each file that is not a call database, and each damaged copy, must give an empty list and a
    // count of 0.
    for (const NamedFile& file : files) {
        SCOPED_TRACE(file.name);
        EXPECT_TRUE(ReadCalls(file.path, nullptr, &count).empty());
        EXPECT_EQ(count, 0);
    }
}

// For every one-byte variant, the calls that come back must have null or valid UTF-8 texts, a
// duration from 0 to kMaxDurationSeconds and a kind that is never null, and the count must equal
// the length of the list.
TEST(CallHistoryDatabase, KeepsItsPromisesOnEveryOneByteDamage)
{
    const std::string folder = MakeTempFolder("calls-damage");
    WriteSampleCalls(folder + "/CallHistory.storedata");
    Contacts contacts;
    // The contacts are built once and captured by reference, so every variant is matched against
    // the same two contacts.
    ForEachOneByteDamage(folder + "/CallHistory.storedata", folder, [&](const std::string& path) {
        RecordArena arena;
        int count = -1;
        int listed = 0;
        for (HandoverCall* call = CallHistoryDatabase::Read(path, &arena, &count, &contacts.alice); call;
             call = call->next) {
            ++listed;
            for (const char* text : {call->address, call->name, call->dateTime, call->kind})
                EXPECT_TRUE(!text || devicekit::Utf8Text::IsValid(text));
            EXPECT_GE(call->duration, 0);
            EXPECT_LE(call->duration, CallHistoryDatabase::kMaxDurationSeconds);
            EXPECT_NE(call->kind, nullptr);
        }
        EXPECT_EQ(count, listed);
    });
}
