// Contact, conversation, note, bookmark and call rows from records built here.
#include <gtest/gtest.h>

#include "content/record_rows.h"
#include "device/call_texts.h"

// Contacts without property kinds fill columns 1 to 3 with the first three property values in link
// order, and any further property is dropped.
TEST(RecordRows, ContactsShowTheFirstThreePropertyValuesInOrder)
{
    // Each property links to the next one, so the chains are built backwards: phone, then email,
    // then address.
    HandoverProperty address{"Address", "1 Main St", nullptr, 0};
    HandoverProperty email{"Email", "a@example.org", &address, 0};
    HandoverProperty phone{"Phone", "+1 555", &email, 0};
    HandoverProperty extra{"Other", "dropped", nullptr, 0};
    HandoverProperty fourthAddress{"Address", "2 Side St", &extra, 0};
    // The null value still takes its place, so Bob's email cell is empty, "2 Side St" stays third
    // and "dropped" is the fourth, unshown property.
    HandoverProperty fourthEmail{"Email", nullptr, &fourthAddress, 0}; // a null value
    HandoverProperty fourthPhone{"Phone", "+1 777", &fourthEmail, 0};
    HandoverProperty onlyEmail{"Email", "only@example.org", nullptr, 0};

    HandoverContact full{"Alice Martin", &phone, nullptr, nullptr, 0};
    HandoverContact four{"Bob", &fourthPhone, nullptr, nullptr, 0};
    HandoverContact one{"Chen", &onlyEmail, nullptr, nullptr, 0};
    // A contact with no name and no properties still gets a row, with empty cells.
    HandoverContact bare{nullptr, nullptr, nullptr, nullptr, 0};
    // The null entry is skipped, so five pointers give four rows in their original order.
    const std::vector<HandoverContact*> contacts = {&bare, &full, nullptr, &four, &one};

    const std::vector<ContentRow> rows = BuildContactRows(contacts);
    ASSERT_EQ(rows.size(), 4u);
    struct Expected {
        const HandoverContact* record;
        const char* texts[4];
    };
    const Expected expected[] = {
        {&bare, {"", "", "", ""}},
        {&full, {"Alice Martin", "+1 555", "a@example.org", "1 Main St"}},
        {&four, {"Bob", "+1 777", "", "2 Side St"}},
        {&one, {"Chen", "only@example.org", "", ""}},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        // rowRecord points each row back to the contact it was built from.
        EXPECT_EQ(rows[i].rowRecord, RowRecord(expected[i].record));
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(rows[i].texts[column], expected[i].texts[column]) << i << " " << column;
        // Only four columns are used: the fifth stays empty, and the kind is Device.
        EXPECT_TRUE(rows[i].texts[4].empty());
        EXPECT_EQ(rows[i].kind, Category::Device);
    }
}

TEST(RecordRows, ConversationsAndNotesFollowTheirLinks)
{
    // The second field is the shown name and the fourth links to the next conversation; without a
    // name the name column stays empty and the number is still shown.
    HandoverConversation unknown{"+1 415 555 0199", nullptr, nullptr, nullptr, nullptr};
    HandoverConversation alice{"+14155550102", "Alice Martin", nullptr, &unknown, nullptr};
    const std::vector<ContentRow> conversations = BuildConversationRows(&alice);
    ASSERT_EQ(conversations.size(), 2u);
    EXPECT_EQ(conversations[0].texts[0], "Alice Martin");
    EXPECT_EQ(conversations[0].texts[1], "+14155550102");
    EXPECT_EQ(conversations[0].rowRecord, RowRecord(&alice));
    EXPECT_TRUE(conversations[1].texts[0].empty());
    EXPECT_EQ(conversations[1].rowRecord, RowRecord(&unknown));

    // The third field is the content type; when it is null, as for the first note, the type column
    // stays empty.
    HandoverNote html{"Menu", "<b>soup</b>", "text/html", nullptr, nullptr, nullptr, nullptr, 0};
    HandoverNote plain{"Shopping", "milk\neggs", nullptr, &html, nullptr, nullptr, nullptr, 0};
    const std::vector<ContentRow> notes = BuildNoteRows(&plain);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].texts[0], "Shopping");
    EXPECT_EQ(notes[0].texts[1], "milk\neggs");
    EXPECT_TRUE(notes[0].texts[2].empty());
    EXPECT_EQ(notes[1].texts[2], "text/html");
    EXPECT_EQ(notes[1].rowRecord, RowRecord(&html));

    // Null list heads and an empty contact vector give no rows.
    EXPECT_TRUE(BuildConversationRows(nullptr).empty());
    EXPECT_TRUE(BuildNoteRows(nullptr).empty());
    EXPECT_TRUE(BuildContactRows({}).empty());
}

// Root "Bookmarks": a top-level bookmark, a folder without URL holding a
// bookmark and a subfolder (which holds one more, too deep to show), and an
// empty folder.
TEST(RecordRows, BookmarksAreWalkedTwoLevelsBelowTheRoot)
{
    // The root's title fills the parent column of its children, but the root itself never gets a
    // row.
    HandoverBookmark root{nullptr, nullptr, "Bookmarks", nullptr, nullptr};
    HandoverBookmark corvane{&root, nullptr, "Corvane", "https://corvane.example", nullptr};
    HandoverBookmark recipes{&root, nullptr, "Recipes", nullptr, nullptr};
    HandoverBookmark empty{&root, nullptr, "Empty", "", nullptr};
    HandoverBookmark bread{&recipes, nullptr, "Bread", "https://bread.example", nullptr};
    HandoverBookmark desserts{&recipes, nullptr, "Desserts", nullptr, nullptr};
    HandoverBookmark cake{&desserts, nullptr, "Cake", "https://cake.example", nullptr};
    // The links are set after all nodes exist because the nodes point at each other in both
    // directions.
    root.firstChild = &corvane;
    corvane.nextSibling = &recipes;
    recipes.nextSibling = &empty;
    recipes.firstChild = &bread;
    bread.nextSibling = &desserts;
    desserts.firstChild = &cake;

    // Corvane, a top-level node with a URL, gets a row. Recipes has no URL and Empty has an empty
    // one, so neither gets a row, but Recipes' children Bread and Desserts do. Cake, one level
    // lower, is not reached.
    const std::vector<ContentRow> rows = BuildBookmarkRows(&root);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].texts[0], "Corvane");
    EXPECT_EQ(rows[0].texts[1], "Bookmarks");
    EXPECT_EQ(rows[0].texts[2], "https://corvane.example");
    EXPECT_EQ(rows[0].rowRecord, RowRecord(&corvane));
    EXPECT_EQ(rows[1].texts[0], "Bread");
    EXPECT_EQ(rows[1].texts[1], "Recipes");
    EXPECT_EQ(rows[1].texts[2], "https://bread.example");
    // A subfolder is a child of a top node: it gets a row, without URL.
    EXPECT_EQ(rows[2].texts[0], "Desserts");
    EXPECT_EQ(rows[2].texts[1], "Recipes");
    EXPECT_TRUE(rows[2].texts[2].empty());
    EXPECT_EQ(rows[2].rowRecord, RowRecord(&desserts));

    EXPECT_TRUE(BuildBookmarkRows(nullptr).empty());
    HandoverBookmark lonely{nullptr, nullptr, "Bookmarks", nullptr, nullptr};
    // A root with no children gives no rows.
    EXPECT_TRUE(BuildBookmarkRows(&lonely).empty());
}

// Properties that say their kind fill each cell with the first of that kind,
// wherever it stands; folder devices (every kind unknown) keep the rule by
// position, as above.
TEST(RecordRows, ContactsWithKindsTakeTheFirstPropertyOfEachKind)
{
    // Each property carries a kind, so column 1 takes the first phone, column 2 the first email
    // and column 3 the first address. URL and other properties are skipped, and a second phone is
    // never used.
    HandoverProperty secondPhone{"work", "+1 555 0300", nullptr, HANDOVER_PROPERTY_PHONE};
    HandoverProperty address{"home", "1 Main St, Springfield", &secondPhone, HANDOVER_PROPERTY_ADDRESS};
    HandoverProperty url{"homepage", "https://ann.example", &address, HANDOVER_PROPERTY_URL};
    HandoverProperty phone{"mobile", "+1 555 0100", &url, HANDOVER_PROPERTY_PHONE};
    HandoverProperty email{"home", "ann@example.org", &phone, HANDOVER_PROPERTY_EMAIL};
    HandoverProperty onlyPhone{"mobile", "+1 555 0200", nullptr, HANDOVER_PROPERTY_PHONE};
    HandoverProperty note{"note", "met at work", &onlyPhone, HANDOVER_PROPERTY_OTHER};
    HandoverContact ann{"Ann", &email, nullptr, nullptr, 0};
    HandoverContact bob{"Bob", &note, nullptr, nullptr, 0};

    // Ann's chain runs email, phone, URL, address, second phone, yet the cells come out as phone,
    // email, address.
    const std::vector<ContentRow> rows = BuildContactRows({&ann, &bob});
    ASSERT_EQ(rows.size(), 2u);
    const char* expected[2][4] = {
        {"Ann", "+1 555 0100", "ann@example.org", "1 Main St, Springfield"},
        {"Bob", "+1 555 0200", "", ""},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(rows[i].texts[column], expected[i][column]) << i << " " << column;
    }
}

TEST(RecordRows, GroupChatsShowTheirMembersNeverTheDatabasesIdentifier)
{
    // A chat of two shows its number; a group its members, once: beside its
    // name, or as its name when it has none (the reader names it so, or the
    // row does).
    HandoverConversation two{"+1 555 0100", "Ann", nullptr, nullptr, nullptr};
    // The last field lists the members. When the name equals the members it is shown once, and the
    // second column is left empty.
    HandoverConversation namedByReader{"chat3", "Ann, Dan", nullptr, &two, "Ann, Dan"};
    // A group with its own name shows the name, then its members.
    HandoverConversation named{"chat1", "Climbing", nullptr, &namedByReader, "Ann, Bob"};
    // An unnamed group shows its members as its name, never its "chat2" identifier.
    HandoverConversation unnamed{"chat2", nullptr, nullptr, &named, "Ann, Bob, Chen"};
    const std::vector<ContentRow> rows = BuildConversationRows(&unnamed);
    ASSERT_EQ(rows.size(), 4u);
    const char* expected[4][2] = {
        {"Ann, Bob, Chen", ""}, {"Climbing", "Ann, Bob"}, {"Ann, Dan", ""}, {"Ann", "+1 555 0100"}};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].texts[0], expected[i][0]) << i;
        EXPECT_EQ(rows[i].texts[1], expected[i][1]) << i;
    }
}

TEST(RecordRows, NotesShowFolderAndDatesAndHideWhatALockedOneHolds)
{
    // The fields are title, body, type, next, folder, created and modified dates, and a locked
    // flag; a set flag shows "Locked" in place of the body.
    HandoverNote locked{"Passwords",           nullptr, "text/plain", nullptr, "Private", "2024-01-02 03:04:05",
                        "2024-02-03 04:05:06", 1};
    // An open note with no folder or dates gets empty cells 3 to 5.
    HandoverNote open{"Shopping", "milk", "text/plain", &locked, nullptr, nullptr, nullptr, 0};
    const std::vector<ContentRow> rows = BuildNoteRows(&open);
    ASSERT_EQ(rows.size(), 2u);
    const char* expected[2][6] = {
        {"Shopping", "milk", "text/plain", "", "", ""},
        {"Passwords", "Locked", "text/plain", "Private", "2024-01-02 03:04:05", "2024-02-03 04:05:06"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(rows[i].texts[column], expected[i][column]) << i << " " << column;
    }
    EXPECT_EQ(rows[1].rowRecord, RowRecord(&locked));
}

TEST(RecordRows, CallsShowWhoWhenHowLongWhichWayAndWhatKind)
{
    struct Case {
        HandoverCall call;
        const char* texts[6];
    };
    // The fields are number, contact name, date, seconds, outgoing flag, answered flag, kind and
    // next. An outgoing call shows "Outgoing"; otherwise an answered call shows "Incoming" and an
    // unanswered one "Missed". Without a name the number fills both the name and the number
    // column. For example, 3725 seconds is 1 hour, 2 minutes and 5 seconds, shown as "1:02:05".
    Case cases[] = {
        {{"+1 555 0100", "Ann", "2024-03-10 09:00:00", 75, 1, 1, "Phone", nullptr},
         {"Ann", "+1 555 0100", "2024-03-10 09:00:00", "1:15", "Outgoing", "Phone"}},
        // No contact has the number: the number names the call.
        {{"+1 555 0199", nullptr, "2024-03-09 18:30:00", 3725, 0, 1, "FaceTime Video", nullptr},
         {"+1 555 0199", "+1 555 0199", "2024-03-09 18:30:00", "1:02:05", "Incoming", "FaceTime Video"}},
        {{"bob@example.org", "Bob", "2024-03-08 07:00:00", 0, 0, 0, "FaceTime Audio", nullptr},
         {"Bob", "bob@example.org", "2024-03-08 07:00:00", "0:00", "Missed", "FaceTime Audio"}},
        // An outgoing call nobody took is still outgoing; an unknown kind stays as it is.
        {{"+1 555 0101", nullptr, nullptr, 9, 1, 0, "Carrier", nullptr},
         {"+1 555 0101", "+1 555 0101", "", "0:09", "Outgoing", "Carrier"}},
        {{nullptr, nullptr, nullptr, -4, 0, 0, nullptr, nullptr}, {"", "", "", "", "Missed", ""}},
    };
    // The calls are linked only after the array exists, since each link needs the next element's
    // address; the last call keeps a null link.
    for (size_t i = 0; i + 1 < std::size(cases); ++i)
        cases[i].call.next = &cases[i + 1].call;

    const std::vector<ContentRow> rows = BuildCallRows(&cases[0].call);
    ASSERT_EQ(rows.size(), std::size(cases));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].rowRecord, RowRecord(&cases[i].call));
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(rows[i].texts[column], cases[i].texts[column]) << i << " " << column;
    }
    EXPECT_TRUE(BuildCallRows(nullptr).empty());
}

// Under an hour the duration is shown as m:ss; from 3600 seconds on it is h:mm:ss, and a negative
// value gives an empty text. 2147483647 seconds is 596523 hours with 847 seconds left over, which
// is 14:07.
TEST(CallTexts, DurationsShowHoursOnlyFromAnHourOn)
{
    const struct {
        int seconds;
        const char* text;
    } cases[] = {
        {0, "0:00"},
        {59, "0:59"},
        {60, "1:00"},
        {3599, "59:59"},
        {3600, "1:00:00"},
        {36061, "10:01:01"},
        {2147483647, "596523:14:07"},
        {-1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CallDurationText(c.seconds), c.text) << c.seconds;
}
